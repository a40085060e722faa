#include "exchange/qbimport/pieces/querypieces.h"

#include "exchange/processor/linklost.h"
#include "exchange/qbdate.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"

#include <QRegularExpression>
#include <QVersionNumber>
#include <algorithm>

namespace qb {

namespace querypieces_detail {

    int gPieceSize = QueryPieces::kPieceSize;

    // The kinds qbXML lets an iterator walk (the short lists come whole).
    bool hasIterator(modQuickBooks::QbQueryKind kind)
    {
        return kind == 0 || kind == 2 || kind == 4 || kind == 8 || kind == 20 || kind == 22;
    }

    bool isTransaction(modQuickBooks::QbQueryKind kind)
    {
        return kind == 8 || kind == 20 || kind == 22;
    }

    // The records of the kind the last answer held: its headers for transactions.
    template<typename Record> int countOf(const std::shared_ptr<Collection<Record>> &collection)
    {
        return collection ? collection->count() : 0;
    }

    const std::shared_ptr<Collection<cInvoice>> *headersOf(modQuickBooks::QbQueryKind kind)
    {
        switch (kind) {
        case 8:
            return &modQuickBooks::QbInvoices;
        case 20:
            return &modQuickBooks::QbBills;
        case 22:
            return &modQuickBooks::QbPurchaseOrders;
        default:
            return nullptr;
        }
    }

    // An attribute of the start tag of the answer's response element; "" when absent.
    QString responseAttribute(const QString &answer, const QString &element, const QString &attribute)
    {
        const qsizetype start = answer.indexOf(u'<' + element);
        if (start < 0)
            return {};
        const qsizetype end = answer.indexOf(u'>', start);
        const QString tag = answer.mid(start, end < 0 ? -1 : end - start);
        const QRegularExpression pattern(
            QStringLiteral("\\s%1\\s*=\\s*\"([^\"]*)\"").arg(QRegularExpression::escape(attribute)));
        return pattern.match(tag).captured(1);
    }

    // The records of the response element, without its attributes (which
    // name the request and count what is left), to tell one piece from the next.
    size_t recordsHash(const QString &answer, const QString &element)
    {
        const qsizetype start = answer.indexOf(u'<' + element);
        const qsizetype open = start < 0 ? -1 : answer.indexOf(u'>', start);
        const qsizetype close = answer.indexOf(QStringLiteral("</") + element, open);
        if (open < 0 || close < 0)
            return 0;
        return qHash(QStringView(answer).mid(open + 1, close - open - 1));
    }

    constexpr auto kLostIterator = "3391";

    const QDate kEarliest(1900, 1, 1);
    const QDate kLatest(2199, 12, 31);

} // namespace querypieces_detail

void QueryPieces::setPieceSize(int records)
{
    querypieces_detail::gPieceSize = records > 0 ? records : kPieceSize;
}

int QueryPieces::pieceSize()
{
    return querypieces_detail::gPieceSize;
}

QueryPieces::QueryPieces(modQuickBooks::QbQueryKind kind, QString fromDate, QString toDate, Failures failures)
    : m_kind(kind)
    , m_from(std::move(fromDate))
    , m_to(std::move(toDate))
    , m_failures(failures)
    , m_sizer(kind, modQuickBooks::gQbRequestProcessor ? modQuickBooks::gQbRequestProcessor->answerSizeLimit() : 0)
{
}

bool QueryPieces::fail(const QString &why)
{
    m_failure = why;
    m_done = true;
    return false;
}

bool QueryPieces::start()
{
    using namespace querypieces_detail;
    m_started = true;
    if (modQuickBooks::QueryResponseElement(m_kind).isEmpty())
        return fail(QStringLiteral("There is no QuickBooks query of kind %1.").arg(m_kind));
    const ProcessorResult<QString> version
        = modQuickBooks::HostQbXmlVersion(modQuickBooks::gQbRequestProcessor.get(), modQuickBooks::gQbTicket);
    if (!version.ok()) {
        if (m_failures == Failures::Shown)
            tiz::ui::msgBox(version.error->description, tiz::ui::vbOKOnly);
        return fail(version.error->description);
    }
    m_version = version.value;
    if (hasIterator(m_kind) && QVersionNumber::fromString(m_version) >= QVersionNumber(5, 0)) {
        m_way = Way::Iterator;
    } else if (isTransaction(m_kind)) {
        m_way = Way::Ranges;
        std::optional<QDate> from = QbDate::read(m_from);
        std::optional<QDate> to = QbDate::read(m_to);
        if (from && !to)
            to = tiz::ui::clock().now().date();
        if (to && !from)
            from = kEarliest;
        const bool open = !from;
        const Range whole { (from ? *from : kEarliest).toJulianDay(), (to ? *to : kLatest).toJulianDay(), open };
        if (whole.first <= whole.last)
            m_ranges.append(whole);
    }
    return true;
}

QueryPieces::Step QueryPieces::next()
{
    if (!m_started && !start())
        return Step::Failed;
    if (m_done)
        return m_failure.isEmpty() ? Step::Done : Step::Failed;
    switch (m_way) {
    case Way::Whole:
        return nextWhole();
    case Way::Iterator:
        return nextByIterator();
    case Way::Ranges:
        break;
    }
    return nextByRange();
}

QueryPieces::Step QueryPieces::nextWhole()
{
    m_done = true;
    return ask(m_from, m_to, {}) ? Step::Read : Step::Failed;
}

qint64 QueryPieces::recordsLeft(qint64 read) const
{
    if (m_done)
        return 0;
    if (m_way == Way::Iterator)
        return m_left;
    if (m_way != Way::Ranges || m_firstSeen == 0)
        return 0;
    // By the days still to ask, at the rate of the days asked: counted only
    // from the earliest record seen up to today (or the latest seen), as an
    // open range's two centuries hold records in a few years at most.
    const qint64 last = std::max(tiz::ui::clock().now().date().toJulianDay(), m_lastSeen);
    const auto days = [&](const QList<Range> &ranges) {
        qint64 total = 0;
        for (const Range &range : ranges)
            total += std::max<qint64>(0, std::min(range.last, last) - std::max(range.first, m_firstSeen) + 1);
        return total;
    };
    const qint64 asked = days(m_rangesRead);
    return asked > 0 ? read * days(m_ranges) / asked : 0;
}

QueryPieces::Step QueryPieces::nextByIterator()
{
    using namespace querypieces_detail;
    const bool continuing = !m_iteratorId.isEmpty();
    const qint64 leftBefore = m_left;
    const modQuickBooks::QueryPiece piece { continuing ? QStringLiteral("Continue") : QStringLiteral("Start"),
        m_iteratorId, m_sizer.records() };
    if (!ask(m_from, m_to, piece))
        return Step::Failed;
    const QString element = modQuickBooks::QueryResponseElement(m_kind);
    m_left = responseAttribute(m_answer, element, QStringLiteral("iteratorRemainingCount")).toLongLong();
    m_iteratorId = responseAttribute(m_answer, element, QStringLiteral("iteratorID"));
    const size_t hashBefore = m_lastPieceHash;
    m_lastPieceHash = recordsHash(m_answer, element);
    if (continuing && records() > 0 && m_lastPieceHash == hashBefore) {
        stopUnread(QStringLiteral("QuickBooks' iterator stopped advancing: it gave the same records again, with %1 "
                                  "still to come after %2 read. The import stopped; those %1 records were not read.")
                       .arg(m_left)
                       .arg(m_recordsRead));
        return Step::Failed;
    }
    m_recordsRead += records();
    // Nothing left, or nothing to go on with: the walk is over.
    m_done = m_left <= 0 || m_iteratorId.isEmpty();
    if (!m_done && continuing && m_left >= leftBefore)
        stopUnread(QStringLiteral("QuickBooks' iterator stopped advancing: its count of the records still to come "
                                  "did not fall (%1 after %2 read). The import stopped; those %1 records were not read.")
                       .arg(m_left)
                       .arg(m_recordsRead));
    return Step::Read; // this piece's records are new: they are kept
}

bool QueryPieces::stopUnread(const QString &why)
{
    m_unread = why;
    return fail(why);
}

QueryPieces::Step QueryPieces::nextByRange()
{
    using namespace querypieces_detail;
    while (!m_ranges.isEmpty()) {
        const Range range = m_ranges.takeLast();
        // A single day is read whole: there is no finer range to ask.
        const bool oneDay = !range.open && range.first == range.last;
        QString from = range.open ? m_from : QDate::fromJulianDay(range.first).toString(Qt::ISODate);
        QString to = range.open ? m_to : QDate::fromJulianDay(range.last).toString(Qt::ISODate);
        const int most = m_sizer.records();
        if (!ask(from, to, { {}, {}, oneDay ? 0 : most + 1 }))
            return Step::Failed;
        noteDatesSeen();
        if (!oneDay && records() > most) {
            const qint64 middle = cut(range);
            m_ranges.append({ middle + 1, range.last, false });
            m_ranges.append({ range.first, middle, false });
            continue;
        }
        m_rangesRead.append(range);
        m_recordsRead += records();
        m_done = m_ranges.isEmpty();
        return Step::Read;
    }
    m_done = true;
    return Step::Done;
}

void QueryPieces::noteDatesSeen()
{
    if (const auto *headers = querypieces_detail::headersOf(m_kind); headers && *headers)
        for (const auto &header : **headers)
            if (const std::optional<QDate> day = QbDate::read((*header)[cInvoice::TxnDate])) {
                const qint64 julian = day->toJulianDay();
                m_firstSeen = m_firstSeen == 0 ? julian : std::min(m_firstSeen, julian);
                m_lastSeen = std::max(m_lastSeen, julian);
            }
}

qint64 QueryPieces::cut(const Range &range) const
{
    QList<qint64> days;
    if (const auto *headers = querypieces_detail::headersOf(m_kind); headers && *headers)
        for (const auto &header : **headers)
            if (const std::optional<QDate> day = QbDate::read((*header)[cInvoice::TxnDate]))
                if (day->toJulianDay() >= range.first && day->toJulianDay() < range.last)
                    days.append(day->toJulianDay());
    if (days.isEmpty())
        return range.first + (range.last - range.first) / 2;
    std::sort(days.begin(), days.end());
    return days[days.size() / 2];
}

int QueryPieces::records() const
{
    using namespace querypieces_detail;
    switch (m_kind) {
    case 0:
        return countOf(modQuickBooks::QbCustomers);
    case 2:
        return countOf(modQuickBooks::QbVendors);
    case 4:
        return countOf(modQuickBooks::QbItems);
    default:
        break;
    }
    const auto *headers = headersOf(m_kind);
    return headers ? countOf(*headers) : 0;
}

bool QueryPieces::ask(QString from, QString to, const modQuickBooks::QueryPiece &piece)
{
    using namespace querypieces_detail;
    const QString request = modQuickBooks::QueryRequestText(m_kind, from, to, m_version, piece);
    m_answer.clear();
    try {
        if (m_failures == Failures::Shown) {
            if (!modQuickBooks::ProcessQbRequest(request, m_answer))
                return fail(QStringLiteral("The request could not be sent."));
        } else {
            if (!modQuickBooks::gQbRequestProcessor)
                return fail(QStringLiteral("There is no session with QuickBooks."));
            const ProcessorResult<QString> answer
                = modQuickBooks::gQbRequestProcessor->processRequest(modQuickBooks::gQbTicket, request);
            if (!answer.ok()) {
                LinkLost::throwIfEndsSession(*answer.error);
                return fail(answer.error->description);
            }
            m_answer = answer.value;
        }
    } catch (LinkLost &lost) {
        if (lost.error().hresult == kErrorAnswerTooLarge && piece.maxReturned > 1) {
            m_sizer.refused(piece.maxReturned, lost.error().refusedBytes);
            lost.note(QStringLiteral("The import now asks QuickBooks for fewer records at a time: import again to "
                                     "read the rest."));
        }
        throw;
    }
    const QString element = modQuickBooks::QueryResponseElement(m_kind);
    if (piece.iterator == u"Continue"
        && responseAttribute(m_answer, element, QStringLiteral("statusCode")) == QLatin1String(kLostIterator)) {
        const QString said = responseAttribute(m_answer, element, QStringLiteral("statusMessage"));
        QString status = QString::fromLatin1(kLostIterator);
        if (!said.isEmpty())
            status += QStringLiteral(": ") + said;
        return stopUnread(QStringLiteral("QuickBooks no longer knows the iterator of the query (%1). The import "
                                         "stopped after %2 records; the %3 still to come were not read: import again "
                                         "to read them.")
                              .arg(status)
                              .arg(m_recordsRead)
                              .arg(m_left));
    }
    const ReadOutcome outcome = m_reader.read(m_answer, m_kind);
    if (outcome.ok()) {
        m_sizer.seen(m_answer, records());
        return true;
    }
    if (m_failures == Failures::Shown)
        modQuickBooks::ShowReadOutcome(outcome);
    return fail(outcome.message);
}

} // namespace qb
