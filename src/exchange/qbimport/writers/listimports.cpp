#include "exchange/qbimport/writers/listimports.h"

#include "exchange/records/qbcollections.h"
#include "exchange/qbimport/records/entryview.h"
#include "exchange/qbimport/writers/importdatabase.h"
#include "exchange/qbimport/records/importnumbers.h"
#include "exchange/qbimport/records/qbmatchers.h"
#include "exchange/qbimport/pieces/queryreader.h"
#include "exchange/qbimport/runs/recordloop.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/ui/dialogs.h"

#include <QSet>

namespace modQuickBooks {

namespace {

    using qb::EntryView;
    using MatchFunction = std::int32_t (*)(qb::ImportDatabase &, const QString &, const QString &);

    enum class ListConversion {
        Text, // cut to the column
        InactiveFlag, // true only for "false"
        TaxableFlag, // false only for "false"
        WholeNumber,
        Number,
        DateDrivenFlag, // true only for "DateDriven"
        Parent, // the key of the type row with ParentRef_ListID, found by ListID alone
    };

    struct ListColumn
    {
        const char *column;
        const char *member;
        ListConversion conversion;
    };

    struct ListKind
    {
        QbQueryKind query;
        const char *table;
        const char *nameColumn;
        const char *nameMember; // the member searched in the name column
        bool looseNameSearch; // blanks at the ends and letter case do not count
        QList<ListColumn> columns;
        MatchFunction parentMatch; // type lists: the parent's key by ListID
        const char *noun;
        QList<EntryView> (*takeEntries)();
        // What follows a row of the kind that was updated (its key given).
        void (*updated)(qb::ImportDatabase &db, std::int32_t key) = nullptr;
    };

    // Items carry a code's taxability (Product.TaxInv) beside the code: a
    // code the item import met before the codes were read was a stand-in,
    // not taxable; its items now take what QuickBooks says of it.
    void codeItemsFollow(qb::ImportDatabase &db, std::int32_t code)
    {
        db.execute(QStringLiteral("UPDATE Product SET TaxInv = (SELECT Taxable FROM SalesTaxCode WHERE PKey = ?) "
                                  "WHERE TaxCode = ? AND ListID <> '' AND TaxInv <> "
                                  "(SELECT Taxable FROM SalesTaxCode WHERE PKey = ?)"),
            { code, code, code });
    }

    QList<ListColumn> kPlainColumns(const char *nameColumn, const char *inactiveColumn)
    {
        return { { "ListID", "ListID", ListConversion::Text }, { nameColumn, "Name", ListConversion::Text },
            { inactiveColumn, "IsActive", ListConversion::InactiveFlag } };
    }

    QList<ListColumn> typeColumns(const char *nameColumn)
    {
        return { { "ListID", "ListID", ListConversion::Text }, { nameColumn, "Name", ListConversion::Text },
            { "FullName", "FullName", ListConversion::Text },
            { "Parent", "ParentRef_ListID", ListConversion::Parent },
            { "Inactive", "IsActive", ListConversion::InactiveFlag } };
    }

    const ListKind kShipMethods { 11, "ShipMethod", "ShippingMethod", "Name", false,
        kPlainColumns("ShippingMethod", "Inactive"), nullptr, " shipping methods from QuickBooks.",
        [] { return qb::takeEntries(QbShipMethods); } };
    const ListKind kPaymentMethods { 17, "PaymentMethod", "PaymentMethod", "Name", false,
        kPlainColumns("PaymentMethod", "Inactive"), nullptr, " payment methods from QuickBooks.",
        [] { return qb::takeEntries(QbPaymentMethods); } };
    const ListKind kTerms { 16, "PaymentTerms", "PaymentTerm", "Name", false,
        kPlainColumns("PaymentTerm", "InActive")
            + QList<ListColumn> { { "StdDueDays", "StdDueDays", ListConversion::WholeNumber },
                { "StdDiscountDays", "StdDiscountDays", ListConversion::WholeNumber },
                { "DiscountPct", "DiscountPct", ListConversion::Number },
                { "DayOfMonthDue", "DayOfMonthDue", ListConversion::WholeNumber },
                { "DiscountDayOfMonth", "DiscountDayOfMonth", ListConversion::WholeNumber },
                { "DueNextMonthDays", "DueNextMonthDays", ListConversion::WholeNumber },
                { "DateDriven", "TermsType", ListConversion::DateDrivenFlag } },
        nullptr, " Payment Terms from QuickBooks.", [] { return qb::takeEntries(QbTerms); } };
    const ListKind kSalesTaxCodes { 18, "SalesTaxCode", "TaxCode", "Name", false,
        kPlainColumns("TaxCode", "InActive")
            + QList<ListColumn> { { "Taxable", "IsTaxable", ListConversion::TaxableFlag } },
        nullptr, " tax codes from QuickBooks.",
        [] { return qb::takeEntries(QbSalesTaxCodes); }, &codeItemsFollow };
    const ListKind kCustomerMessages { 12, "Comments", "Comments", "Name", true,
        kPlainColumns("Comments", "Inactive"), nullptr, " Customer messages from QuickBooks.",
        [] { return qb::takeEntries(QbCustomerMessages); } };
    const ListKind kCustomerTypes { 13, "CustomerType", "FullName", "FullName", false,
        typeColumns("CustomerType"), &Module1::MatchQbCustomerType,
        " Customer Types from QuickBooks.", [] { return qb::takeEntries(QbCustomerTypes); } };
    const ListKind kVendorTypes { 15, "VendorType", "FullName", "FullName", false,
        typeColumns("VendorType"), &Module1::MatchQbVendorType, " Vendor Types from QuickBooks.",
        [] { return qb::takeEntries(QbVendorTypes); } };
    const ListKind kJobTypes { 14, "JobType", "FullName", "FullName", false, typeColumns("JobType"),
        &Module1::MatchQbJobType, " Job Types from QuickBooks.",
        [] { return qb::takeEntries(QbJobTypes); } };

    constexpr int kAdded = 1;
    constexpr int kUpdated = 2;

    // Writes lists of one kind; remembers the sub-types whose parent was not
    // there yet.
    class ListWriter
    {
    public:
        ListWriter(qb::ImportDatabase &db, const ListKind &kind)
            : m_db(db)
            , m_kind(kind)
            , m_table(QLatin1String(kind.table))
        {
        }

        int write(const EntryView &entry)
        {
            QStringList columns;
            qb::Row values;
            for (const ListColumn &column : m_kind.columns) {
                columns.append(QLatin1String(column.column));
                values.append(value(column, entry));
            }
            const std::int32_t found = existingRow(entry);
            if (found > 0) {
                m_db.update(m_table, QStringLiteral("PKey"), found, columns, values);
                if (m_kind.updated)
                    m_kind.updated(m_db, found);
                return kUpdated;
            }
            m_db.insert(m_table, QStringLiteral("PKey"), columns, values);
            return kAdded;
        }

        // Sub-types listed before their parent get it now.
        QStringList orphans() const { return QStringList(m_orphans.cbegin(), m_orphans.cend()); }
        void linkParent(const QString &listId, const QString &parentListId)
        {
            const std::int32_t parent = m_kind.parentMatch(m_db, parentListId, QString());
            if (parent > 0)
                m_db.execute(QStringLiteral("UPDATE %1 SET Parent = ? WHERE ListID = ?").arg(m_table),
                    { parent, cut(QStringLiteral("ListID"), listId) });
        }

    private:
        QString cut(const QString &column, const QString &text) const
        {
            return qb::ImportDatabase::cut(m_table, column, text);
        }

        tiz::Value value(const ListColumn &column, const EntryView &entry)
        {
            const QString text = entry(QString::fromLatin1(column.member));
            switch (column.conversion) {
            case ListConversion::Text:
                return cut(QLatin1String(column.column), text);
            case ListConversion::InactiveFlag:
                return text == u"false";
            case ListConversion::TaxableFlag:
                return text != u"false";
            case ListConversion::WholeNumber:
                return qb::importLong(text);
            case ListConversion::Number:
                return qb::importDouble(text);
            case ListConversion::DateDrivenFlag:
                return text == u"DateDriven";
            case ListConversion::Parent: {
                const std::int32_t parent = m_kind.parentMatch(m_db, text, QString());
                if (parent == 0 && !text.trimmed().isEmpty())
                    m_orphans.insert(entry(u"ListID") + QChar(0) + text);
                return parent;
            }
            }
            return {};
        }

        std::int32_t existingRow(const EntryView &entry)
        {
            const QString listId = entry(u"ListID");
            if (!listId.trimmed().isEmpty()) {
                const std::int32_t byListId = qb::keyOf(m_db.scalar(
                    QStringLiteral("SELECT PKey FROM %1 WHERE ListID = ? ORDER BY PKey").arg(m_table),
                    { cut(QStringLiteral("ListID"), listId) }));
                if (byListId > 0)
                    return byListId;
            }
            const QString nameColumn = QLatin1String(m_kind.nameColumn);
            const QString name = entry(QString::fromLatin1(m_kind.nameMember));
            if (m_kind.looseNameSearch) {
                const tiz::db::Dialect &dialect = m_db.connection().dialect();
                return qb::keyOf(m_db.scalar(
                    QStringLiteral("SELECT PKey FROM %1 WHERE %2 ORDER BY PKey")
                        .arg(m_table,
                            dialect.equalsIgnoringCase(
                                QStringLiteral("TRIM(%1)").arg(nameColumn), QStringLiteral("?"))),
                    { name.trimmed() }));
            }
            return qb::keyOf(m_db.scalar(
                QStringLiteral("SELECT PKey FROM %1 WHERE %2 = ? ORDER BY PKey").arg(m_table, nameColumn),
                { cut(nameColumn, name) }));
        }

        qb::ImportDatabase &m_db;
        const ListKind &m_kind;
        QString m_table;
        QSet<QString> m_orphans; // ListID, NUL, parent's ListID
    };

    qb::ImportReport importList(qb::ImportDatabase &db, const ListKind &kind, bool showResult)
    {
        qb::ImportReport report;
        report.read = qb::readQuery(kind.query);
        const QList<EntryView> entries = kind.takeEntries();
        if (!report.read)
            return report;

        ListWriter writer(db, kind);
        qb::RecordLoop loop(db);
        const auto describe = [&](int position) {
            return QStringLiteral("%1 \"%2\"").arg(QLatin1String(kind.table),
                entries[position - 1](QString::fromLatin1(kind.nameMember)));
        };
        loop.setSettledHook([&](int position, bool saved) {
            if (!saved)
                db.rememberFailed(QLatin1String(kind.table), entries[position - 1](u"ListID"),
                    describe(position));
        });
        const qb::LoopOutcome outcome = loop.run(
            int(entries.size()), [&](int position) { return writer.write(entries[position - 1]); },
            describe);
        report.added = outcome.counts.value(kAdded);
        report.updated = outcome.counts.value(kUpdated);
        report.failures = outcome.failures;

        const QStringList orphans = writer.orphans();
        if (!orphans.isEmpty()) {
            loop.setSettledHook({});
            const qb::LoopOutcome linking = loop.run(
                int(orphans.size()),
                [&](int position) {
                    const QStringList pair = orphans[position - 1].split(QChar(0));
                    writer.linkParent(pair.value(0), pair.value(1));
                    return 1;
                },
                [&](int position) {
                    return QStringLiteral("%1 %2").arg(QLatin1String(kind.table),
                        orphans[position - 1].section(QChar(0), 0, 0));
                });
            report.failures += linking.failures;
        }

        if (showResult) {
            tiz::ui::msgBox(QStringLiteral("Rivirized izeziv imported new %1 and updated %2%3")
                                .arg(report.added)
                                .arg(report.updated)
                                .arg(QLatin1String(kind.noun)),
                tiz::ui::vbOKOnly);
            qb::showImportFailures(report.failures);
        }
        return report;
    }

} // namespace

qb::ImportReport ImportShipMethods(qb::ImportDatabase &db, bool showResult)
{
    return importList(db, kShipMethods, showResult);
}
qb::ImportReport ImportPaymentMethods(qb::ImportDatabase &db, bool showResult)
{
    return importList(db, kPaymentMethods, showResult);
}
qb::ImportReport ImportTerms(qb::ImportDatabase &db, bool showResult)
{
    return importList(db, kTerms, showResult);
}
qb::ImportReport ImportSalesTaxCodes(qb::ImportDatabase &db, bool showResult)
{
    return importList(db, kSalesTaxCodes, showResult);
}
qb::ImportReport ImportCustomerMessages(qb::ImportDatabase &db, bool showResult)
{
    return importList(db, kCustomerMessages, showResult);
}
qb::ImportReport ImportCustomerTypes(qb::ImportDatabase &db, bool showResult)
{
    return importList(db, kCustomerTypes, showResult);
}
qb::ImportReport ImportVendorTypes(qb::ImportDatabase &db, bool showResult)
{
    return importList(db, kVendorTypes, showResult);
}
qb::ImportReport ImportJobTypes(qb::ImportDatabase &db, bool showResult)
{
    return importList(db, kJobTypes, showResult);
}

} // namespace modQuickBooks
