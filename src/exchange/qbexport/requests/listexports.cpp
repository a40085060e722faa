#include "exchange/qbexport/requests/listexports.h"

#include "core/values/fieldvalues.h"
#include "exchange/qbexport/requests/addrequests.h"
#include "exchange/qbexport/runs/exportfailure.h"
#include "exchange/qbexport/answers/quietquery.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"

#include <QSet>
#include <functional>

namespace modQuickBooks {

namespace listexports_detail {

    // One list: where its local entries are, how QuickBooks' copy is asked
    // for and named, and the kind of add that brings an entry over.
    struct ListExport
    {
        const char *caption; // names the list in a message
        const char *table;
        const char *nameColumn;
        QbQueryKind queryKind;
        const char *addKind;
        bool sendsTaxability; // tax codes: IsTaxable and Desc
        // The names QuickBooks holds, trimmed and upper-cased, then dropped.
        std::function<QSet<QString>()> takeNames;
    };

    template<typename Record>
    QSet<QString> takeNamesOf(std::shared_ptr<qb::Collection<Record>> &collection, QStringView member)
    {
        QSet<QString> names;
        if (collection)
            for (const auto &entry : *collection)
                names.insert(entry->value(member).trimmed().toUpper());
        collection.reset();
        return names;
    }

    const ListExport kPaymentMethods { "payment methods", "PaymentMethod", "PaymentMethod", 17,
        "PaymentMethod", false, [] { return takeNamesOf(QbPaymentMethods, u"Name"); } };
    const ListExport kCustomerTypes { "customer types", "CustomerType", "FullName", 13, "CustomerType",
        false, [] { return takeNamesOf(QbCustomerTypes, u"FullName"); } };
    const ListExport kVendorTypes { "vendor types", "VendorType", "FullName", 15, "VendorType", false,
        [] { return takeNamesOf(QbVendorTypes, u"FullName"); } };
    const ListExport kSalesTaxCodes { "sales tax codes", "SalesTaxCode", "TaxCode", 18, "SalesTaxCode",
        true, [] { return takeNamesOf(QbSalesTaxCodes, u"Name"); } };

    struct LocalEntry
    {
        QString name;
        QString isTaxable;
        QString description;
    };

    QList<LocalEntry> activeEntries(tiz::db::Connection &connection, const ListExport &list)
    {
        tiz::db::Statement rows = connection.prepare(
            QStringLiteral("SELECT * FROM %1 WHERE InActive = 0").arg(QLatin1String(list.table)),
            tiz::db::Connection::StatementUse::Once);
        if (!rows.exec())
            throw qb::ExportFailure::reading(connection, QLatin1String(list.table));
        QList<LocalEntry> entries;
        while (rows.next()) {
            LocalEntry entry { Module1::FieldText(rows.value(QLatin1String(list.nameColumn))).toText(), {}, {} };
            if (list.sendsTaxability) {
                const tiz::Value taxable = rows.value(QStringLiteral("Taxable"));
                entry.isTaxable = !taxable.isEmptyOrNull() && taxable.toBool() ? QStringLiteral("true")
                                                                                : QStringLiteral("false");
                entry.description = Module1::FieldText(rows.value(QStringLiteral("Description"))).toText();
            }
            entries.append(entry);
        }
        if (rows.failed())
            throw qb::ExportFailure::reading(connection, QLatin1String(list.table));
        return entries;
    }

    void exportList(tiz::db::Connection &connection, const ListExport &list)
    {
        const QList<LocalEntry> entries = activeEntries(connection, list);
        if (entries.isEmpty())
            return;
        if (const std::optional<QString> failure = qb::readQueryQuietly(list.queryKind)) {
            tiz::ui::msgBox(QStringLiteral("The %1 of QuickBooks could not be read, so none were exported: %2")
                                .arg(QLatin1String(list.caption), *failure),
                tiz::ui::vbOKOnly | tiz::ui::vbExclamation, QStringLiteral("Export"));
            list.takeNames(); // drop what was read
            return;
        }
        const QSet<QString> held = list.takeNames();
        for (const LocalEntry &entry : entries)
            if (!entry.name.isEmpty() && !held.contains(entry.name.trimmed().toUpper()))
                AddListEntry(QLatin1String(list.addKind), entry.name, entry.isTaxable, entry.description);
    }

} // namespace listexports_detail

void ExportPaymentMethods(tiz::db::Connection &connection)
{
    listexports_detail::exportList(connection, listexports_detail::kPaymentMethods);
}

void ExportCustomerTypes(tiz::db::Connection &connection)
{
    listexports_detail::exportList(connection, listexports_detail::kCustomerTypes);
}

void ExportVendorTypes(tiz::db::Connection &connection)
{
    listexports_detail::exportList(connection, listexports_detail::kVendorTypes);
}

void ExportSalesTaxCodes(tiz::db::Connection &connection)
{
    listexports_detail::exportList(connection, listexports_detail::kSalesTaxCodes);
}

} // namespace modQuickBooks
