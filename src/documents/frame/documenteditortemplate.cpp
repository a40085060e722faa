// The screen template, the grid's columns and the kind's settings section.
#include "documents/frame/documenteditor.h"

#include "documents/frame/screen/storedscreentemplate.h"
#include "documents/frame/usercaptions.h"

#include "core/connection/companysettings.h"
#include "core/printsettings/documentprintsection.h"
#include "core/printsettings/documenttitle.h"
#include "core/settings/modini.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/numericconversion.h"
#include "core/windows/accessiblenames.h"
#include "core/windows/gridlayout.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "documents/frame/documenttraits.h"
#include "templates/screen/screentemplatetext.h"

#include <QCheckBox>
#include <QLabel>
#include <stdexcept>

namespace tiz::documents {

namespace {

    // Right-aligned and vertically centred, for the Quantity, UnitPrice and Extention columns of
    // every default layout below.
    constexpr auto kRight = Qt::AlignRight | Qt::AlignVCenter;
    // The frame's label that shows the document's title (pbRegim).
    constexpr int kTitleLabel = 6;
    // Header columns whose rates go to and from the form's settings section; a name ending in '2'
    // belongs to the second tax and is used only when the kind has one.
    const char *const kTaxRates[] = { "TaxRate", "TaxRate2" };
    // Header on/off switches stored in the same section as "1" or "0", split between the two taxes
    // by the same suffix rule.
    const char *const kTaxSwitches[] = { "CalcTax", "CalcTax2", "TaxShipping", "TaxShipping2" };

    // Decides by the last character alone: "TaxRate2" and "TaxShipping2" count as second tax,
    // "TaxRate" and "CalcTax" do not.
    bool isSecondTax(const char *column)
    {
        return QByteArray(column).endsWith('2');
    }

    // Changes the settings of one grid column, found by its field name.
    template <typename Change> void editColumn(grid::RecordsetModel &model, const QString &field, Change change)
    {
        // A field the recordset lacks gives a negative column and the change is skipped, so the
        // column lists below may name fields a kind does not have.
        const int column = model.columnOf(field);
        if (column < 0)
            return;
        // The whole settings are copied out, changed and written back, so the change touches only
        // the fields it assigns and keeps the rest.
        grid::GridColumn settings = model.columnSettings(column);
        change(settings);
        model.setColumnSettings(column, settings);
    }

    // The amount column shows and takes amounts at the amount decimals.
    void showsAnAmount(grid::GridColumn &s)
    {
        // Both come from Module1's globals, so the column follows whatever amount format and
        // decimals are current when this runs.
        s.numberFormat = Module1::gAmountFormat;
        s.typedDecimals = Module1::gAmountDecimals;
    }

}  // namespace

// mbLoaded is false for the whole pass so handlers that check it (the party number handler, the
// kind's edited strategy in SetChanged) do not treat template changes as edits; the earlier value
// comes back at the end, and also when reading the template throws.
void DocumentEditor::ApplyScreenTemplate()
{
    const bool wasLoaded = mbLoaded;
    mbLoaded = false;
    // A missing or non-numeric TemplateKey gives 0; zero or less skips the template and the column
    // setup, but the stored captions, grid layout and accessible names below still apply.
    const auto key = modFunctions::ToLong(Module1::FieldNum(header(QStringLiteral("TemplateKey")))).value_or(0);
    if (key > 0) {
        std::optional<QList<templates::ScreenTemplateRecord>> records;
        try {
            // A throw is rethrown after mbLoaded is put back; an empty result applies no records,
            // yet the column setup after it still runs.
            records = readStoredScreenTemplate(m_connection, key);
        } catch (...) {
            mbLoaded = wasLoaded;
            throw;
        }
        if (records) {
            // Every column is hidden first, so only the columns a record shows end up visible.
            for (int c = 0; c < m_lines->columnCount(); ++c)
                editColumn(*m_lines, rsD.column(c).name, [](grid::GridColumn &s) { s.hidden = true; });
            // Records apply in their stored order; a later record for the same target overrides an
            // earlier one.
            for (const templates::ScreenTemplateRecord &record : *records)
                applyTemplateRecord(record.index, record.shown(), record.hasCaption,
                                    Module1::FieldText(tiz::Value(record.caption)).toText());
        }
        // A kind with its own column setups replaces the default template columns entirely.
        if (const ColumnSetups *own = traits().columnSetups)
            own->afterTemplate(*this);
        else
            setTemplateColumns();
    }
    // A caption given in this machine's Page Options prints before the
    // template's: the screen shows what will print.
    showCaptionsGivenHere(core::DocumentPrintSection::read(modINI::MainSettingsPath(), mbCurrent_Form));
    // The stored grid layout is applied after the template and captions.
    Module1::LoadGridLayout(*grdDataGrid, mbCurrent_Form);
    // Runs last, after every caption change, so it sees the final texts.
    core::AccessibleNames::follow(*this);
    mbLoaded = wasLoaded;
}

// An index with no entry in the template map is ignored.
void DocumentEditor::applyTemplateRecord(int index, bool shown, bool hasCaption, const QString &caption)
{
    const ScreenTemplateTarget *target = findTarget(*m_templateMap, index);
    if (!target)
        return;
    // Named controls that do not exist on this form are skipped.
    for (const char *name : target->controls)
        if (QWidget *w = control(QString::fromLatin1(name)))
            w->setVisible(shown);
    // A short record shows or hides its controls and keeps their captions.
    if (hasCaption && target->captionTarget == CaptionTarget::Widget) {
        // The percent label gets the same caption with a '%' suffix, e.g. "Discount" becomes
        // "Discount%".
        UserCaptions::show(control(QString::fromLatin1(target->target)), caption);
        if (target->percentTarget)
            UserCaptions::show(control(QString::fromLatin1(target->percentTarget)), caption + QLatin1Char('%'));
    }
    // A column target follows shown for visibility and takes the caption only when the record has
    // one; locking is only ever set here, never cleared.
    if (target->captionTarget == CaptionTarget::Column)
        editColumn(*m_lines, QString::fromLatin1(target->target), [&](grid::GridColumn &s) {
            s.hidden = !shown;
            if (hasCaption)
                s.caption = caption;
            if (target->locksColumn)
                s.locked = true;
        });
    // Side effects: the Serialized and ItemLocation header values become 1 or 0 as the record is
    // shown or hidden, and CalculatePrice drives the check box.
    switch (target->effect) {
    case TemplateEffect::Serialized:
        setHeader(QStringLiteral("Serialized"), shown ? 1 : 0);
        break;
    case TemplateEffect::ItemLocation:
        setHeader(QStringLiteral("ItemLocation"), shown ? 1 : 0);
        break;
    case TemplateEffect::CalculatePrice:
        chkCalcPrice->setChecked(shown);
        break;
    case TemplateEffect::None:
        break;
    }
}

// The default layout after a template hides fixed recordset positions and sets widths, alignment
// and formats; it makes no column visible, so visibility stays as the template left it.
void DocumentEditor::setTemplateColumns()
{
    for (int index : { 0, 1, 8, 9, 13, 14, 15, 16, 17 })
        editColumn(*m_lines, rsD.column(index).name, [](grid::GridColumn &s) { s.hidden = true; });
    // Widths are in twips (1440 to the inch), e.g. 1640 is a little over 1.1 inches.
    const std::pair<const char *, int> widths[] = { { "ProductCode", 1640 }, { "Description", 2500 },
                                                    { "Taxable", 400 },      { "Quantity", 1000 },
                                                    { "UnitPrice", 1200 },   { "Extention", 1200 },
                                                    { "Serial", 1200 },      { "Location", 1200 },
                                                    { "Vendor", 1200 },      { "Warranty", 1200 } };
    for (auto [field, twips] : widths)
        editColumn(*m_lines, QString::fromLatin1(field), [twips](grid::GridColumn &s) { s.widthTwips = twips; });
    for (const char *field : { "Quantity", "UnitPrice", "Extention" })
        editColumn(*m_lines, QString::fromLatin1(field), [](grid::GridColumn &s) { s.alignment = kRight; });
    // Unit prices use the price format; the amount column uses the amount format and decimals.
    editColumn(*m_lines, QStringLiteral("UnitPrice"), [](grid::GridColumn &s) { s.numberFormat = Module1::gPriceFormat; });
    editColumn(*m_lines, QStringLiteral("Extention"), showsAnAmount);
    // These columns get a cell button.
    for (const char *field : { "ProductCode", "Description", "Taxable", "Location", "Vendor", "Warranty" })
        editColumn(*m_lines, QString::fromLatin1(field), [](grid::GridColumn &s) { s.button = true; });
    // Location and Vendor cannot be typed into.
    for (const char *field : { "Location", "Vendor" })
        editColumn(*m_lines, QString::fromLatin1(field), [](grid::GridColumn &s) { s.locked = true; });
}

// A kind's own setups run atLoad and then setup, in that order; the default hides positions 0, 1
// and 8 onward, so with 18 fields only positions 2 to 7 are not hidden here.
void DocumentEditor::setGridColumnsAtLoad()
{
    if (const ColumnSetups *own = traits().columnSetups) {
        own->atLoad(*this);
        own->setup(*this);
        return;
    }
    for (int c = 0; c < rsD.fieldCount(); ++c)
        if (c <= 1 || c >= 8)
            editColumn(*m_lines, rsD.column(c).name, [](grid::GridColumn &s) { s.hidden = true; });
    // In a row, zero twips keeps the width, a null caption keeps the caption and right only ever
    // sets alignment; button is always assigned, so false clears a button.
    struct Shown
    {
        const char *field;
        int twips;
        const char *caption;
        bool right;
        bool button;
    };
    const Shown shown[] = { { "ProductCode", 1640, "Item", false, true },
                            { "Description", 2800, "Description", false, true },
                            { "Taxable", 400, "Tax", false, true },
                            { "Quantity", 1000, "Quantity", true, false },
                            { "UnitPrice", 1200, "Price", true, false },
                            { "Extention", 1200, "Amount", true, false },
                            { "Serial", 1200, "Serial", false, false },
                            { "Location", 1200, nullptr, false, true },
                            { "Vendor", 0, nullptr, false, true },
                            { "Warranty", 1000, nullptr, false, false } };
    for (const Shown &column : shown)
        editColumn(*m_lines, QString::fromLatin1(column.field), [&](grid::GridColumn &s) {
            if (column.twips)
                s.widthTwips = column.twips;
            if (column.caption)
                s.caption = QString::fromUtf8(column.caption);
            if (column.right)
                s.alignment = kRight;
            s.button = column.button;
        });
    // Location is locked here, Vendor is not.
    editColumn(*m_lines, QStringLiteral("Location"), [](grid::GridColumn &s) { s.locked = true; });
    editColumn(*m_lines, QStringLiteral("UnitPrice"), [](grid::GridColumn &s) { s.numberFormat = Module1::gPriceFormat; });
    editColumn(*m_lines, QStringLiteral("Extention"), showsAnAmount);
}

// A kind's own setup runs alone here, without atLoad; the default shows Serial and Location only
// as their check boxes ask.
void DocumentEditor::SetupGridColumns()
{
    if (const ColumnSetups *own = traits().columnSetups) {
        own->setup(*this);
        return;
    }
    for (int index : { 0, 1, 8, 9, 12, 13, 14, 15 })
        editColumn(*m_lines, rsD.column(index).name, [](grid::GridColumn &s) { s.hidden = true; });
    // The boxes are read once; toggling them later changes nothing until this runs again.
    const bool serial = chkFields[2]->isChecked();
    const bool location = chkFields[7]->isChecked();
    editColumn(*m_lines, QStringLiteral("Serial"), [&](grid::GridColumn &s) { s.hidden = !serial; });
    editColumn(*m_lines, QStringLiteral("Location"), [&](grid::GridColumn &s) {
        s.hidden = !location;
        s.button = true;
    });
    const std::tuple<const char *, int, int> columns[] = {
        { "ProductCode", 1640, 30 }, { "Description", 2800, 31 }, { "Taxable", 400, 32 },
        { "Quantity", 1000, 33 },    { "UnitPrice", 1200, 34 },   { "Extention", 1200, 35 },
        { "Serial", 1200, 36 },      { "Location", 1200, 0 },
    };
    // Captions come from the form's labels 30 to 36; index 0 (Location) keeps the column's
    // caption.
    for (auto [field, twips, labelIndex] : columns)
        editColumn(*m_lines, QString::fromLatin1(field), [&](grid::GridColumn &s) {
            s.widthTwips = twips;
            if (labelIndex)
                s.caption = lblLabels[labelIndex]->text();
        });
    for (const char *field : { "Quantity", "UnitPrice", "Extention" })
        editColumn(*m_lines, QString::fromLatin1(field), [](grid::GridColumn &s) { s.alignment = kRight; });
    editColumn(*m_lines, QStringLiteral("UnitPrice"), [](grid::GridColumn &s) { s.numberFormat = Module1::gPriceFormat; });
    // A fixed two-decimal format, unlike the amount format used by the other layouts.
    editColumn(*m_lines, QStringLiteral("Extention"), [](grid::GridColumn &s) { s.numberFormat = QStringLiteral("0.00"); });
}

// Writes the header's tax values into the current form's settings section, one key per column, so
// ReadTaxDefaults can hand them to the next document of this form.
void DocumentEditor::SaveTaxDefaults()
{
    // A document that never loaded has no tax values to hand on.
    if (!rs.isOpen() || rs.isEOF() || rs.isBOF())
        return;
    // The section is mbCurrent_Form, which ReadCaptions sets from pbRegim.
    const QString path = modINI::MainSettingsPath();
    const bool second = traits().secondTax;
    for (const char *column : kTaxRates)
        if (second || !isSecondTax(column))
            modINI::PutProfileValue(path, mbCurrent_Form, QString::fromLatin1(column),
                                    Module1::FieldNum(header(QString::fromLatin1(column))).toText());
    // A switch is written as "1" for any non-zero value and "0" otherwise, e.g. 2 is stored as
    // "1".
    for (const char *column : kTaxSwitches)
        if (second || !isSecondTax(column))
            modINI::PutProfileValue(path, mbCurrent_Form, QString::fromLatin1(column),
                                Module1::NumOrZero(header(QString::fromLatin1(column))) != 0 ? QStringLiteral("1")
                                                                                              : QStringLiteral("0"));
}

// Only labels that have a print label index and a stored caption in the section change; the others
// keep their text.
void DocumentEditor::showCaptionsGivenHere(const core::DocumentPrintSection &section)
{
    for (QLabel *label : std::as_const(lblLabels))
        if (const int own = printLabelIndexOf(label->objectName()); own >= 0)
            if (const std::optional<QString> given = section.storedLabel(own))
                UserCaptions::show(label, *given);
}

// Setting mbCurrent_Form first gives the later settings reads and writes of this form the
// document's mode as their section.
void DocumentEditor::ReadCaptions()
{
    mbCurrent_Form = pbRegim;
    const core::DocumentPrintSection section
        = core::DocumentPrintSection::read(modINI::MainSettingsPath(), mbCurrent_Form);
    // The title is set before the stored captions, so a stored caption for the title label, if it
    // has a print index, wins.
    lblLabels[kTitleLabel]->setText(core::documentTitle(pbRegim));
    showCaptionsGivenHere(section);
    for (auto it = lblLabels.cbegin(); it != lblLabels.cend(); ++it) {
        QLabel *label = it.value();
        // Only the labels that can carry a print caption are made bold.
        if (printLabelIndexOf(label->objectName()) < 0)
            continue;
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    core::AccessibleNames::follow(*this);
}

// Each setting falls back to the current header value, so a missing key leaves the header as it
// was, with switches brought to 0 or 1.
void DocumentEditor::ReadTaxDefaults()
{
    const QString path = modINI::MainSettingsPath();
    auto read = [&](const char *key, const QString &fallback) {
        return modINI::GetProfileValue(path, mbCurrent_Form, QString::fromLatin1(key), fallback);
    };
    const QString rate = read("TaxRate", Module1::FieldNum(header(QStringLiteral("TaxRate"))).toText());
    setHeader(QStringLiteral("TaxRate"), Module1::NumOrZero(tiz::Value(rate)));
    const bool second = traits().secondTax;
    if (second)
        setHeader(QStringLiteral("TaxRate2"), Module1::NumOrZero(tiz::Value(read("TaxRate2", rate))));
    for (const char *column : kTaxSwitches) {
        if (!second && isSecondTax(column))
            continue;
        const QString current = Module1::NumOrZero(header(QString::fromLatin1(column))) != 0 ? QStringLiteral("1")
                                                                                             : QStringLiteral("0");
        // Any non-zero stored value turns the switch on.
        setHeader(QString::fromLatin1(column), Module1::NumOrZero(tiz::Value(read(column, current))) != 0 ? 1 : 0);
    }
}

}  // namespace tiz::documents
