#include "documents/sales/shippinglinebox.h"

#include "core/connection/companysettings.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/money.h"
#include "db/linerole.h"
#include "documents/frame/documenteditor.h"
#include "documents/sales/invoicetaxterms.h"
#include "documents/sales/quickbooksheaderlines.h"
#include "documents/sales/rolelinewatch.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/grid/fieldbinder.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/text/decimalrounding.h"

#include <QCheckBox>
#include <QLineEdit>
#include <exception>

namespace tiz::documents {

namespace {

    constexpr int kShippingLineBox = 14;
    constexpr int kTaxShippingSwitch = 1;

    // Keeps the box and the line from answering each other's change.
    class Following
    {
    public:
        explicit Following(bool &flag) : m_flag(flag) { m_flag = true; }
        ~Following() { m_flag = false; }
        Following(const Following &) = delete;
        Following &operator=(const Following &) = delete;

    private:
        bool &m_flag;
    };

    double lineNumber(const DocumentEditor &editor, int row, const char *column)
    {
        return Module1::NumOrZero(Module1::FieldNum(editor.rsD.valueAt(row, editor.rsD.fieldIndex(QLatin1String(column)))));
    }

}  // namespace

ShippingLineBox::ShippingLineBox(DocumentEditor &editor)
    : QObject(&editor), m_editor(editor),
      m_marked(new RoleLineWatch(editor.rsD, editor.lineModel(), schema::LineRole::kShipping, this))
{
    // Once the binder holds the typing as the user's, so that the totals
    // the line's change writes leave it in the box.
    connect(&editor.headerBinder(), &grid::FieldBinder::controlChanged, this, [this](QWidget *control) {
        if (control && control == m_editor.txtFields.value(kShippingLineBox))
            boxTyped();
    });
    // "Tax shipping" taxes the line the box made at once, so that the
    // boxes show the total and tax the save will store.
    if (QCheckBox *taxShipping = editor.chkFields.value(kTaxShippingSwitch))
        connect(taxShipping, &QCheckBox::clicked, this, [this](bool taxed) { taxShippingClicked(taxed); });
    if (grid::RecordsetModel *lines = editor.lineModel()) {
        connect(lines, &QAbstractItemModel::dataChanged, this, [this] { linesChanged(); });
        connect(lines, &QAbstractItemModel::rowsRemoved, this, [this] { linesChanged(); });
    }
}

ShippingLineBox *ShippingLineBox::of(const DocumentEditor &editor)
{
    return editor.findChild<ShippingLineBox *>(QString(), Qt::FindDirectChildrenOnly);
}

bool ShippingLineBox::exchanged() const
{
    InvoiceTaxTerms *terms = InvoiceTaxTerms::of(m_editor);
    if (!terms)
        return false;
    try {
        return terms->current().heldOrWillBeHeld(
            !m_editor.header(QStringLiteral("TxnID")).toText().trimmed().isEmpty());
    } catch (const std::exception &) {
        return false; // the totals and the save read the terms again and say why
    }
}

int ShippingLineBox::shippingRow() const
{
    const int row = m_marked->row();
    return row >= 0 && exchanged() ? row : -1;
}

int ShippingLineBox::carryingRow() const
{
    return shippingRow();
}

void ShippingLineBox::showAmountOf(int row)
{
    m_shown = true;
    const double amount = lineNumber(m_editor, row, "Extention");
    // "Tax shipping" says whether the line is taxed: its Tax cell, however
    // the header was stored.
    const bool taxed = lineTaxed(row);
    const bool shownTaxed = m_editor.header(QStringLiteral("TaxShipping")).toBool();
    if (Module1::NumOrZero(m_editor.header(QStringLiteral("Shipping"))) == amount && shownTaxed == taxed)
        return;
    Following following(m_following);
    m_editor.setHeader(QStringLiteral("Shipping"), tiz::Value(amount));
    if (shownTaxed != taxed)
        m_editor.setHeader(QStringLiteral("TaxShipping"), tiz::Value(taxed ? 1 : 0));
}

void ShippingLineBox::showLine()
{
    m_shown = false;
    if (const int row = shippingRow(); row >= 0)
        showAmountOf(row);
}

bool ShippingLineBox::lineTaxed(int row) const
{
    return Module1::FieldText(m_editor.rsD.valueAt(row, m_editor.rsD.fieldIndex(QStringLiteral("Taxable"))))
               .toText()
               .trimmed()
               .compare(QLatin1String("Y"), Qt::CaseInsensitive)
        == 0;
}

void ShippingLineBox::taxShippingClicked(bool taxed)
{
    if (m_following || !m_editor.isLoaded())
        return;
    const int row = shippingRow();
    if (row < 0 || lineTaxed(row) == taxed)
        return;
    Following following(m_following);
    typeHeaderMoneyAmount(m_editor, row, core::Money::fromDouble(lineNumber(m_editor, row, "Extention")), taxed);
}

void ShippingLineBox::boxTyped()
{
    if (m_following || !m_editor.isLoaded())
        return;
    const int row = shippingRow();
    if (row < 0)
        return;
    QLineEdit *box = m_editor.txtFields.value(kShippingLineBox);
    // Taken at the amount decimals, as a typed amount is.
    const core::Money typed = core::Money::fromDouble(
        text::roundedOnDecimalValue(Module1::NumOrZero(tiz::Value(box->text())), Module1::gAmountDecimals));
    if (typed == core::Money::fromDouble(lineNumber(m_editor, row, "Extention")))
        return;
    Following following(m_following);
    typeHeaderMoneyAmount(m_editor, row, typed, lineTaxed(row));
}

void ShippingLineBox::linesChanged()
{
    if (m_following || !m_editor.isLoaded())
        return;
    if (const int row = shippingRow(); row >= 0) {
        showAmountOf(row);
        return;
    }
    // The line is gone: the box shows no shipping of it. A shipping typed
    // in the header while no line carried any stays.
    if (!m_shown)
        return;
    m_shown = false;
    Following following(m_following);
    m_editor.setHeader(QStringLiteral("Shipping"), tiz::Value(0.0));
}

}  // namespace tiz::documents
