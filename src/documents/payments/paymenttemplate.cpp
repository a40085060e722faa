// The payment editor's screen template, grid columns and stored captions.
#include "documents/payments/payment.h"

#include "documents/frame/screen/storedscreentemplate.h"
#include "documents/payments/paymentreads.h"

#include "core/connection/companysettings.h"
#include "core/printsettings/documentprintsection.h"
#include "core/settings/modini.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/numericconversion.h"
#include "core/windows/accessiblenames.h"
#include "core/windows/gridlayout.h"
#include "documents/frame/screen/screentemplatemap.h"
#include "documents/frame/usercaptions.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "templates/screen/screentemplatetext.h"

#include <QLabel>
#include <QPushButton>
#include <stdexcept>

namespace tiz::documents {

namespace paymenttemplate_detail {

    // Right edge and vertical centre together, used for the two amount columns so their figures
    // line up.
    constexpr auto kRightAligned = Qt::AlignRight | Qt::AlignVCenter;

    // A new payment's template is one of the kind's, whose screens its load
    // read along with the template list; a template of another kind (chosen
    // since) is read by its key.
    std::optional<QList<templates::ScreenTemplateRecord>>
    newPaymentScreenTemplate(db::Connection &connection, const db::BatchStep &kindScreens, std::int64_t key)
    {
        // The kind's screens query comes from the load's batch and runs again here with its own
        // bound values; a failure throws with the connection's first error.
        db::Statement query = connection.prepare(kindScreens.sql);
        if (!query.exec(kindScreens.values) || query.failed())
            throw std::runtime_error(connection.errors().value(0).description.toStdString());
        std::optional<QString> screen;
        // Column 0 holds a template key and column 1 its screen text; every row is read, so when a
        // key appears twice the last row's text is kept.
        while (query.next())
            if (Module1::FieldNum(query.value(0)).toInteger() == key)
                screen = Module1::FieldText(query.value(1)).toText();
        // Checked after the loop as well, since next() also stops when the read fails part way.
        if (query.failed())
            throw std::runtime_error(connection.errors().value(0).description.toStdString());
        // Example: a key of 7 that none of the kind's rows carry (a template of another kind) is
        // read from storage by its key.
        if (!screen)
            return readStoredScreenTemplate(connection, key);
        return templates::ScreenTemplateText::read(*screen);
    }

    // The payment editor's indexes of a screen template.
    const QList<ScreenTemplateTarget> &paymentScreenTemplateMap()
    {
        using C = CaptionTarget;
        // Each entry gives a template index, whether its caption goes to a widget or a grid
        // column, that target's name, and the controls shown or hidden with it; indexes with no
        // entry (3, 7, 9 and so on) find no target and are skipped. Built once, so the returned
        // reference stays valid.
        static const QList<ScreenTemplateTarget> map = {
            { 0, C::Widget, "lblCaption", nullptr, { "lblCaption" } },
            { 1, C::Widget, "lblLabels(0)", nullptr, { "lblLabels(0)", "txtCustomNomer", "cmdCustomer" } },
            { 2, C::Widget, "lblLabels(4)", nullptr, { "lblLabels(4)", "cmbPaymentMethod" } },
            { 4, C::Widget, "lblLabels(1)", nullptr, { "lblLabels(1)" } },
            { 5, C::Widget, "lblLabels(3)", nullptr, { "lblLabels(3)", "txtFields(3)", "cmdCalendar" } },
            { 6, C::Widget, "lblLabels(2)", nullptr, { "lblLabels(2)", "txtFields(2)", "cmdCalendarPaid" } },
            { 8, C::Widget, "lblLabels(9)", nullptr, { "lblLabels(9)", "txtFields(5)" } },
            { 15, C::Widget, "lblLabels(20)", nullptr, { "lblLabels(20)", "txtFields(4)" } },
            { 16, C::Widget, "lblLabels(21)", nullptr, { "lblLabels(21)", "cmbGroup" } },
            { 20, C::Widget, "lblLabels(17)", nullptr, { "lblLabels(17)", "txtFields(6)" } },
            { 21, C::Widget, "lblLabels(19)", nullptr, { "lblLabels(19)", "txtFields(8)" } },
            { 24, C::Widget, "lblLabels(18)", nullptr, { "lblLabels(18)", "txtFields(7)" } },
            { 26, C::Column, "Payment", nullptr, {} },
            { 27, C::Column, "InvNomer", nullptr, {} },
            { 28, C::Column, "Date", nullptr, {} },
            { 29, C::Column, "BalanceDue", nullptr, {} },
            { 30, C::Column, "PaidAmount", nullptr, {} },
            { 31, C::Column, "Notes", nullptr, {} },
        };
        return map;
    }

    template <typename Change> void changeColumn(grid::RecordsetModel &model, const QString &field, Change change)
    {
        // A field the model lacks gives a negative column and is skipped silently, so a recordset
        // without one of these fields still loads.
        const int column = model.columnOf(field);
        if (column < 0)
            return;
        // The settings are copied, changed and written back whole, so fields the change does not
        // touch keep their values.
        grid::GridColumn settings = model.columnSettings(column);
        change(settings);
        model.setColumnSettings(column, settings);
    }

    // The grid's shown columns: field, width in twips, heading label.
    const std::tuple<const char *, int, int> kShownColumns[] = {
        { "Payment", 1200, 30 },    { "InvNomer", 1200, 31 },   { "Date", 1200, 32 },
        { "BalanceDue", 1200, 33 }, { "PaidAmount", 1200, 34 }, { "Notes", 2400, 35 },
    };
    // Status is in this list but is hidden only when setFixedColumns is asked to hide it.
    const char *const kHiddenColumns[] = { "PayDetKey", "PaymentNomer", "InvKey", "OldPaid", "Status" };
    const char *const kLockedColumns[] = { "Payment", "InvNomer", "Date", "BalanceDue" };
    const char *const kAmountColumns[] = { "BalanceDue", "PaidAmount" };

    // With statusHidden false, Status is left in whatever hidden state it already has; the other
    // hidden, locked, amount and width settings are applied every time.
    void setFixedColumns(grid::RecordsetModel &model, bool statusHidden)
    {
        for (const char *field : kHiddenColumns)
            if (statusHidden || QLatin1String(field) != QLatin1String("Status"))
                changeColumn(model, QString::fromLatin1(field), [](grid::GridColumn &s) { s.hidden = true; });
        for (const char *field : kLockedColumns)
            changeColumn(model, QString::fromLatin1(field), [](grid::GridColumn &s) { s.locked = true; });
        for (const char *field : kAmountColumns)
            changeColumn(model, QString::fromLatin1(field), [](grid::GridColumn &s) {
                // Amount columns take the program-wide amount format and decimals, so both amounts
                // show like the other documents' amounts.
                s.alignment = kRightAligned;
                s.numberFormat = Module1::gAmountFormat;
                s.typedDecimals = Module1::gAmountDecimals;
            });
        // Only widths are set here; the callers that want captions take them from lblLabels, e.g.
        // label 30 for Payment and 35 for Notes.
        for (auto [field, twips, label] : kShownColumns)
            changeColumn(model, QString::fromLatin1(field), [twips = twips](grid::GridColumn &s) { s.widthTwips = twips; });
    }

}  // namespace paymenttemplate_detail

void Payment::setGridColumnsAtLoad()
{
    using namespace paymenttemplate_detail;
    // At load Status is hidden; the captions come from the labels, as any stored captions have
    // already been shown on them.
    setFixedColumns(*m_rows, true);
    for (auto [field, twips, label] : kShownColumns)
        changeColumn(*m_rows, QString::fromLatin1(field), [this, label = label](grid::GridColumn &s) {
            s.caption = lblLabels[label]->text();
        });
}

void Payment::SetupGridColumns()
{
    using namespace paymenttemplate_detail;
    // Status keeps its state, and BalanceDue and Notes are shown again even if a template hid
    // them.
    setFixedColumns(*m_rows, false);
    for (auto [field, twips, label] : kShownColumns)
        changeColumn(*m_rows, QString::fromLatin1(field), [this, label = label](grid::GridColumn &s) {
            s.caption = lblLabels[label]->text();
        });
    for (const char *field : { "BalanceDue", "Notes" })
        changeColumn(*m_rows, QString::fromLatin1(field), [](grid::GridColumn &s) { s.hidden = false; });
}

void Payment::setTemplateColumns()
{
    // No captions are set, so the ones a template gave its columns stay.
    paymenttemplate_detail::setFixedColumns(*m_rows, false);
}

void Payment::ApplyScreenTemplate()
{
    const bool wasLoaded = mbLoaded;
    // With mbLoaded false the template and payment method click handlers return at once, so the
    // changes made while applying do not run them.
    mbLoaded = false;
    // A missing or non-numeric key gives 0: no template is applied, but captions given on this
    // machine and the grid layout still are.
    const auto key = modFunctions::ToLong(Module1::FieldNum(header(QStringLiteral("TemplateKey")))).value_or(0);
    if (key > 0) {
        std::optional<QList<templates::ScreenTemplateRecord>> records;
        try {
            // A new payment takes its template from the kind's screens read at load; a stored
            // payment reads the template by its key.
            records = pbNew ? paymenttemplate_detail::newPaymentScreenTemplate(
                                  m_connection, PaymentReads(pbRegim, *m_kind->side).kindScreenTemplates(), key)
                            : readStoredScreenTemplate(m_connection, key);
        } catch (...) {
            // The flag is put back before the error goes on, so a failed template leaves the
            // editor as loaded as it was.
            mbLoaded = wasLoaded;
            throw;
        }
        // With no records nothing in the grid changes; with records every column is hidden first,
        // so only columns the template shows appear.
        if (records) {
            for (int c = 0; c < m_rows->columnCount(); ++c)
                paymenttemplate_detail::changeColumn(*m_rows, rsD.column(c).name,
                                                     [](grid::GridColumn &s) { s.hidden = true; });
            // Each record then shows or hides its target and may give it a caption.
            for (const templates::ScreenTemplateRecord &record : *records)
                applyTemplateRecord(record.index, record.shown(), record.hasCaption,
                                    Module1::FieldText(tiz::Value(record.caption)).toText());
        }
        // Runs after the records so locking, amount format and widths hold whatever the template
        // did.
        setTemplateColumns();
    }
    // A caption given in this machine's Page Options prints before the
    // template's: the screen shows what will print.
    showCaptionsGivenHere();
    // Read under mbCurrent_Form, the same key QueryUnload saves it under.
    Module1::LoadGridLayout(*grdDataGrid, mbCurrent_Form);
    core::AccessibleNames::follow(*this);
    // The saved value is restored rather than true, so a call made during the load leaves the
    // editor unloaded.
    mbLoaded = wasLoaded;
}

void Payment::applyTemplateRecord(int index, bool shown, bool hasCaption, const QString &caption)
{
    const ScreenTemplateTarget *target = findTarget(paymenttemplate_detail::paymentScreenTemplateMap(), index);
    if (!target)
        return;
    // Every control grouped with the index follows the shown flag, e.g. index 5 hides the date
    // label, box and calendar button together.
    for (const char *name : target->controls)
        if (QWidget *w = control(QString::fromLatin1(name)))
            w->setVisible(shown);
    // A widget takes the caption only when the template has one; otherwise its current text stays.
    if (hasCaption && target->captionTarget == CaptionTarget::Widget)
        UserCaptions::show(control(QString::fromLatin1(target->target)), caption);
    // A column's hidden state always follows the record, while its caption changes only when one
    // is given.
    if (target->captionTarget == CaptionTarget::Column)
        paymenttemplate_detail::changeColumn(*m_rows, QString::fromLatin1(target->target), [&](grid::GridColumn &s) {
            s.hidden = !shown;
            if (hasCaption)
                s.caption = caption;
        });
}

void Payment::ReadCaptions()
{
    // The form key chosen here selects both the Page Options section read below and the saved grid
    // layout.
    mbCurrent_Form = pbRegim;
    // A caption stored for label 6 in Page Options replaces this text in the next step.
    lblLabels[6]->setText(QStringLiteral("Payment Receipt"));
    showCaptionsGivenHere();
    core::AccessibleNames::follow(*this);
}

void Payment::showCaptionsGivenHere()
{
    const core::DocumentPrintSection section
        = core::DocumentPrintSection::read(modINI::MainSettingsPath(), mbCurrent_Form);
    // Only labels with a stored caption change; the rest keep their text.
    for (auto it = lblLabels.cbegin(); it != lblLabels.cend(); ++it)
        if (const std::optional<QString> given = section.storedLabel(it.key()))
            UserCaptions::show(it.value(), *given);
    // The customer button bears the customer label's caption.
    UserCaptions::show(cmdCustomer, UserCaptions::shown(*lblLabels[0]));
}

QMap<int, QString> Payment::printCaptionsOfBoxes(const QMap<int, QString> &boxCaptions)
{
    // Uses the same index map as the screen, so printed captions match the boxes shown.
    return documents::printCaptionsOfBoxes(paymenttemplate_detail::paymentScreenTemplateMap(), boxCaptions);
}

}  // namespace tiz::documents
