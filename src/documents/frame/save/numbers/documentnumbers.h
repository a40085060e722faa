#pragma once

#include "platform/db/batchstep.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tiz::db {
class Connection;
class Recordset;
}

namespace tiz::documents {

struct DocumentKind;

// The table a kind of document is numbered in: its key and number columns
// and the LastNum column its generator reads (nullptr: none).
struct NumberedTable
{
    const char *table;
    const char *keyColumn;
    const char *numberColumn;
    const char *lastNumColumn;
};

// The table a kind of the document editor is numbered in.
NumberedTable numberedTableOf(const DocumentKind &kind);

// The number rules of a save: one number per document within the kind's
// header table, checked while the save holds the number (on a server the
// holds of numbering::NumberHolds, on a file its write transaction), and
// the last number used recorded for the generator (on a server after the
// commit, by CounterRaise).
class DocumentNumbers
{
public:
    DocumentNumbers(db::Connection &connection, const DocumentKind &kind);
    DocumentNumbers(db::Connection &connection, const NumberedTable &table);

    // Inside the save's transaction, as late as it can be, before the
    // number is checked: saves that may store the same number wait for
    // each other. SQLite's write transaction holds the lock already; on
    // the server the number's holds are taken (again: every save takes
    // them before its items, see newNumberHold()). `numberToCheck`: the
    // number takenByOther() looks up next, read in the same round trip.
    // `before`: the save's last writes, sent in the same round trip ahead
    // of the lock, so that the lock is held no longer for them.
    bool lock(const QString &numberToCheck = QString(), std::vector<db::BatchStep> before = {});
    // The server's transaction lock the records that find LastNum without
    // a row wait on ("LN").
    static constexpr long long NoRowLockKey = 0x4c4e;

    // True when a document other than `ownKey` (0 or less: a new document)
    // has `number`; nullopt when the lookup failed (see errors()).
    // `alsoRead`: the caller's next reads, sent along (outside a
    // transaction, as results read ahead).
    std::optional<bool> takenByOther(const QString &number, std::int64_t ownKey,
                                     std::vector<db::BatchStep> alsoRead = {});
    // The kind's LastNum column raised to number (kept when it already
    // holds a higher one), which takes the lock as well (a
    // kind without the column only takes the lock). The check of the number
    // by takenByOther() is read in the same round trip, and `before` (as
    // for lock()) is sent ahead of the write.
    bool record(const QString &number, std::vector<db::BatchStep> before = {});

    // The query takenByOther() runs, to be read ahead with others.
    db::BatchStep takenRead(const QString &number) const;
    // On a server, the holds a save takes on its number before it looks at
    // it (see writeNewHeader()): the table's key in share and the number
    // (numbering::NumberHolds); none on a file, whose write transaction
    // lets one save write at a time. A save that writes rows ahead of its
    // header, or a stored document's save, takes them ahead of its items
    // (the holds, then the items, then the last numbers, in that order on
    // every road).
    std::vector<db::BatchStep> newNumberHold(const QString &number) const;

    // What claim() found.
    enum class Claim { Free, Taken, Failed };
    // The number step of a save, inside its transaction once the
    // document's rows are written: the lock (with `recordLast` on a file,
    // by recording the number as the last one used; a server's save
    // records it after its commit, CounterRaise), then the check that no
    // document but `ownKey` has `number`. `before`: as for lock(). Failed:
    // see the connection's errors().
    Claim claim(const QString &number, std::int64_t ownKey, bool recordLast,
                std::vector<db::BatchStep> before = {});
    // The same, the steps of `before` kept by the caller: after the claim
    // they hold their rows affected (steps of the claim's own follow them).
    Claim claimAfter(const QString &number, std::int64_t ownKey, bool recordLast, std::vector<db::BatchStep> &before);

    // The number to take when `taken` proved another document's (the
    // caller shows it where the clerk sees the number); none when the
    // number may not be drawn anew, or when the draw comes back to a number
    // found taken, so that the draws end.
    using DrawNext = std::function<std::optional<QString>(const QString &taken)>;
    // A new document's header row (`header`, edited, written by its
    // Recordset::update()) inside the save's transaction, with the look
    // whether `number` is another document's in the same exchange: before
    // anything else of the save names the number. On a server the look
    // comes after the number's hold (newNumberHold()), which every such
    // save takes until it ends: a save of the same number still under way
    // is waited for, so that its document is seen, stored or not, whatever
    // the timing. A number another clerk stored since the save's first
    // check is replaced in the row by `drawNext`'s, held and looked at in
    // the exchange that writes it, until one is free; `number` is then the
    // row's. Taken: a number that may not be drawn anew is another
    // document's. Every other writer of the numbers holds them as well (a
    // register's sale its number, an import the table's key alone), so
    // what the look finds stands; claim() looks once more all the same.
    Claim writeNewHeader(db::Recordset &header, const QString &keyColumn, QString &number, const DrawNext &drawNext);

private:
    bool lockSending(const QString &numberToCheck, std::vector<db::BatchStep> &before);
    bool recordSending(const QString &number, std::vector<db::BatchStep> &before);
    bool holdOnServer(const QString &numberToCheck, std::vector<db::BatchStep> &before);
    bool lockLastNumRow();
    bool recordLast(const QString &number, std::vector<db::BatchStep> &before);
    bool toldAsNumbersInUse(bool done);
    std::optional<bool> lockRow(const QString &lockSql);
    bool dropEarlyRead(const QString &number);
    bool runBatch(std::vector<db::BatchStep> &steps, size_t ownFrom);
    bool writeHeaderLooking(db::Recordset &header, const QString &number);

    db::Connection &m_connection;
    NumberedTable m_table;
    // The statement of the save's own writes that failed ahead of the lock.
    QString m_heldBefore;
};

}  // namespace tiz::documents
