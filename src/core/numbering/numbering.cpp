#include "core/numbering/numbering.h"

#include "core/values/fieldvalues.h"
#include "core/numbering/firstfreepadded.h"
#include "core/numbering/numberorder.h"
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

using tiz::numbering::FirstFreePadded;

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
constexpr RecordedKind kPayment{"PaymentNomer", "Payment", "PaymentNomer", Raising::Padded};
constexpr RecordedKind kPaymentToVendor{"PayVenNomer", "PaymentVen", "PaymentNomer", Raising::Padded};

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
// is taken, and a plain or random-start kind's from the successor of its
// last number while those are taken: on a server each run of candidates is
// asked about in one exchange, not one candidate a trip; each run is as
// long as all before it.
constexpr long long kCandidatesAhead = 64;

using Search = std::function<QString(const tiz::numbering::IsUsed &)>;

// Runs `search`, its first question alone; once that number proves taken,
// the questions the search would go on to ask while each is taken are read
// ahead a run at a time (a dry run of the search, told that the first ones
// are taken, names them).
QString searchReadingAhead(tiz::db::Connection &connection, UsedNumbers &used, const Search &search)
{
    long long asked = 0, readTo = 1, run = kCandidatesAhead;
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

UsedNumbers usedNumbersOf(tiz::db::Connection &connection, const RecordedKind &kind)
{
    return UsedNumbers(connection, QString::fromLatin1(kind.table), QString::fromLatin1(kind.numberColumn));
}

FirstFreePadded firstFreeOf(tiz::db::Connection &connection, const RecordedKind &kind)
{
    return FirstFreePadded(connection, QString::fromLatin1(kind.table), QString::fromLatin1(kind.numberColumn));
}

// Where the padded search past a taken candidate starts, when one query a
// width finds its number.
std::optional<long long> paddedStart(const QString &candidate)
{
    const std::optional<long long> start = tiz::numbering::paddedSearchStart(candidate);
    if (start && FirstFreePadded::searchable(*start))
        return start;
    return std::nullopt;
}

// A padded kind's questions about `candidate`: whether it is taken, and
// the lowest free number past it. They go together (one exchange on a
// server outside a transaction), so the search costs the same round trips
// however many numbers after the candidate are taken: numbers the point of
// sale and the adjustments take without recording them in LastNum.
std::vector<tiz::db::BatchStep> paddedQuestions(tiz::db::Connection &connection, const RecordedKind &kind,
                                                const QString &candidate)
{
    std::vector<tiz::db::BatchStep> reads{usedNumbersOf(connection, kind).read(candidate)};
    if (const std::optional<long long> start = paddedStart(candidate))
        reads.push_back(firstFreeOf(connection, kind).read(*start));
    return reads;
}

std::optional<QString> nextPadded(tiz::db::Connection &connection, const RecordedKind &kind,
                                  const QString &candidate, const std::vector<tiz::db::BatchStep> &along = {})
{
    UsedNumbers used = usedNumbersOf(connection, kind);
    const std::optional<long long> start = paddedStart(candidate);
    if (!start) {
        // Counted on as text, or past the widths a query searches.
        const QString result = searchReadingAhead(connection, used, recordedSearch(kind, candidate, 0));
        if (used.failed())
            return std::nullopt;
        return result;
    }
    FirstFreePadded firstFree = firstFreeOf(connection, kind);
    const std::vector<tiz::db::BatchStep> questions = paddedQuestions(connection, kind, candidate);
    std::vector<tiz::db::BatchStep> reads = questions;
    reads.insert(reads.end(), along.begin(), along.end());
    connection.readAhead(reads);
    const bool taken = used(candidate);
    if (used.failed() || !taken) {
        // The search past it is not run: its answer read ahead is not kept
        // for a later search, by when it may be out of date.
        connection.forgetRead(questions.back());
        return used.failed() ? std::nullopt : std::optional<QString>(candidate);
    }
    return firstFree.find(*start);
}

// `firstCandidate`: the candidate the search started from, for the caller.
// `past`: a number found stored since it was proposed; the search starts
// after the higher of it and the one recorded.
std::optional<QString> nextRecorded(tiz::db::Connection &connection, const RecordedKind &kind,
                                   QString *firstCandidate = nullptr, const std::vector<tiz::db::BatchStep> &along = {},
                                   const QString &past = QString())
{
    tiz::db::Recordset lastNum;
    if (!lastNum.open(connection, LastNumRead().sql))
        return std::nullopt;
    if (lastNum.isEOF()) {
        connection.setError(0, QStringLiteral("The table LastNum has no row."));
        return std::nullopt;
    }
    tiz::Value last = lastNum.value(QString::fromLatin1(kind.lastNumColumn));
    if (!past.trimmed().isEmpty())
        last = tiz::Value(tiz::numbering::higherNumber(last.isEmptyOrNull() ? QString() : last.toText(), past.trimmed()));
    const QString candidate = NextNumber(last);
    if (firstCandidate)
        *firstCandidate = candidate;
    if (kind.raising == Raising::Padded)
        return nextPadded(connection, kind, candidate, along);
    UsedNumbers used = usedNumbersOf(connection, kind);
    // One start for the search and its dry runs alike.
    const Search search = recordedSearch(kind, candidate, QRandomGenerator::global()->bounded(100));
    const QString result = searchReadingAhead(connection, used, search);
    if (used.failed())
        return std::nullopt;
    return result;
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
    if (trail.first.isEmpty())
        return reads;
    std::vector<tiz::db::BatchStep> questions = paddedQuestions(connection, kInvoice, trail.first);
    reads.insert(reads.end(), std::make_move_iterator(questions.begin()), std::make_move_iterator(questions.end()));
    return reads;
}

std::optional<QString> NextInvoiceNumberPastReceipts(tiz::db::Connection &connection, ReceiptNumberTrail *trail,
                                                     const std::vector<tiz::db::BatchStep> &along)
{
    if (trail) {
        std::vector<tiz::db::BatchStep> reads = InvoiceNumberPastReceiptsReads(connection, *trail);
        reads.insert(reads.end(), along.begin(), along.end());
        connection.readAhead(reads);
    }
    QString first;
    const std::optional<QString> result = nextRecorded(connection, kInvoice, &first, along);
    if (trail) {
        // Questions sent for a start LastNum no longer gives are not kept.
        if (!trail->first.isEmpty() && trail->first != first)
            for (const tiz::db::BatchStep &question : paddedQuestions(connection, kInvoice, trail->first))
                connection.forgetRead(question);
        *trail = result ? ReceiptNumberTrail{first} : ReceiptNumberTrail{};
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

std::optional<QString> NextNumberPast(tiz::db::Connection &connection, NumberGenerator generator, const QString &taken)
{
    const std::pair<NumberGenerator, const RecordedKind *> recorded[] = {
        {&NextInvoiceNumber, &kInvoice},   {&NextReceiverNumber, &kReceiver}, {&NextSalesOrderNumber, &kSalesOrder},
        {&NextPOrderNumber, &kPOrder},     {&NextEstimateNumber, &kEstimate}, {&NextVendorNumber, &kVendor},
        {&NextCustomerNumber, &kCustomer}, {&NextProductCode, &kProduct}};
    for (const auto &[own, kind] : recorded)
        if (own == generator)
            return nextRecorded(connection, *kind, nullptr, {}, taken);
    // The prefixed kinds take the lowest free number, which the one found
    // stored no longer is.
    return generator(connection);
}

std::optional<QString> NextPaymentNumber(tiz::db::Connection &connection, bool toVendors)
{
    const RecordedKind &kind = toVendors ? kPaymentToVendor : kPayment;
    const tiz::db::BatchStep read = PaymentNumberRead(connection, toVendors);
    tiz::db::Statement answer = connection.prepare(read.sql, tiz::db::Connection::StatementUse::Once);
    if (!answer.isValid() || !answer.exec(read.values))
        return std::nullopt;
    std::optional<QString> found;
    if (answer.next()) {
        // The query's number holds where it counted on from the very number
        // the counter's rule counts on from; otherwise (a counter that is
        // no plain number, a width used up) the search runs as for the
        // other kinds.
        const tiz::Value start = answer.value(1);
        const tiz::Value lowestFree = answer.value(2);
        if (!start.isEmptyOrNull() && !lowestFree.isEmptyOrNull()
            && NextNumber(answer.value(0)) == tiz::numbering::paddedNumber(start.toInteger()))
            found = tiz::numbering::paddedNumber(lowestFree.toInteger());
        while (answer.next()) {
        }
    }
    if (answer.failed())
        return std::nullopt;
    if (found)
        return found;
    return nextRecorded(connection, kind);
}

// The counter's number and the lowest free number from its successor, in
// one query: on a server the window reads it with its other reads. Counted
// on in the query only from a counter that is blank or plain digits (and
// the successor's width of seven); the caller checks the start against the
// counter's rule.
tiz::db::BatchStep PaymentNumberRead(const tiz::db::Connection &connection, bool toVendors)
{
    const RecordedKind &kind = toVendors ? kPaymentToVendor : kPayment;
    const tiz::db::Dialect &dialect = connection.dialect();
    const QString last = QStringLiteral("recorded.last");
    const QString counted
        = QStringLiteral("WITH recorded AS (SELECT %1 AS last FROM LastNum ORDER BY PKey LIMIT 1), "
                         "counted AS (SELECT CASE WHEN %2 IS NULL OR trim(%2) = '' THEN 1 "
                         "WHEN %3 AND length(%2) <= 17 THEN %4 + 1 END AS n FROM recorded) ")
              .arg(QLatin1String(kind.lastNumColumn), last, dialect.isDigitsOnly(last), dialect.digitsAsInteger(last));
    const QString start = QStringLiteral("(SELECT n FROM counted)");
    const QString lowestFree = tiz::numbering::FirstFreePadded::query(
        dialect, QString::fromLatin1(kind.table), QString::fromLatin1(kind.numberColumn), start,
        dialect.zeroPadded(start, 7), QStringLiteral("?"), QStringLiteral("?"));
    return { counted + QStringLiteral("SELECT recorded.last, counted.n, (") + lowestFree
                 + QStringLiteral(") FROM recorded, counted"),
             { tiz::numbering::paddedNumber(9999999), 7 } };
}

std::optional<QString> NextPaymentNumberPast(tiz::db::Connection &connection, bool toVendors, const QString &taken)
{
    return nextRecorded(connection, toVendors ? kPaymentToVendor : kPayment, nullptr, {}, taken);
}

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
