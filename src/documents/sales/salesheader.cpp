/*
 * Handles the customer side of a sales document header: showing the stored customer, picking one,
 * looking one up by typed number, and copying a chosen customer's addresses, salesperson, terms
 * text, notes and tax into the header. The header field "Customer" holds the key; customerKey
 * reads it, and storedRead and showCustomer query the number and name by it. takeCustomer and
 * txtCustomNomer_LostFocus both end in takeCustomerTax, which hands the customer's ListID,
 * SalesTaxCode and ItemSalesTax to InvoiceTaxTerms. It skips that hand-off when QuickBooks holds
 * the invoice and the customer has not changed. Each successful take marks the editor changed.
 */
#include "documents/sales/salesheader.h"

#include "controls/statusline.h"
#include "core/editors/recordpickers.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/numericconversion.h"
#include "core/windows/dialogs/messages.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/party/addresslines.h"
#include "documents/sales/invoicetaxterms.h"
#include "exchange/records/partyobjects.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"

#include <QLineEdit>
#include <stdexcept>

namespace tiz::documents {

namespace {

    QString text(const db::Statement &row, const char *column)
    {
        // Reads a named column of the current row as text through Module1::FieldText.
        return Module1::FieldText(row.value(QString::fromLatin1(column))).toText();
    }

}  // namespace

std::optional<std::int64_t> SalesHeader::customerKey() const
{
    // A key that does not convert becomes 0, which still counts as a key; only a negative key,
    // such as the -1 written when a typed number matched no customer, gives none.
    const auto key = modFunctions::ToLong(Module1::FieldNum(m_editor.header(QStringLiteral("Customer")))).value_or(0);
    if (key < 0)
        return std::nullopt;
    return key;
}

std::optional<core::NamedParty> SalesHeader::namedParty() const
{
    // This always yields a party; with no usable key it names key 0.
    return core::NamedParty { QStringLiteral("Customer"), QStringLiteral("CustomerKey"), customerKey().value_or(0) };
}

db::BatchStep SalesHeader::customerRead(std::int64_t key)
{
    return { QStringLiteral("select CustomNomer, CompanyName from Customer where CustomerKey = ?"),
             { tiz::Value(static_cast<long long>(key)) } };
}

std::optional<db::BatchStep> SalesHeader::storedRead() const
{
    const std::optional<std::int64_t> key = customerKey();
    if (!key)
        return std::nullopt;
    return customerRead(*key);
}

void SalesHeader::showCustomer()
{
    const std::optional<std::int64_t> key = customerKey();
    if (!key)
        return;
    const db::BatchStep read = customerRead(*key);
    db::Statement query = m_editor.connection().prepare(read.sql);
    // A failed read is thrown with the first reported error's description, not shown here.
    if (!query.exec(read.values) || query.failed())
        throw std::runtime_error(m_editor.connection().errors().value(0).description.toStdString());
    // With no customer row the name box is cleared, but the number box keeps its text.
    if (!query.next()) {
        m_editor.txtCompanyName->clear();
        return;
    }
    m_editor.txtCompanyName->setText(text(query, "CompanyName"));
    m_editor.txtCustomNomer->setText(text(query, "CustomNomer"));
}

void SalesHeader::cmdCustomer_Click()
{
    // The current key lets the picker start on the document's customer, or -1 when there is none.
    const core::PickerResult chosen = core::RecordPickers::pickMasterData(
        QStringLiteral("Customer"),
        modFunctions::ToLong(Module1::FieldNum(m_editor.header(QStringLiteral("Customer")))).value_or(-1), &m_editor,
        QStringLiteral("customer list"));
    if (!chosen)
        return;
    takeCustomer(*chosen);
}

bool SalesHeader::takeCustomer(std::int32_t key)
{
    db::Connection &connection = m_editor.connection();
    const auto party = Module1::GetCustomerObject(connection, key);
    if (!party.ok) {
        Module1::ShowErrorList(connection.errors());
        return false;
    }
    auto set = [this](const char *column, const tiz::Value &value) {
        m_editor.setHeader(QString::fromLatin1(column), value);
    };
    // Compared before "Customer" is overwritten below; afterwards the two would always be equal.
    const bool sameCustomer = customerKey() == std::int64_t(key);
    set("Customer", key);
    // A customer without a row reads as an empty record.
    const qb::Customer c = party.record.value_or(qb::Customer {});
    using C = qb::Customer;
    set("BillAddress1", c[C::BillAddress_Addr1]);
    set("BillAddress2", c[C::BillAddress_Addr2]);
    set("BillAddress3", c[C::BillAddress_Addr3]);
    set("BillAddress4", addressLine4(c[C::BillAddress_Addr4], c[C::BillAddress_City]));
    set("BillAddress5", addressLine5(c[C::BillAddress_State], c[C::BillAddress_Country], c[C::BillAddress_PostalCode]));
    set("ShipTo1", c[C::ShipAddress_Addr1]);
    set("ShipTo2", c[C::ShipAddress_Addr2]);
    set("ShipTo3", c[C::ShipAddress_Addr3]);
    set("ShipTo4", addressLine4(c[C::ShipAddress_Addr4], c[C::ShipAddress_City]));
    set("ShipTo5", addressLine5(c[C::ShipAddress_State], c[C::ShipAddress_Country], c[C::ShipAddress_PostalCode]));
    set("DiscountProc", Module1::NumOrZero(tiz::Value(c[C::TotalBalance])));

    // A second read, for the customer columns that the party record does not carry.
    db::Statement query = connection.prepare(
        QStringLiteral("select CustomNomer, CompanyName, Salesperson, PrintNotesInv, PrintNotesSt, Comments, Hold,"
                       " PaymentTerm, ListID, SalesTaxCode, ItemSalesTax from Customer where CustomerKey = ?"));
    if (!query.exec({ tiz::Value(key) }) || query.failed()) {
        Module1::ShowErrorList(connection.errors());
        return false;
    }
    if (query.next()) {
        // A customer on hold only raises a warning; it is still taken.
        if (Module1::NumOrZero(query.value(QStringLiteral("Hold"))) != 0)
            ui::msgBox(QStringLiteral("This Customer have inactivite status!"));
        set("Salesperson", text(query, "Salesperson"));
        // The terms text only: the terms combo and TermPkey stay as chosen.
        set("Terms", text(query, "PaymentTerm"));
        // The kind names which flag column allows copying the customer's comments; kinds without
        // one never copy them.
        const char *notesFlag = m_editor.kind() ? m_editor.kind()->notesFlag : nullptr;
        if (notesFlag && Module1::NumOrZero(query.value(QString::fromLatin1(notesFlag))) != 0)
            set("Comments", text(query, "Comments"));
        m_editor.txtCustomNomer->setText(text(query, "CustomNomer"));
        m_editor.txtCompanyName->setText(text(query, "CompanyName"));
        // A failed tax read returns before SetChanged, although the header fields above are
        // already written.
        if (!takeCustomerTax(query, sameCustomer))
            return false;
    }
    m_editor.SetChanged(true);
    return true;
}

bool SalesHeader::takeCustomerTax(const db::Statement &customer, bool sameCustomer)
{
    InvoiceTaxTerms *terms = InvoiceTaxTerms::of(m_editor);
    if (!terms)
        return true;
    // An invoice QuickBooks holds keeps its own tax until its customer
    // changes: QuickBooks may tax it otherwise than the customer's defaults.
    // (Only an invoice's table has QuickBooks' TxnID.)
    const bool held = m_editor.rs.fieldIndex(QStringLiteral("TxnID")) >= 0
        && !m_editor.header(QStringLiteral("TxnID")).toText().trimmed().isEmpty();
    // This short-circuits: a held invoice keeping its customer returns true without touching the
    // tax terms.
    return (held && sameCustomer)
        || terms->takeCustomer(text(customer, "ListID"), customer.value(QStringLiteral("SalesTaxCode")),
                               customer.value(QStringLiteral("ItemSalesTax")));
}

bool SalesHeader::takePresetParty(std::int32_t key)
{
    InvoiceTaxTerms *terms = InvoiceTaxTerms::of(m_editor);
    // Kinds without tax terms accept the preset customer as it is.
    return !terms || terms->takeCustomerOf(key);
}

void SalesHeader::txtCustomNomer_LostFocus()
{
    const QString number = m_editor.txtCustomNomer->text().trimmed();
    if (number.isEmpty())
        return;
    db::Connection &connection = m_editor.connection();
    db::Statement query = connection.prepare(
        QStringLiteral("select CustomerKey, CustomNomer, CompanyName, ShippAddress1, ShippAddress2, ShippAddress3,"
                       " ShippAddress4, Salesperson, ListID, SalesTaxCode, ItemSalesTax from Customer"
                       " where CustomNomer = ?"));
    if (!query.exec({ tiz::Value(number) }) || query.failed()) {
        // pbNeedSave reports an earlier save; a failed lookup does not undo it.
        Module1::ShowErrorList(connection.errors());
        return;
    }
    // When no customer has the number, the key becomes -1 and both boxes become a single space, so
    // customerKey then yields none.
    if (!query.next()) {
        // No customer, but the ship-to lines the user typed stay.
        m_editor.setHeader(QStringLiteral("Customer"), -1);
        m_editor.txtCustomNomer->setText(QStringLiteral(" "));
        m_editor.txtCompanyName->setText(QStringLiteral(" "));
        m_editor.statusLine()->setStext(QStringLiteral("No customer has the number ") + number);
        m_editor.SetChanged(true);
        return;
    }
    // Compared before the key is overwritten, for the same reason as in takeCustomer.
    const bool sameCustomer = customerKey() == query.value(QStringLiteral("CustomerKey")).toInteger();
    m_editor.setHeader(QStringLiteral("Customer"), query.value(QStringLiteral("CustomerKey")));
    // Copies ShipTo1 to ShipTo4 from ShippAddress1 to ShippAddress4; ShipTo5 and the bill-to lines
    // are left as they were.
    for (int i = 1; i <= 4; ++i)
        m_editor.setHeader(QStringLiteral("ShipTo%1").arg(i),
                           Module1::FieldText(query.value(QStringLiteral("ShippAddress%1").arg(i))));
    m_editor.setHeader(QStringLiteral("Salesperson"), Module1::FieldText(query.value(QStringLiteral("Salesperson"))));
    m_editor.txtCompanyName->setText(text(query, "CompanyName"));
    m_editor.statusLine()->setStext(QString());
    // The tax result is ignored here; the document is marked changed even if the tax read failed.
    takeCustomerTax(query, sameCustomer);
    m_editor.SetChanged(true);
}

}  // namespace tiz::documents
