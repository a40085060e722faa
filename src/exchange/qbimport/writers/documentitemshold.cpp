#include "exchange/qbimport/writers/documentitemshold.h"

#include "core/stock/itemkeyset.h"
#include "core/stock/itemrowslock.h"
#include "exchange/qbimport/writers/importdatabase.h"
#include "platform/db/connection.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qb {

namespace {

    // A text set bound as one value: a JSON array of the texts.
    tiz::Value jsonTexts(const QStringList &texts)
    {
        return tiz::Value(
            QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact)));
    }

    // The texts of one bound JSON array, as the server's text columns compare them.
    QString textsOf()
    {
        return QStringLiteral("SELECT CAST(json_array_elements_text(CAST(? AS json)) AS citext)");
    }

} // namespace

DocumentItemsHold::DocumentItemsHold(const QString &headerTable, const QString &lineTable, const QString &numberColumn)
    : m_headerTable(headerTable)
    , m_lineTable(lineTable)
    , m_numberColumn(numberColumn)
{
}

// Cut as the matchers cut what they compare.
void DocumentItemsHold::addItem(const QString &listId, const QString &name)
{
    if (!listId.trimmed().isEmpty())
        m_listIds << ImportDatabase::cut(QStringLiteral("Product"), QStringLiteral("ListID"), listId);
    if (!name.isEmpty())
        m_names << ImportDatabase::cut(QStringLiteral("Product"), QStringLiteral("FullName"), name);
}

void DocumentItemsHold::addTxnId(const QString &txnId)
{
    if (!txnId.trimmed().isEmpty())
        m_txnIds << ImportDatabase::cut(m_headerTable, QStringLiteral("TxnID"), txnId);
}

void DocumentItemsHold::addNumber(const QString &number)
{
    if (!number.trimmed().isEmpty())
        m_numbers << ImportDatabase::cut(m_headerTable, m_numberColumn, number);
}

bool DocumentItemsHold::hold(ImportDatabase &db, std::vector<tiz::db::BatchStep> ahead) const
{
    const QString items = QStringLiteral(
        "SELECT ProductKey FROM Product WHERE ListID IN (%1) OR FullName IN (%1)"
        " UNION SELECT ProductKey FROM %2 WHERE %3 IN (SELECT %3 FROM %4 WHERE TxnID IN (%1))"
        " UNION SELECT ProductKey FROM %2 WHERE %3 IN (%1)")
                              .arg(textsOf(), m_lineTable, m_numberColumn, m_headerTable);
    std::vector<tiz::db::BatchStep> hold = tiz::core::ItemRowsLock::of(db.connection().engine(),
        tiz::core::ItemKeySet({}), items,
        { jsonTexts(m_listIds), jsonTexts(m_names), jsonTexts(m_txnIds), jsonTexts(m_numbers) });
    ahead.insert(ahead.end(), std::make_move_iterator(hold.begin()), std::make_move_iterator(hold.end()));
    return ahead.empty() || db.connection().executeBatch(ahead);
}

} // namespace qb
