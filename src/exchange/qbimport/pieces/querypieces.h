#pragma once

#include "exchange/modquickbooks.h"
#include "exchange/qbimport/pieces/piecesizer.h"
#include "exchange/processor/responsereader.h"

#include <QList>
#include <QString>
#include <optional>

namespace qb {

// Asks QuickBooks for the records of one query kind in pieces, each answer
// small enough for the link to carry: QuickBooks' answer to a whole year of
// invoices is larger than the Web Connector's service takes at once. Where
// the session's qbXML version has iterators (5.0 on) the customers, vendors,
// items and transactions come by an iterator, kPieceSize records at a time;
// transactions of an older QuickBooks come by date ranges, a range that holds
// more than kPieceSize records being split; everything else comes whole.
// Each piece is read into the kind's collections, renewed for it.
class QueryPieces
{
public:
    static constexpr int kPieceSize = 500;

    // Loud: failures are shown as the import shows them (the processor's
    // error, "loadXML failed, reason: ", "Error from QuickBooks"); quiet:
    // they only come back. A link that is gone is thrown (LinkLost) either way.
    enum class Failures { Shown, Quiet };

    // The dates as the query takes them (a transaction kind's range).
    QueryPieces(modQuickBooks::QbQueryKind kind, QString fromDate, QString toDate, Failures failures);

    enum class Step { Read, Done, Failed };
    // Asks for the next piece and reads it. Failed: why, in failure().
    Step next();
    QString failure() const { return m_failure; }
    // Why the walk ended before its last record and what it left unread; ""
    // when it did not (a failure that was shown is not repeated here).
    QString unread() const { return m_unread; }
    // How many records are still to come after so many were read, as far as
    // it is known: an iterator's count, else estimated from the days still to
    // ask; 0 once the last piece is read.
    qint64 recordsLeft(qint64 read) const;

    // The records a piece holds at most (tests set fewer; 0 restores the default).
    static void setPieceSize(int records);
    static int pieceSize();

private:
    enum class Way { Whole, Iterator, Ranges };
    struct Range
    {
        qint64 first; // Julian days, both inclusive
        qint64 last;
        bool open; // the whole span: asked without a filter
    };

    bool start();
    Step nextWhole();
    Step nextByIterator();
    Step nextByRange();
    // Ends the walk with the records it leaves unread.
    bool stopUnread(const QString &why);
    // Sends one request and reads its answer; the answer's text stays in m_answer.
    bool ask(QString from, QString to, const modQuickBooks::QueryPiece &piece);
    bool fail(const QString &why);
    int records() const;
    // Widens the dates seen by those of the last answer.
    void noteDatesSeen();
    // Where a range too full to read whole is cut: at the middle of the
    // dates its answer held, else at its middle.
    qint64 cut(const Range &range) const;

    modQuickBooks::QbQueryKind m_kind;
    QString m_from;
    QString m_to;
    Failures m_failures;
    ResponseReader m_reader;
    bool m_started = false;
    bool m_done = false;
    Way m_way = Way::Whole;
    QString m_version;
    QString m_answer;
    QString m_failure;
    QString m_unread;
    PieceSizer m_sizer;
    qint64 m_recordsRead = 0; // the records of the pieces read so far
    // Iterator: its id and the records it has left.
    QString m_iteratorId;
    qint64 m_left = 0;
    size_t m_lastPieceHash = 0; // the records of its last piece
    // Ranges: still to ask, earliest last; those read; the earliest and
    // latest dates of the records seen (Julian days, 0 for none yet).
    QList<Range> m_ranges;
    QList<Range> m_rangesRead;
    qint64 m_firstSeen = 0;
    qint64 m_lastSeen = 0;
};

} // namespace qb
