#pragma once

#include "core/balances/keyruns.h"
#include "core/balances/shownamountssettlement.h"
#include "core/values/decimals/money.h"
#include "platform/db/batchstep.h"
#include "platform/db/value.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>
#include <vector>

namespace tiz::db {
class Connection;
class Statement;
}

namespace tiz::core {

class BalanceKeeper;

// The documents of one kind whose money holds more places than shown, or
// whose lines miss their subtotal, settled each as a whole: its total as
// shown (what was paid), the subtotal, shipping and taxes adding up to it,
// its lines adding up to the subtotal less the discount. A document paid
// with money of more places (at the register or by an application) keeps
// every figure as stored: what was received is never rewritten, and the
// document it paid stays paid by it. A piece at a time:
// the headers of a run of keys with their lines, read, settled and written
// in a few round trips, whatever the documents hold.
class DocumentSettlement
{
public:
    // A kind of document: its header table, its lines, the word its
    // applications name it by and their table (none for an estimate, which
    // keeps no balance).
    struct Tables
    {
        const char *header;
        const char *key;
        const char *number;  // the lines belong to the header of this number
        const char *lines;
        const char *lineKey;
        const char *balanceKind;
        const char *applications;
    };
    static const std::vector<Tables> &kinds();

    // At most this many headers a piece.
    static constexpr int kPieceHeaders = 2000;

    DocumentSettlement(db::Connection &connection, const Tables &t, int decimals, ShownAmountsSettlement::Shown shown);

    // Whether the header (as h) of kind `t` or one of its lines holds an
    // amount with more places than `decimals`.
    static QString heldPastThePlaces(const Tables &t, int decimals);

    // Settles the next piece (kPieceHeaders headers, the last the rest and
    // the lines of no header of their own), its documents' balances to
    // `keeper`; false, with the reason on the connection, when a statement
    // failed.
    bool settleNextPiece(BalanceKeeper &keeper);
    // Whether the last piece was settled.
    bool finished() const { return m_finished; }
    int settledDocuments() const { return m_settledDocuments; }

private:
    struct StoredLine
    {
        std::int64_t key = 0;
        std::int64_t itemType = 0;
        Value amount;
    };

    QString header() const { return QLatin1String(m_t.header); }
    QString number() const { return QLatin1String(m_t.number); }
    QString linePast(const QString &alias) const;
    QString headersToSettle() const;
    bool readLines();
    bool settleHeaders();
    bool settleLinesOfNoHeader();
    void settleHeader(const db::Statement &row);
    static bool registerSaleShape(const QList<Value> &stored);
    std::vector<Money> settledHeader(const QList<Value> &stored, bool editorsShape) const;
    bool settleLinesOf(const QString &number, Money storedSum, Money settledSum, bool editorsShape);
    bool writeLine(const StoredLine &line, Money settled);
    bool writePiece(BalanceKeeper &keeper);

    db::Connection &m_connection;
    const Tables &m_t;
    int m_decimals;
    ShownAmountsSettlement::Shown m_shown;
    KeyRuns m_runs;  // the pieces' runs of header keys
    bool m_finished = false;
    int m_settledDocuments = 0;
    // The piece's state.
    QHash<QString, std::vector<StoredLine>> m_lines;  // by their document's number
    std::vector<db::BatchStep> m_writes;
    QSet<std::int64_t> m_settled;  // the headers whose figures or lines changed
};

}  // namespace tiz::core
