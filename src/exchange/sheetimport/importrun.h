#pragma once

#include "exchange/sheetimport/sources/sheettable.h"
#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::sheetimport {

class TargetRows;

// The rows of the window's grid as a run reads them: per column its title
// (text-file mode) or its target (spreadsheet mode) and the name a report
// gives it, per row its values and its place in the file.
struct SourceRows
{
    QStringList targets;      // spreadsheet: the mapping entries; text file: the titles
    QStringList columnNames;  // for the report: sheet column or title
    const SheetTable *table = nullptr;  // the rows, as the grid holds them
    bool fromSheet = false;   // rows are sheet rows, not file lines
};

// One press of cmdAdd or cmdImport. It asks the question, checks the key
// column, converts every mapped cell by the target column's type, applies
// the kind's fill-ins and stores all changes in one transaction; it shows
// its messages through the dialog seams.
class ImportRun
{
public:
    enum class Mode { AddAndUpdate, Update, Append };

    struct Settings
    {
        Mode mode = Mode::Append;
        QString regim;     // "Customer", "Vendor", "Product"
        QString keyField;  // pbKeyField
        QString caption;   // the window's caption, for the question
    };

    struct Outcome
    {
        bool asked = false;    // the question was answered Yes and the key found
        bool stored = false;   // the changes are in the database
        int added = 0;         // pbAdd
        int updated = 0;
        QString message;       // the summary shown (with its lists)
        bool red = false;      // append: the grid's text turns red
        std::vector<int> leftRows;  // append: the source rows that stay in the grid
    };

    ImportRun(db::Connection &connection, TargetRows &target, const Settings &settings)
        : m_connection(connection), m_target(target), m_settings(settings) {}

    Outcome run(const SourceRows &source);

private:
    bool confirm(const SourceRows &source, int *keyColumn);
    Outcome runRows(const SourceRows &source, int keyColumn);
    void fillIns(std::vector<Value> &values) const;
    QString summary(const Outcome &outcome, const QString &updatedKeys, bool keysTaken) const;

    db::Connection &m_connection;
    TargetRows &m_target;
    Settings m_settings;
    // The fill-ins' columns, found once per run.
    struct FillColumns
    {
        int purchase = -1, sales = -1, fullName = -1, productName = -1, customer = -1, vendor = -1;
    } m_fill;
};

}  // namespace tiz::sheetimport
