#include "exchange/qbexport/requests/partyadds.h"

#include "core/values/lookups.h"
#include "core/values/fieldvalues.h"
#include "exchange/qbexport/requests/addenvelope.h"
#include "exchange/qbexport/requests/customertaxcode.h"
#include "exchange/qbexport/runs/exportfailure.h"
#include "exchange/qbexport/requests/exportrow.h"
#include "exchange/qbexport/runs/runlog.h"
#include "platform/db/connection.h"
#include "platform/db/providererror.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"

#include <QList>

namespace modQuickBooks {

namespace partyadds_detail {

    enum class Presence { Never, Always, IfNonBlank };
    enum class RowKind { Text, Fixed, Address, Parent, Type, TaxCode, TaxItem };

    // What one party sends for a row: the element, its source (a column, the
    // fixed text, or the column prefix of an address) and when it is present.
    struct PartySide
    {
        const char *element;
        const char *source;
        Presence presence;
    };

    struct PartyRow
    {
        RowKind kind;
        PartySide customer;
        PartySide vendor;
    };

    // The children of CustomerAdd and VendorAdd, in the order QuickBooks
    // requires them.
    const QList<PartyRow> kPartyRows {
        { RowKind::Text, { "Name", "CustomNomer", Presence::Always },
            { "Name", "FullName", Presence::Always } },
        { RowKind::Fixed, { "IsActive", "1", Presence::Always }, { "IsActive", "1", Presence::Always } },
        { RowKind::Parent, { "ParentRef", "Parent", Presence::IfNonBlank }, { nullptr, nullptr, Presence::Never } },
        { RowKind::Text, { "CompanyName", "CompanyName", Presence::IfNonBlank },
            { "CompanyName", "CompanyName", Presence::Always } },
        { RowKind::Text, { "FirstName", "FirstName", Presence::Always },
            { "FirstName", "FirstName", Presence::Always } },
        { RowKind::Text, { "LastName", "LastName", Presence::Always },
            { "LastName", "LastName", Presence::Always } },
        { RowKind::Address, { "BillAddress", "Billing", Presence::IfNonBlank },
            { "VendorAddress", "Billing", Presence::IfNonBlank } },
        { RowKind::Address, { "ShipAddress", "Shipp", Presence::IfNonBlank }, { nullptr, nullptr, Presence::Never } },
        { RowKind::Text, { "Phone", "Phone1", Presence::IfNonBlank }, { "Phone", "Phone1", Presence::IfNonBlank } },
        { RowKind::Text, { "AltPhone", "Phone2", Presence::IfNonBlank },
            { "AltPhone", "Phone2", Presence::IfNonBlank } },
        { RowKind::Text, { nullptr, nullptr, Presence::Never }, { "Fax", "Fax", Presence::IfNonBlank } },
        { RowKind::Text, { "Email", "Email", Presence::IfNonBlank }, { "Email", "Email", Presence::IfNonBlank } },
        { RowKind::Type, { "CustomerTypeRef", "CustomerType", Presence::IfNonBlank },
            { "VendorTypeRef", "CustomerType", Presence::IfNonBlank } },
        // QuickBooks taxes the customer as he is taxed here: by a code of his
        // taxability and by his tax item when QuickBooks holds it.
        { RowKind::TaxCode, { "SalesTaxCodeRef", "SalesTaxCode", Presence::IfNonBlank },
            { nullptr, nullptr, Presence::Never } },
        { RowKind::TaxItem, { "ItemSalesTaxRef", "ItemSalesTax", Presence::IfNonBlank },
            { nullptr, nullptr, Presence::Never } },
    };

    // The children of an address block and the column suffixes they come from.
    const QList<std::pair<const char *, const char *>> kAddressLines {
        { "Addr1", "Address1" },
        { "Addr2", "Address2" },
        { "Addr3", "Address3" },
        { "Addr4", "Address4" },
        { "City", "City" },
        { "State", "State" },
        { "PostalCode", "PostalCode" },
        { "Country", "Country" },
    };

    struct Party
    {
        const char *kind; // "Customer" or "Vendor"
        const char *table;
        const char *keyColumn;
        bool customer;
    };

    QString lookedUp(tiz::db::Connection &connection, const std::optional<QString> &name, const char *table)
    {
        if (!name)
            throw qb::ExportFailure::reading(connection, QLatin1String(table));
        return *name;
    }

    // The full name of the sales tax item of that key when QuickBooks holds it, else "".
    QString heldTaxItemName(tiz::db::Connection &connection, std::int32_t key)
    {
        tiz::db::Statement item = connection.prepare(
            QStringLiteral("SELECT FullName FROM Product WHERE ProductKey = ? AND ProdType IN (10, 11) AND ListID <> ''"),
            tiz::db::Connection::StatementUse::Once);
        if (!item.isValid() || !item.exec({ key }))
            throw qb::ExportFailure::reading(connection, QStringLiteral("Product"));
        const QString name = item.next() ? Module1::FieldText(item.value(0)).toText() : QString();
        if (item.failed())
            throw qb::ExportFailure::reading(connection, QStringLiteral("Product"));
        return name;
    }

    // The name a reference row sends, "" when it sends none.
    QString referenceName(tiz::db::Connection &connection, const qb::ExportRow &row, const PartyRow &entry,
        const PartySide &side, bool customer)
    {
        const std::int32_t key = row.key(QLatin1String(side.source));
        if (entry.kind == RowKind::TaxCode) {
            const std::optional<qb::HeldTaxCode> code = qb::heldCodeOfTaxability(connection, key > 0 ? key : 0);
            if (!code)
                throw qb::ExportFailure::reading(connection, QStringLiteral("SalesTaxCode"));
            return code->name;
        }
        if (key <= 0)
            return {};
        if (entry.kind == RowKind::TaxItem)
            return heldTaxItemName(connection, key);
        if (entry.kind == RowKind::Parent)
            return lookedUp(connection, Module1::GetCustomerName(connection, key), "Customer");
        return customer ? lookedUp(connection, Module1::GetCustomerTypeName(connection, key), "CustomerType")
                        : lookedUp(connection, Module1::GetVendorTypeName(connection, key), "VendorType");
    }

    void appendAddress(qb::AddEnvelope &envelope, const qb::ExportRow &row, const PartySide &side)
    {
        QDomElement block; // made at its first non-blank line
        for (const auto &[element, suffix] : kAddressLines) {
            const QString text = row.text(QLatin1String(side.source) + QLatin1String(suffix));
            if (text.isEmpty())
                continue;
            if (block.isNull())
                block = envelope.appendElement(envelope.entity(), QLatin1String(side.element));
            envelope.appendText(block, QLatin1String(element), text);
        }
    }

    void appendRow(tiz::db::Connection &connection, qb::AddEnvelope &envelope, const qb::ExportRow &row,
        const PartyRow &entry, bool customer)
    {
        const PartySide &side = customer ? entry.customer : entry.vendor;
        if (side.presence == Presence::Never)
            return;
        const QString element = QLatin1String(side.element);
        switch (entry.kind) {
        case RowKind::Fixed:
            envelope.appendText(envelope.entity(), element, QLatin1String(side.source));
            return;
        case RowKind::Text: {
            const QString text = row.text(QLatin1String(side.source));
            if (!text.isEmpty() || side.presence == Presence::Always)
                envelope.appendText(envelope.entity(), element, text);
            return;
        }
        case RowKind::Address:
            appendAddress(envelope, row, side);
            return;
        case RowKind::Parent:
        case RowKind::Type:
        case RowKind::TaxCode:
        case RowKind::TaxItem: {
            const QString name = referenceName(connection, row, entry, side, customer);
            if (!name.isEmpty())
                envelope.appendReference(envelope.entity(), element, name);
            return;
        }
        }
    }

    // How the run's report names a party it cannot name by its name.
    QString partyDescription(const Party &party, const qb::ExportRow &row, std::int32_t key)
    {
        const QString label = party.customer ? row.text(QStringLiteral("FullName")) : row.text(QStringLiteral("VendorNomer"));
        if (label.isEmpty())
            return QStringLiteral("%1 with key %2").arg(QString::fromLatin1(party.kind).toLower()).arg(key);
        return party.customer ? QStringLiteral("customer \"%1\"").arg(label)
                              : QStringLiteral("vendor with number \"%1\"").arg(label);
    }

    // Whether QuickBooks holds the parent of a job (true for a customer that
    // is no job, or whose parent row is gone and so is sent without one).
    bool parentHeld(tiz::db::Connection &connection, const qb::ExportRow &row, const HeldCustomers &held)
    {
        const std::int32_t parent = row.key(QStringLiteral("Parent"));
        if (parent <= 0)
            return true;
        const QString parentName = lookedUp(connection, Module1::GetCustomerName(connection, parent), "Customer");
        if (parentName.isEmpty() || held.holds(parentName))
            return true;
        qb::RunLog::write(QStringLiteral("The job \"%1\" was not sent: its parent \"%2\" is not in QuickBooks.")
                              .arg(row.text(QStringLiteral("FullName")), parentName));
        return false;
    }

    bool addParty(tiz::db::Connection &connection, const Party &party, std::int32_t key,
        const HeldCustomers *held = nullptr)
    {
        const std::optional<qb::ExportRow> row = qb::ExportRow::read(
            connection, QLatin1String(party.table), QLatin1String(party.keyColumn), key);
        if (!row)
            return false;
        if (held && !parentHeld(connection, *row, *held))
            return false;
        qb::AddEnvelope envelope(QLatin1String(party.kind), qb::AddEnvelope::WithoutMessageSetId);
        envelope.describeAs(partyDescription(party, *row, key));
        for (const PartyRow &entry : kPartyRows)
            appendRow(connection, envelope, *row, entry, party.customer);

        const qb::AddAnswer answer = envelope.send({ QLatin1String(party.kind) + QStringLiteral("Ret") });
        if (answer.accepted && held)
            held->enter(row->text(QStringLiteral("FullName")));
        if (!answer.accepted || answer.listId.isEmpty())
            return answer.accepted;
        if (!connection.execute(
                QStringLiteral("UPDATE %1 SET ListID = ? WHERE %2 = ?").arg(party.table, party.keyColumn),
                { answer.listId, int(key) })) {
            tiz::ui::msgBox(tiz::errorDescriptions(connection.errors()),
                tiz::ui::vbOKOnly | tiz::ui::vbExclamation, QStringLiteral("Error"));
            return false;
        }
        return true;
    }

} // namespace partyadds_detail

bool AddCustomer(tiz::db::Connection &connection, std::int32_t customerKey)
{
    using namespace partyadds_detail;
    return addParty(connection, { "Customer", "Customer", "CustomerKey", true }, customerKey);
}

bool AddCustomer(tiz::db::Connection &connection, std::int32_t customerKey, const HeldCustomers &held)
{
    using namespace partyadds_detail;
    return addParty(connection, { "Customer", "Customer", "CustomerKey", true }, customerKey, &held);
}

bool AddCustomerWithParents(tiz::db::Connection &connection, std::int32_t customerKey, const HeldCustomers &held)
{
    using namespace partyadds_detail;
    // The chain from the job up to the first customer QuickBooks holds; a
    // chain that loops back on itself ends where it meets itself.
    QList<std::int32_t> chain { customerKey };
    for (std::int32_t key = customerKey;;) {
        const std::optional<qb::ExportRow> row = qb::ExportRow::read(
            connection, QStringLiteral("Customer"), QStringLiteral("CustomerKey"), key);
        const std::int32_t parent = row ? row->key(QStringLiteral("Parent")) : 0;
        if (parent <= 0 || chain.contains(parent))
            break;
        const QString parentName = lookedUp(connection, Module1::GetCustomerName(connection, parent), "Customer");
        if (parentName.isEmpty() || held.holds(parentName))
            break;
        chain.append(parent);
        key = parent;
    }
    for (qsizetype i = chain.size() - 1; i > 0; --i)
        AddCustomer(connection, chain[i], held); // a refused parent stops its jobs below with its reason
    return AddCustomer(connection, customerKey, held);
}

bool AddVendor(tiz::db::Connection &connection, std::int32_t vendorKey)
{
    using namespace partyadds_detail;
    return addParty(connection, { "Vendor", "Vendor", "VendorKey", false }, vendorKey);
}

} // namespace modQuickBooks
