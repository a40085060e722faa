#include "core/numbering/numbering.h"

#include "core/values/fieldvalues.h"
#include "core/numbering/numberraising.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"

#include <QHash>
#include <QRandomGenerator>
#include <functional>
#include <vector>

namespace Module1 {

namespace {

enum class Raising { Padded, Plain, RandomStart };

// A kind whose last number is kept in LastNum.
struct RecordedKind
{
    const char *lastNumColumn;
    const char *table;
    const char *numberColumn;
    Raising raising;
};

// Work orders, transfers and sales receipts live in Invoice under a prefix.
struct PrefixedKind
{
    const char *prefix;
    int txnType;
};

constexpr RecordedKind kInvoice{"InvNomer", "Invoice", "InvNomer", Raising::Padded};
constexpr RecordedKind kReceiver{"ReceiverNomer", "Receiver", "ReceiverNomer", Raising::Padded};
constexpr RecordedKind kSalesOrder{"SOrdNomer", "SOrder", "InvNomer", Raising::Plain};
constexpr RecordedKind kPOrder{"POrdNomer", "POrder", "POrdNomer", Raising::Plain};
constexpr RecordedKind kEstimate{"EstimateNomer", "Estimate", "InvNomer", Raising::Plain};
constexpr RecordedKind kVendor{"VendorNomer", "Vendor", "VendorNomer", Raising::RandomStart};
constexpr RecordedKind kCustomer{"CustomNomer", "Customer", "CustomNomer", Raising::RandomStart};
constexpr RecordedKind kProduct{"ProductCode", "Product", "ProductCode", Raising::RandomStart};

constexpr PrefixedKind kSaleReceipt{"sr", 1};
constexpr PrefixedKind kWorkOrder{"wo", 2};
constexpr PrefixedKind kTransfer{"tr", 3};

// Tells whether a number is used in one column; a failing query counts as
// used (so no number is proposed twice) and leaves its error on the
// connection.
class UsedNumbers
{
public:
    UsedNumbers(tiz::db::Connection &connection, const QString &table, const QString &column)
        : m_connection(connection),
          m_sql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column))
    {
    }
    // The query operator() runs for `number`, to be read ahead with others.
    tiz::db::BatchStep read(const QString &number) const { return {m_sql, {number}}; }
    bool operator()(const QString &number)
    {
        const tiz::Value count = m_connection.scalar(m_sql, {number});
        if (count.isEmpty()) {
            m_failed = true;
            return false;  // ends the search; the caller reports the failure
        }
        return count.toInteger() > 0;
    }
    bool failed() const { return m_failed; }

private:
    tiz::db::Connection &m_connection;
    QString m_sql;
    bool m_failed = false;
};

// The prefixed numbers are looked for from 1 upward whenever the newest one
// is taken, and a recorded kind's from the successor of its last number
// while those are taken (adjustments take receipt numbers without recording
// them): on a server each run of candidates is asked about in one exchange,
// not one candidate a trip; each run is as long as all before it.
constexpr long long kCandidatesAhead = 64;

using Search = std::function<QString(const tiz::numbering::IsUsed &)>;

// Whether the first number a search asks about is most likely free (it
// is then asked alone) or taken (it goes with a run of those after it).
enum class FirstQuestion { Alone, WithRun };

// Runs `search`, its first question alone or with a run; once the numbers
// asked about prove taken, the questions the search would go on to ask
// while each is taken are read ahead a run at a time (a dry run of the
// search, told that the first ones are taken, names them).
QString searchReadingAhead(tiz::db::Connection &connection, UsedNumbers &used, const Search &search,
                           FirstQuestion first = FirstQuestion::Alone)
{
    long long asked = 0, readTo = first == FirstQuestion::Alone ? 1 : 0, run = kCandidatesAhead;
    const tiz::numbering::IsUsed isUsed = [&](const QString &number) {
        if (asked == readTo) {
            std::vector<tiz::db::BatchStep> reads;
            long long named = 0;
            search([&](const QString &next) {
                if (named >= asked)
                    reads.push_back(used.read(next));
                return ++named < asked + run;
            });
            connection.readAhead(reads);
            readTo = asked + run;
            run *= 2;
        }
        ++asked;
        return used(number);
    };
    return search(isUsed);
}

tiz::db::BatchStep LastNumRead()
{
    return {QStringLiteral("SELECT * FROM LastNum ORDER BY PKey"), {}};
}

// The search of a kind whose last number is recorded, from `candidate`
// (the successor of the recorded one).
Search recordedSearch(const RecordedKind &kind, const QString &candidate, int randomStart)
{
    return [kind, candidate, randomStart](const tiz::numbering::IsUsed &isUsed) {
        switch (kind.raising) {
        case Raising::Padded:
            return tiz::numbering::raisePadded(candidate, isUsed);
        case Raising::Plain:
            return tiz::numbering::raisePlain(candidate, isUsed);
        case Raising::RandomStart:
            break;
        }
        return tiz::numbering::raiseFromRandomStart(candidate, isUsed, [randomStart] { return randomStart; });
    };
}

// `first`: the candidate the search started from, for the caller.
std::optional<QString> nextRecorded(tiz::db::Connection &connection, const RecordedKind &kind,
                                   FirstQuestion first = FirstQuestion::Alone, QString *firstCandidate = nullptr)
{
    tiz::db::Recordset lastNum;
    if (!lastNum.open(connection, LastNumRead().sql))
        return std::nullopt;
    if (lastNum.isEOF()) {
        connection.setError(0, QStringLiteral("The table LastNum has no row."));
        return std::nullopt;
    }
    const QString candidate = NextNumber(lastNum.value(QString::fromLatin1(kind.lastNumColumn)));
    if (firstCandidate)
        *firstCandidate = candidate;
    UsedNumbers used(connection, QString::fromLatin1(kind.table), QString::fromLatin1(kind.numberColumn));
    // One start for the search and its dry runs alike.
    const Search search = recordedSearch(kind, candidate, QRandomGenerator::global()->bounded(100));
    const QString result = searchReadingAhead(connection, used, search, first);
    if (used.failed())
        return std::nullopt;
    return result;
}

// A station's searches follow each other: the questions of the last one, up
// to a run past the number it found, are at most this many.
constexpr long long kMostTrailQuestions = 4096;

// Where the run of a search whose first question goes with a run (see
// searchReadingAhead: 64, then 128, 256 …) that asks question `index`
// ends: the search reads that whole run ahead.
long long runEndPast(long long index)
{
    long long end = kCandidatesAhead, run = kCandidatesAhead;
    while (end <= index) {
        run *= 2;
        end += run;
    }
    return end;
}

// The questions the search from `trail.first` asks while each is taken, up
// to the end of the run that asks about the number after the one it found
// last time, so that a search finding that one sends nothing more.
std::vector<tiz::db::BatchStep> trailReads(const UsedNumbers &used, const Search &search, const QString &found)
{
    std::vector<tiz::db::BatchStep> reads;
    long long named = 0, foundAt = -1;
    search([&](const QString &next) {
        reads.push_back(used.read(next));
        if (foundAt < 0 && next == found)
            foundAt = named;
        ++named;
        return foundAt < 0 ? named < kMostTrailQuestions : named < runEndPast(foundAt + 1);
    });
    return reads;
}

// A run of the prefixed kinds' candidates, asked about in one exchange.
void readCandidatesAhead(tiz::db::Connection &connection, const UsedNumbers &used, const QString &prefix,
                         long long first, long long count, std::vector<tiz::db::BatchStep> reads = {})
{
    for (long long n = first; n < first + count; ++n)
        reads.push_back(used.read(tiz::numbering::prefixedNumber(prefix, n)));
    connection.readAhead(reads);
}

QString newestPrefixedSql(const tiz::db::Connection &connection)
{
    return connection.dialect().limit(
        QStringLiteral("SELECT InvNomer FROM Invoice WHERE TxnType = ? ORDER BY InvKey DESC"), 1);
}

// The newest number of the kind and the first run of candidates.
std::vector<tiz::db::BatchStep> prefixedReads(tiz::db::Connection &connection, const PrefixedKind &kind)
{
    const UsedNumbers used(connection, QStringLiteral("Invoice"), QStringLiteral("InvNomer"));
    std::vector<tiz::db::BatchStep> reads{{newestPrefixedSql(connection), {kind.txnType}}};
    for (long long n = 1; n <= kCandidatesAhead; ++n)
        reads.push_back(used.read(tiz::numbering::prefixedNumber(QString::fromLatin1(kind.prefix), n)));
    return reads;
}

std::optional<QString> nextPrefixed(tiz::db::Connection &connection, const PrefixedKind &kind)
{
    const QString newest = newestPrefixedSql(connection);
    const QString prefix = QString::fromLatin1(kind.prefix);
    UsedNumbers used(connection, QStringLiteral("Invoice"), QStringLiteral("InvNomer"));
    connection.readAhead(prefixedReads(connection, kind));
    tiz::db::Statement last = connection.prepare(newest, tiz::db::Connection::StatementUse::Once);
    if (!last.isValid() || !last.exec({kind.txnType}))
        return std::nullopt;
    const bool found = last.next();
    if (last.failed())
        return std::nullopt;
    const tiz::Value lastNumber = found ? FieldNum(last.value(0)) : tiz::Value(QStringLiteral("0"));
    long long aheadTo = kCandidatesAhead;
    // The number after the newest may be asked about again from 1 upward.
    QHash<QString, bool> answered;
    const tiz::numbering::IsUsed isUsed = [&](const QString &number) {
        if (const auto known = answered.constFind(number); known != answered.cend())
            return *known;
        if (number == tiz::numbering::prefixedNumber(prefix, aheadTo + 1)) {
            readCandidatesAhead(connection, used, prefix, aheadTo + 1, aheadTo);
            aheadTo *= 2;
        }
        const bool taken = used(number);
        answered.insert(number, taken);
        return taken;
    };
    const QString result = tiz::numbering::raisePrefixed(prefix, lastNumber.toText(), isUsed);
    if (used.failed())
        return std::nullopt;
    return result;
}

}  // namespace

QString NextNumber(const tiz::Value &value)
{
    if (value.isNull() || value.isEmpty())
        return QStringLiteral("0000001");
    return tiz::numbering::successor(value.toText());
}

std::optional<QString> NextInvoiceNumber(tiz::db::Connection &connection) { return nextRecorded(connection, kInvoice); }
std::vector<tiz::db::BatchStep> InvoiceNumberPastReceiptsReads(tiz::db::Connection &connection,
                                                               const ReceiptNumberTrail &trail)
{
    std::vector<tiz::db::BatchStep> reads{LastNumRead()};
    if (trail.first.isEmpty() || trail.found.isEmpty())
        return reads;
    const UsedNumbers used(connection, QString::fromLatin1(kInvoice.table), QString::fromLatin1(kInvoice.numberColumn));
    std::vector<tiz::db::BatchStep> questions = trailReads(used, recordedSearch(kInvoice, trail.first, 0), trail.found);
    reads.insert(reads.end(), std::make_move_iterator(questions.begin()), std::make_move_iterator(questions.end()));
    return reads;
}

std::optional<QString> NextInvoiceNumberPastReceipts(tiz::db::Connection &connection, ReceiptNumberTrail *trail)
{
    if (trail)
        connection.readAhead(InvoiceNumberPastReceiptsReads(connection, *trail));
    QString first;
    const std::optional<QString> result = nextRecorded(connection, kInvoice, FirstQuestion::WithRun, &first);
    if (trail) {
        // Questions sent for another start, or past the number found, are not kept.
        connection.readAhead({});
        *trail = result ? ReceiptNumberTrail{first, *result} : ReceiptNumberTrail{};
    }
    return result;
}
std::optional<QString> NextReceiverNumber(tiz::db::Connection &connection) { return nextRecorded(connection, kReceiver); }
std::optional<QString> NextSalesOrderNumber(tiz::db::Connection &connection) { return nextRecorded(connection, kSalesOrder); }
std::optional<QString> NextPOrderNumber(tiz::db::Connection &connection) { return nextRecorded(connection, kPOrder); }
std::optional<QString> NextEstimateNumber(tiz::db::Connection &connection) { return nextRecorded(connection, kEstimate); }
std::optional<QString> NextVendorNumber(tiz::db::Connection &connection) { return nextRecorded(connection, kVendor); }
std::optional<QString> NextCustomerNumber(tiz::db::Connection &connection) { return nextRecorded(connection, kCustomer); }
std::optional<QString> NextProductCode(tiz::db::Connection &connection) { return nextRecorded(connection, kProduct); }
std::optional<QString> NextWorkOrderNumber(tiz::db::Connection &connection) { return nextPrefixed(connection, kWorkOrder); }
std::optional<QString> NextTransferNumber(tiz::db::Connection &connection) { return nextPrefixed(connection, kTransfer); }
std::optional<QString> NextSaleReceiptNumber(tiz::db::Connection &connection) { return nextPrefixed(connection, kSaleReceipt); }

std::vector<tiz::db::BatchStep> NextNumberReads(tiz::db::Connection &connection, NumberGenerator generator)
{
    const NumberGenerator recorded[] = {&NextInvoiceNumber,  &NextReceiverNumber, &NextSalesOrderNumber,
                                        &NextPOrderNumber,   &NextEstimateNumber, &NextVendorNumber,
                                        &NextCustomerNumber, &NextProductCode};
    for (NumberGenerator own : recorded)
        if (own == generator)
            return {LastNumRead()};
    const std::pair<NumberGenerator, const PrefixedKind *> prefixed[] = {
        {&NextWorkOrderNumber, &kWorkOrder}, {&NextTransferNumber, &kTransfer},
        {&NextSaleReceiptNumber, &kSaleReceipt}};
    for (const auto &[own, kind] : prefixed)
        if (own == generator)
            return prefixedReads(connection, *kind);
    return {};
}

}  // namespace Module1
