#pragma once

#include "core/numbering/importednumbers.h"
#include "exchange/sibling/siblingmaps.h"
#include "platform/db/value.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tiz::db {
class Connection;
class Statement;
struct ColumnInfo;
}

namespace tiz::sibling {

class MdbSource;
struct MdbTableData;

// Copies a sibling edition's tables into the open database, table by table
// as the maps say: every source row becomes a new row here, keys of other
// rows translated through the source keys kept in UserKey. It opens no
// transaction of its own (the takeover runs in one).
class SiblingCopy
{
public:
    SiblingCopy(MdbSource &source, db::Connection &destination);

    // The company row, then the fifteen tables in order; `goOn` is asked
    // after each table and every few thousand rows (`done` of `total`
    // tables) whether the copy goes on. False at the first failure, which
    // *error names with the table and the source row, or at a stop
    // (stopped() then says so).
    using GoOn = std::function<bool(qint64 done, qint64 total)>;
    bool copyAll(QString *error, const GoOn &goOn = {});
    bool stopped() const { return m_stopped; }

    // The company row: the first row here is overwritten (added when there
    // is none); nothing happens when the source has none. Passwords are
    // stored as this system stores them.
    bool copyCompany(QString *error);
    bool copyTable(const TableMap &map, QString *error);

private:
    // Asks the caller; false (and *error says so) once it said to stop.
    bool goesOn(QString *error);
    // Marks the copy stopped and says so in *error.
    void noteStop(QString *error);
    // The source's table, Stop asked while the reading program reads it.
    bool readSource(const QString &table, MdbTableData *data, QString *error);
    // Every numbered kind's numbers held whole, to the copy's end.
    bool holdNumbers(QString *error);
    // The company's amount decimals, stored before the copy and taken from
    // the source: fewer are refused (*error saying why) while a stored
    // document or payment, copied or not, holds more places.
    bool amountDecimalsMayFall(QString *error);

    GoOn m_goOn;
    qint64 m_tablesDone = 0;
    bool m_stopped = false;
    // What a destination column's value is made of in one source row.
    struct ColumnInputs
    {
        Value source;          // the column the rule reads
        Value sameAs;          // the value written to the column a SameAs names
        Value companyName;     // for a generated number
        Value applicationKind; // for a payment application's key
    };
    Value columnValue(const TableMap &map, const ColumnMap &column, const db::ColumnInfo &target,
        const ColumnInputs &in, bool *keyWritten, QString *problem);
    std::optional<std::int64_t> translate(KeyLookup lookup, std::int64_t sourceKey, QString *error);
    std::optional<std::int64_t> namedKey(bool terms, const QString &name, QString *error);
    bool checkSourceColumns(const TableMap &map, const MdbTableData &data, QString *error) const;
    bool prepareInserts(const TableMap &map, const QString &table, db::Statement &insertAll,
                        db::Statement &insertSome, QString *error);
    // A copied row of a numbered kind: its number, for the kind's counter.
    void noteNumber(const TableMap &map, const std::vector<Value> &written);
    static void locateSourceColumns(const TableMap &map, const MdbTableData &data, std::vector<int> &sourceIndex,
                                    std::vector<int> &sameAsIndex);

    MdbSource &m_source;
    db::Connection &m_destination;
    QDateTime m_now;
    QHash<quint64, std::int64_t> m_translated; // lookup and source key -> key here
    QHash<QString, std::int64_t> m_named;      // "terms:name" -> key here
    QHash<std::int64_t, std::int64_t> m_orderLines; // source order line -> line here
    numbering::ImportedNumbers m_numbers;           // the numbers copied, for the counters
    std::optional<std::int64_t> m_decimalsBefore;   // the company's amount decimals before the copy
    std::optional<std::int64_t> m_decimalsCopied;   // the source's
};

// The number and full name of a copied vendor or customer: the number, a
// blank and as much of the company name as fits in `size` characters (no
// limit when size is 0); a number that is itself too long is cut. A blank
// or Null number gives the company name alone.
QString GeneratedPartyName(const QString &number, const Value &companyName, int size);

} // namespace tiz::sibling
