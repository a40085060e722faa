#pragma once

#include "platform/db/value.h"
#include "reports/wizard/reportcatalogue.h"

#include <QList>
#include <QString>

namespace tiz::db {
class Dialect;
}

namespace tiz::reports {

// The condition of one wizard row: SQL text with '?' marks and the values
// bound to them, and the readable entry the printed filter line shows for
// it. Typed values never become SQL text.
struct ReportCondition
{
    QString sql;
    QList<Value> values;
    QString filterEntry;  // ends with "; "

    bool isEmpty() const { return sql.isEmpty(); }
};

// Turns a row's operator and its two typed values into a condition on the
// field's column (or on `expression` when the column stands for one).
class ReportConditionBuilder
{
public:
    explicit ReportConditionBuilder(const db::Dialect &dialect) : m_dialect(dialect) {}

    ReportCondition build(const ReportField &field, const QString &expression, const QString &op,
                          const QString &first, const QString &second) const;

    // A typed date as the filter line shows it: "mm/dd/yy". Empty when the
    // text is no date.
    static QString filterDate(const QDate &day);
    static QDate readDate(const QString &text);

private:
    ReportCondition text(const ReportField &field, const QString &column, const QString &op,
                         const QString &first, const QString &second) const;
    ReportCondition number(const ReportField &field, const QString &column, const QString &op,
                           const QString &first, const QString &second) const;
    ReportCondition date(const ReportField &field, const QString &column, const QString &op,
                         const QString &first, const QString &second) const;

    const db::Dialect &m_dialect;
};

}  // namespace tiz::reports
