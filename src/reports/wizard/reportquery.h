#pragma once

#include "platform/db/value.h"
#include "reports/wizard/reportcatalogue.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tiz::db {
class Dialect;
}

namespace tiz::reports {

// One of the wizard's rows as the user left it.
struct WizardRow
{
    int field = 0;  // index into the report's fields; 0 leaves the row out
    QString op;
    QString first;
    QString second;
    bool shown = false;
    bool group = false;
    bool sort = false;
    bool sum = false;
};

// A statement with its bound values.
struct BoundStatement
{
    QString sql;
    QList<Value> values;
};

// The report's statement and what the layout needs to know about it.
struct ReportStatement : BoundStatement
{
    QString filterLine;
    int groupRow = -1;    // -1: not grouped
    QString groupColumn;  // rows arrive ordered by it when grouped
    QString sortColumn;
};

// The CSV statement: the shown columns, and their captions for the header.
struct CsvStatement : BoundStatement
{
    QStringList captions;
    bool hasField = false;  // some row names a field
};

// Builds the statements of a report from its catalogue entry and the
// wizard's rows. The group row's condition selects groups: with one
// statement ordered by the group column it filters the rows that reach the
// groups. The CSV statement reads the report's rows, every one of them.
class ReportQuery
{
public:
    ReportQuery(const db::Dialect &dialect, const ReportEntry &entry, const QList<WizardRow> &rows);

    // The group row, or -1 when no row groups or the grouping row names no
    // field.
    int groupRow() const;
    // `columns`: the columns to read; none: every column of the source.
    ReportStatement reportStatement(int locationKey, const QStringList &columns = {}) const;
    CsvStatement csvStatement(int locationKey) const;

    // The location report's source: every product with its on-hand quantity
    // at the location (0: all locations together) as `OnHandL`, the sums
    // received and shipped, and the name of the user who edited it last.
    BoundStatement locationStatement(int locationKey) const;

private:
    BoundStatement source(int locationKey) const;

    const db::Dialect &m_dialect;
    ReportEntry m_entry;
    QList<WizardRow> m_rows;
};

}  // namespace tiz::reports
