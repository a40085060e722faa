/*
 * Ties a purchasing document's header to its row in the Vendor table. showParty fills the number
 * and name boxes from the stored Vendor key, using the query vendorRead builds so the same read
 * can run ahead of time. pickParty and partyNumberLeft change the vendor, from the picker or from
 * a typed number. takeParty sets the Vendor header first, then copyAddress (when the traits ask)
 * and copyVendorRow copy the vendor's fields, and last the totals are recalculated and the
 * document marked changed.
 */
#include "documents/frame/party/vendorheader.h"

#include "controls/statusline.h"
#include "core/editors/recordpickers.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/numericconversion.h"
#include "core/windows/dialogs/messages.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/documenttraits.h"
#include "documents/frame/party/addresslines.h"
#include "exchange/records/partyobjects.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"

#include <QLineEdit>
#include <stdexcept>

namespace tiz::documents {

namespace vendorheader_detail {

    // Looks the column up by its Latin-1 name and converts it through Module1::FieldText, the
    // conversion every box fill in this file uses.
    QString textOf(const db::Statement &row, const char *column)
    {
        return Module1::FieldText(row.value(QString::fromLatin1(column))).toText();
    }

}  // namespace vendorheader_detail

using vendorheader_detail::textOf;

std::optional<db::BatchStep> VendorHeader::vendorRead(const tiz::Value &vendor)
{
    // No vendor on the header means no read, so showParty and storedRead both return early on
    // nullopt.
    if (vendor.isEmptyOrNull())
        return std::nullopt;
    // The key is bound as a parameter after FieldNum conversion; the two columns are the ones
    // showParty puts in the number and name boxes.
    return db::BatchStep { QStringLiteral("select VendorNomer, CompanyName from Vendor where VendorKey = ?"),
                           { Module1::FieldNum(vendor) } };
}

std::optional<db::BatchStep> VendorHeader::storedRead() const
{
    return vendorRead(m_editor.header(QStringLiteral("Vendor")));
}

std::optional<core::NamedParty> VendorHeader::namedParty() const
{
    const tiz::Value vendor = Module1::FieldNum(m_editor.header(QStringLiteral("Vendor")));
    // A missing or empty vendor becomes key 0 through NumOrZero, so a NamedParty is returned even
    // when the header holds no vendor.
    return core::NamedParty { QStringLiteral("Vendor"), QStringLiteral("VendorKey"),
                              std::int64_t(Module1::NumOrZero(vendor)) };
}

void VendorHeader::showParty()
{
    const std::optional<db::BatchStep> read = vendorRead(m_editor.header(QStringLiteral("Vendor")));
    if (!read)
        return;
    db::Connection &connection = m_editor.connection();
    db::Statement query = connection.prepare(read->sql);
    // A failed exec or statement is thrown with the description of the connection's first error;
    // QList::value(0) on an empty list gives a default-constructed error.
    if (!query.exec(read->values) || query.failed())
        throw std::runtime_error(connection.errors().value(0).description.toStdString());
    // A key with no Vendor row blanks only the name box, with a single space; the number box keeps
    // what it held.
    if (!query.next()) {
        m_editor.txtCompanyName->setText(QStringLiteral(" "));
        return;
    }
    m_editor.txtCustomNomer->setText(textOf(query, "VendorNomer"));
    m_editor.txtCompanyName->setText(textOf(query, "CompanyName"));
}

void VendorHeader::pickParty()
{
    // The picker opens on the current vendor, or on -1 when the header holds no usable key; an
    // empty result leaves the header as it was.
    const core::PickerResult chosen = core::RecordPickers::pickMasterData(
        QStringLiteral("Vendor"),
        modFunctions::ToLong(Module1::FieldNum(m_editor.header(QStringLiteral("Vendor")))).value_or(-1), &m_editor,
        QStringLiteral("vendor list"));
    if (!chosen)
        return;
    takeParty(*chosen);
}

bool VendorHeader::takeParty(std::int32_t key)
{
    const DocumentTraits &traits = m_editor.traits();
    // Read before the Vendor header is overwritten, so the order-link check below can tell whether
    // the vendor actually changed.
    const double before = Module1::NumOrZero(Module1::FieldNum(m_editor.header(QStringLiteral("Vendor"))));
    m_editor.setHeader(QStringLiteral("Vendor"), key);
    // If either copy fails, false is returned with the Vendor header already holding the new key
    // and no recalculation done.
    if ((traits.vendorCopiesAddress && !copyAddress(key)) || !copyVendorRow(key))
        return false;
    // A document received under an order of another vendor is no longer under it.
    if (traits.vendorDropsOrderLink && before != key
        && Module1::NumOrZero(Module1::FieldNum(m_editor.header(QStringLiteral("POrdKey")))) > 0) {
        // Example: a receipt under order 57 of vendor 3, moved to vendor 8, gets POrdKey -1 and an
        // empty POrdNomer; choosing vendor 3 again keeps the link.
        m_editor.setHeader(QStringLiteral("POrdKey"), -1);
        m_editor.setHeader(QStringLiteral("POrdNomer"), QString());
    }
    // The discount may have changed: the totals follow (and mark the change).
    m_editor.RecalcTotals();
    m_editor.SetChanged(true);
    return true;
}

// The bill-to block and the default discount from the vendor record.
bool VendorHeader::copyAddress(std::int32_t key)
{
    db::Connection &connection = m_editor.connection();
    const auto party = Module1::GetVendorObject(connection, key);
    // A failed lookup shows the connection's errors and returns before any header field is set.
    if (!party.ok) {
        Module1::ShowErrorList(connection.errors());
        return false;
    }
    // A lookup that succeeds without a record copies a default-constructed vendor's values over
    // the bill-to lines and the discount.
    const qb::vendor v = party.record.value_or(qb::vendor {});
    using V = qb::vendor;
    auto set = [this](const char *column, const tiz::Value &value) {
        m_editor.setHeader(QString::fromLatin1(column), value);
    };
    set("BillAddress1", v[V::BillAddress_Addr1]);
    set("BillAddress2", v[V::BillAddress_Addr2]);
    set("BillAddress3", v[V::BillAddress_Addr3]);
    set("BillAddress4", addressLine4(v[V::BillAddress_Addr4], v[V::BillAddress_City]));
    set("BillAddress5", addressLine5(v[V::BillAddress_State], v[V::BillAddress_Country], v[V::BillAddress_PostalCode]));
    // The vendor's balance serves as its default discount in per cent.
    set("DiscountProc", Module1::NumOrZero(tiz::Value(v[V::Balance])));
    return true;
}

// Hold, salesperson, terms, notes and the number and name boxes.
bool VendorHeader::copyVendorRow(std::int32_t key)
{
    db::Connection &connection = m_editor.connection();
    // The kind names its notes flag, a fixed column of Vendor.
    const char *notesFlag = m_editor.kind() && m_editor.kind()->notesFlag ? m_editor.kind()->notesFlag : "PrintNotesSt";
    db::Statement query = connection.prepare(
        QStringLiteral("select VendorNomer, CompanyName, Salesperson, Terms, %1 AS NotesFlag, Comments, Hold"
                       " from Vendor where VendorKey = ?")
            .arg(QLatin1String(notesFlag)));
    if (!query.exec({ tiz::Value(key) }) || query.failed()) {
        Module1::ShowErrorList(connection.errors());
        return false;
    }
    // No row counts as success: the header keeps the key with nothing copied, and takeParty still
    // recalculates.
    if (!query.next())
        return true;
    // An inactive vendor is named, and taken all the same.
    if (Module1::NumOrZero(query.value(QStringLiteral("Hold"))) != 0)
        ui::msgBox(QStringLiteral("This Vendor is placed on inactivite status!"));
    m_editor.setHeader(QStringLiteral("Salesperson"), Module1::FieldText(query.value(QStringLiteral("Salesperson"))));
    // Terms go only to the column the traits name; with none, the vendor's terms are not copied.
    if (const char *terms = m_editor.traits().vendorTermsColumn)
        m_editor.setHeader(QLatin1String(terms), Module1::FieldNum(query.value(QStringLiteral("Terms"))));
    // Comments are copied only when the vendor's notes flag is set; otherwise the document keeps
    // its own.
    if (Module1::NumOrZero(query.value(QStringLiteral("NotesFlag"))) != 0)
        m_editor.setHeader(QStringLiteral("Comments"), query.value(QStringLiteral("Comments")));
    m_editor.txtCustomNomer->setText(textOf(query, "VendorNomer"));
    m_editor.txtCompanyName->setText(textOf(query, "CompanyName"));
    return true;
}

void VendorHeader::partyNumberLeft()
{
    // An empty or blank number box changes nothing.
    const QString number = m_editor.txtCustomNomer->text().trimmed();
    if (number.isEmpty())
        return;
    db::Connection &connection = m_editor.connection();
    // When several vendors share the number, only the first row returned is used.
    db::Statement query = connection.prepare(QStringLiteral(
        "select VendorKey, VendorNomer, CompanyName, Salesperson from Vendor where VendorNomer = ?"));
    if (!query.exec({ tiz::Value(number) }) || query.failed()) {
        Module1::ShowErrorList(connection.errors());
        return;
    }
    // An unknown number clears the vendor to -1, blanks both boxes and still marks the document
    // changed.
    if (!query.next()) {
        m_editor.setHeader(QStringLiteral("Vendor"), -1);
        m_editor.txtCustomNomer->setText(QStringLiteral(" "));
        m_editor.txtCompanyName->setText(QStringLiteral(" "));
        m_editor.SetChanged(true);
        return;
    }
    // Unlike takeParty, this path copies only the key, the salesperson and the name: no address,
    // discount, terms or notes, and no recalculation.
    m_editor.setHeader(QStringLiteral("Vendor"), query.value(QStringLiteral("VendorKey")));
    m_editor.setHeader(QStringLiteral("Salesperson"), Module1::FieldText(query.value(QStringLiteral("Salesperson"))));
    m_editor.txtCompanyName->setText(textOf(query, "CompanyName"));
    m_editor.SetChanged(true);
}

}  // namespace tiz::documents
