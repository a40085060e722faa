#pragma once

#include "layouts/kit/layoutrow.h"
#include "platform/db/batchstep.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tiz::core {
class RowRecheck;
}
namespace tiz::db {
class Connection;
class Statement;
}

namespace tiz::layouts {

// The part every fixed-layout reader shares: the first row of a bound query,
// a record read as one, and the error of the query that failed. A failed
// query is reported as such, never as a missing row.
class LayoutRowReader
{
public:
    // Changing: the record changed at every read (see readAsOne()).
    enum class Found { Row, NoRow, Failed, Changing };

    const QString &error() const { return m_error; }
    // Reads of the caller's own that hang from a record's header row (its
    // screen template), sent ahead with the record's other reads: the
    // caller runs them once the record is read.
    using AlongReads = std::function<std::vector<db::BatchStep>(const LayoutRow &header)>;
    void sendAlong(AlongReads reads) { m_along = std::move(reads); }

protected:
    // `fallbackError` is shown when the connection names no error.
    LayoutRowReader(db::Connection &connection, QString fallbackError);

    // The first row of a query; Found::NoRow when it has none.
    Found readRow(const QString &sql, const QList<Value> &values, LayoutRow &row);
    // A row that may be missing: `row` holds it when there is one; false
    // only when the query failed.
    bool readOptionalRow(const QString &sql, const QList<Value> &values, std::optional<LayoutRow> &row);
    bool readOptionalRow(const db::BatchStep &read, std::optional<LayoutRow> &row);
    // The company block every layout prints (the first company row).
    static db::BatchStep companyRead();
    bool readCompany(std::optional<LayoutRow> &company);
    // Keeps the connection's first error; always false.
    bool failed();

    // A record printed with rows that hang from it: its header row of key
    // `key` by `headerSql` (the key its one value), and what `readRest`
    // reads after it, read as one. The reads of `restReads` go ahead in one
    // exchange with the header read again after them (`recheck`); a header
    // changed meanwhile has the whole read again, up to
    // RowRecheck::kMostReads times (then Changing). NoRow: there is no
    // such record, or it was deleted meanwhile. Row: `complete` false when
    // a read after the header failed (error()), the record as far as read.
    Found readAsOne(const core::RowRecheck &recheck, const QString &headerSql, std::int64_t key, LayoutRow &header,
                    const std::function<std::vector<db::BatchStep>()> &restReads,
                    const std::function<bool()> &readRest, bool &complete);

    db::Connection &m_connection;

private:
    // Runs the query and hands its first row, when it has one, to `take`.
    Found readFirst(const QString &sql, const QList<Value> &values,
                    const std::function<void(const db::Statement &)> &take);
    // One read of readAsOne(); Changing when the header read again is not
    // the one read first.
    Found readOnce(const core::RowRecheck &recheck, const QString &headerSql, std::int64_t key, LayoutRow &header,
                   const std::function<std::vector<db::BatchStep>()> &restReads,
                   const std::function<bool()> &readRest, bool &complete);

    QString m_fallbackError;
    QString m_error;
    AlongReads m_along;
};

}  // namespace tiz::layouts
