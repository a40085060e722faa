#include "exchange/qbimport/records/recordcolumns.h"

#include "exchange/qbdate.h"
#include "exchange/qbimport/records/importnumbers.h"
#include "exchange/qbimport/records/qbmatchers.h"

namespace qb {

void RowValues::add(const QList<RecordColumn> &columns, const EntryView &record)
{
    for (const RecordColumn &column : columns) {
        const QString name = QLatin1String(column.column);
        const QString text = record(QString::fromLatin1(column.member));
        switch (column.conversion) {
        case Conversion::Text:
            setText(name, text);
            break;
        case Conversion::InactiveFlag:
            set(name, text == u"false");
            break;
        case Conversion::NotFalseFlag:
            set(name, text != u"false");
            break;
        case Conversion::UpperTrueFlag:
            set(name, text.toUpper() == u"TRUE");
            break;
        case Conversion::Number:
            set(name, importDouble(text));
            break;
        case Conversion::WholeNumber:
            set(name, importLong(text));
            break;
        case Conversion::Date: {
            const std::optional<QDate> date = QbDate::read(text);
            set(name, date ? tiz::Value(*date) : tiz::Value::null());
            break;
        }
        case Conversion::JobStatus:
            set(name, Module1::GetOrAddJobStatus(m_db, QStringLiteral("xxx"), text));
            break;
        case Conversion::Match:
            set(name, column.match(m_db, text, record(QString::fromLatin1(column.nameMember))));
            break;
        }
    }
}

void RowValues::set(const QString &column, const tiz::Value &value)
{
    const qsizetype index = m_columns.indexOf(column);
    if (index >= 0) {
        m_values[index] = value;
        return;
    }
    m_columns.append(column);
    m_values.append(value);
}

void RowValues::setText(const QString &column, const QString &text)
{
    set(column, ImportDatabase::cut(m_table, column, text));
}

tiz::Value RowValues::value(const QString &column) const
{
    const qsizetype index = m_columns.indexOf(column);
    return index >= 0 ? m_values[index] : tiz::Value();
}

std::int32_t findImportedRow(ImportDatabase &db, const QString &table, const QString &keyColumn,
    const QString &listId, const QString &fallbackColumn, const QString &fallbackValue)
{
    if (!listId.trimmed().isEmpty()) {
        const std::int32_t byListId = keyOf(
            db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ListID = ? ORDER BY %1")
                          .arg(keyColumn, table),
                { ImportDatabase::cut(table, QStringLiteral("ListID"), listId) }));
        if (byListId > 0)
            return byListId;
    }
    return keyOf(db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                               .arg(keyColumn, table, fallbackColumn),
        { ImportDatabase::cut(table, fallbackColumn, fallbackValue) }));
}

std::int32_t saveImportedRow(ImportDatabase &db, const QString &table, const QString &keyColumn,
    std::int32_t key, const RowValues &row)
{
    if (key > 0) {
        db.update(table, keyColumn, key, row.columns(), row.values());
        return key;
    }
    return db.insert(table, keyColumn, row.columns(), row.values());
}

} // namespace qb
