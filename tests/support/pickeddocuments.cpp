/*
 * Works out which balance-keeping documents a write without a named key touched. It turns the
 * write's picking clause into a SELECT DISTINCT and reads those rows through a server session of
 * its own. A document table's rows name their own key. An application table's rows are mapped
 * through documentsOf to the document they name, and for updates also to the document the update
 * assigns. Any doubt gives no answer rather than a partial list.
 */
#include "support/pickeddocuments.h"

#include "support/keptdocuments.h"
#include "support/serverwatchsession.h"

#include "db/schema.h"

namespace tiz::test {

namespace {

    QString keyColumnOf(const QString &table)
    {
        // Empty when the schema has no such table, which makes pickedDocuments give no answer.
        const schema::TableDef *definition = schema::Schema::instance().table(table);
        return definition ? definition->keyColumn() : QString();
    }

    // SELECT DISTINCT of `columns` (of the written table) over the rows the
    // write picks.
    QString pickingQuery(const StatementWrite::Picking &picking, const QStringList &columns)
    {
        QStringList named;
        for (const QString &column : columns)
            named << picking.qualifier + QLatin1Char('.') + column;
        // With qualifier d and columns Key and Payment this selects "d.Key, d.Payment" from the
        // target; the other tables follow after a comma and the condition after WHERE.
        QString sql = QStringLiteral("SELECT DISTINCT %1 FROM %2").arg(named.join(QStringLiteral(", ")), picking.target);
        if (!picking.others.isEmpty())
            sql += QStringLiteral(", ") + picking.others;
        if (!picking.condition.isEmpty())
            sql += QStringLiteral(" WHERE ") + picking.condition;
        return sql;
    }

    // An application's document after the update: what the update gives
    // it, else what it named; false when the update gives it one the text
    // does not tell.
    bool documentAfter(const StatementWrite &write, const QString &table, const std::vector<Value> &row,
                       std::vector<PickedDocument> &documents)
    {
        const QString payment = QStringLiteral("payment");
        const QString invkey = QStringLiteral("invkey");
        // An update that assigns payment or invkey without a plain value in assignedValues leaves
        // the new document unknown.
        if ((write.assigned.contains(payment) && !write.assignedValues.contains(payment))
            || (write.assigned.contains(invkey) && !write.assignedValues.contains(invkey)))
            return false;
        // Row columns follow the query's order (0 key, 1 Payment, 2 InvKey, 3 PaidAmount); a
        // column the update does not assign keeps the row's value.
        const Value word = write.assignedValues.value(payment, row.at(1));
        const Value key = write.assignedValues.value(invkey, row.at(2));
        // A word naming no balance-keeping document adds nothing and is not a failure.
        if (const char *named = documentsOf(table, word.toText()))
            documents.push_back({ QLatin1String(named), documentKeyText(key) });
        return true;
    }

}  // namespace

std::optional<std::vector<PickedDocument>> pickedDocuments(const StatementWrite &write, const QString &table,
                                                           const db::ConnectionParameters &parameters,
                                                           std::int64_t rowsChanged)
{
    const QString key = keyColumnOf(table);
    if (!write.picking || key.isEmpty())
        return std::nullopt;
    const bool applications = isApplicationTable(table);
    QStringList columns { key };
    if (applications)
        columns << QStringLiteral("Payment") << QStringLiteral("InvKey") << QStringLiteral("PaidAmount");
    const auto rows
        = ServerWatchSession(parameters).rows(pickingQuery(*write.picking, columns), write.picking->values);
    // A row the transaction wrote before no longer reads as it was, so a count mismatch gives no
    // answer; -1 skips the check.
    if (!rows || (rowsChanged >= 0 && std::int64_t(rows->size()) != rowsChanged))
        return std::nullopt;
    std::vector<PickedDocument> documents;
    for (const std::vector<Value> &row : *rows) {
        if (!applications) {
            // A document table's own rows are the documents, each by its key column.
            documents.push_back({ table, documentKeyText(row.at(0)) });
            continue;
        }
        // A removed application that paid nothing changes no balance.
        const bool pays = !row.at(3).isEmptyOrNull() && row.at(3).toDouble() != 0.0;
        if (write.verb == StatementWrite::Verb::Delete && !pays)
            continue;
        // The document named before the write; an update that moves an application from invoice 5
        // to invoice 9 lists 5 here and 9 next, and one that leaves it alone lists its own twice.
        if (const char *named = documentsOf(table, row.at(1).toText()))
            documents.push_back({ QLatin1String(named), documentKeyText(row.at(2)) });
        // One update whose new document is unknown voids the whole answer.
        if (write.verb == StatementWrite::Verb::Update && !documentAfter(write, table, row, documents))
            return std::nullopt;
    }
    return documents;
}

}  // namespace tiz::test
