// An "Invoice" export of 5,000 invoices of six lines into the qbXML test peer
// (its 200 items and 300 customers already there, no invoices), against
// building the same 5,000 request texts by hand (rows read, texts built,
// nothing sent). The company database lives in a RAM folder, so the commits
// of the TxnIDs measure this program's work and not the disk. The same
// commits alone are timed too: the floor every export that keeps each TxnID
// pays, whatever it does besides.
#include "db/databasebuilder.h"
#include "exchange/modquickbooks.h"
#include "exchange/records/qbcollections.h"
#include "exchange/qbexport/requests/addrequests.h"
#include "exchange/qbexport/runs/exportrun.h"
#include "exchange/processor/requestprocessor.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"
#include "qbpeer.h"
#include "qbpeerprocessor.h"
#include "support/cputime.h"
#include "support/manualclock.h"
#include "support/scriptedresponder.h"

#include <QDate>
#include <QDir>
#include <QDomDocument>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>

namespace {

using namespace tiz;

// 5,000 invoices of six lines make 30,000 detail rows. fill() picks each invoice's customer and
// each line's item from the 300 and 200 rows by modulo, so all of them are used.
constexpr int kInvoices = 5000;
constexpr int kLinesPerInvoice = 6;
constexpr int kItems = 200;
constexpr int kCustomers = 300;

// The request processor of the peer, timing the CPU the peer spends answering.
class TimedPeerProcessor : public qb::RequestProcessor
{
public:
    // Keeps a reference to the caller's counter, which must outlive the processor; ExportCompany
    // passes its own peerSeconds.
    TimedPeerProcessor(test::QbPeer &peer, double &seconds)
        : m_peer(peer)
        , m_seconds(seconds)
    {
    }
    qb::ProcessorStatus openConnection(const QString &id, const QString &name) override
    {
        return m_peer.openConnection(id, name);
    }
    qb::ProcessorResult<QString> beginSession(const QString &file, int mode) override
    {
        return m_peer.beginSession(file, mode);
    }
    // Only this call is timed. The peer's CPU seconds are added and never reset here, so the owner
    // zeroes the counter before a run and reads it after. The other calls forward untimed.
    qb::ProcessorResult<QString> processRequest(const QString &ticket, const QString &request) override
    {
        const double start = bench::processCpuSeconds();
        qb::ProcessorResult<QString> answer = m_peer.processRequest(ticket, request);
        m_seconds += bench::processCpuSeconds() - start;
        return answer;
    }
    qb::ProcessorStatus endSession(const QString &ticket) override { return m_peer.endSession(ticket); }
    qb::ProcessorStatus closeConnection() override { return m_peer.closeConnection(); }
    qb::ProcessorResult<QString> companyFileName(const QString &ticket) override
    {
        return m_peer.companyFileName(ticket);
    }
    qb::ProcessorResult<QStringList> qbXmlVersionsForSession(const QString &ticket) override
    {
        return m_peer.qbXmlVersionsForSession(ticket);
    }

private:
    test::QbPeerProcessor m_peer;
    double &m_seconds;
};

// The company in a RAM folder and the peer holding its items and customers.
struct ExportCompany
{
    // Builds the database in /dev/shm when it exists, else in the system temporary folder, and
    // fills it. It then empties the peer and exports customers, items and terms into it, so each
    // timed invoice run finds its references already there. All of this runs once, on the first
    // call of company().
    ExportCompany()
        : folder(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/qbexport-bench-XXXXXX")
                                                           : QDir::tempPath() + QStringLiteral("/qbexport-bench-XXXXXX"))
    {
        responder.setDefaultMessageAnswer(ui::vbOK);
        connection.open(db::ConnectionParameters::sqliteFile(folder.filePath(QStringLiteral("bench.db")), true));
        schema::DatabaseBuilder builder(connection);
        // A failed build is only reported; setup goes on regardless.
        if (!builder.build())
            std::fprintf(stderr, "no database: %s\n", qPrintable(builder.lastError()));
        fill();
        peer.company().clear();
        // Every processor the export creates times into peerSeconds. Capturing this holds because
        // the only instance is the function-static one in company().
        qb::setRequestProcessorFactory(
            [this] { return std::make_unique<TimedPeerProcessor>(peer, peerSeconds); });
        modQuickBooks::OpenQbSession();
        // Run before any invoice export so the peer holds every customer, item and term the
        // invoices refer to.
        for (const char *kind : { "Customer", "Item", "PaymentTerms" })
            qb::QbExportRun(connection, QString::fromLatin1(kind), {}).run();
        modQuickBooks::ReleaseQbCollections();
        // Each run finds every item held, as the export of a company already sent does.
        if (peer.company().records(QStringLiteral("ItemServiceRet")).size() != kItems)
            std::fprintf(stderr, "the peer holds %d of the %d items\n",
                int(peer.company().records(QStringLiteral("ItemServiceRet")).size()), kItems);
    }

    void fill()
    {
        connection.beginTransaction();
        connection.execute(QStringLiteral("INSERT INTO PaymentTerms (PaymentTerm, StdDueDays) VALUES ('Net 30', 30)"));
        // The new term's key, read back as the largest one; every invoice refers to it.
        const Value terms = connection.scalar(QStringLiteral("SELECT MAX(PKey) FROM PaymentTerms"));
        for (int c = 1; c <= kCustomers; ++c) {
            // The & in every name has to be escaped in the requests, as escapedText does for the
            // hand-built ones.
            const QString name = QStringLiteral("Customer %1 & Sons").arg(c);
            connection.execute(QStringLiteral("INSERT INTO Customer (CustomerKey, CustomNomer, FullName, CompanyName, "
                                              "BillingAddress1, BillingCity) VALUES (?, ?, ?, ?, ?, ?)"),
                { c, name, name, name + QStringLiteral(" Ltd."), QStringLiteral("%1 Main Street").arg(c),
                    QStringLiteral("Springfield") });
        }
        for (int p = 1; p <= kItems; ++p)
            connection.execute(QStringLiteral("INSERT INTO Product (ProductKey, ProductCode, ProductName, FullName, "
                                              "ProdType, InvDescription, SalesPrice) VALUES (?, ?, ?, ?, 1, ?, ?)"),
                { p, QStringLiteral("Item %1").arg(p), QStringLiteral("Item %1").arg(p), QStringLiteral("Item %1").arg(p),
                    QStringLiteral("Item number %1").arg(p), 2.0 + p % 50 });
        db::Statement invoice = connection.prepare(QStringLiteral(
            "INSERT INTO Invoice (InvKey, InvNomer, Customer, Date, DateRequired, TermPkey, BillAddress1, "
            "BillAddress2, ShipTo1, POrder, Statement, TxnType) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"));
        db::Statement line = connection.prepare(QStringLiteral(
            "INSERT INTO InvoiceDetail (InvNomer, ProductKey, ProductCode, Description, Quantity, UnitPrice) "
            "VALUES (?, ?, ?, ?, ?, ?)"));
        // For i = 7: customer 1 + 7 % 300 = 8, number "10007", the base day plus 7 days, due 30
        // days later, and ShipTo1 "Dock 0". Addr2 is set only when i % 4 == 0, a PO only when i %
        // 3 == 0 and a memo only when i % 5 == 0, so the optional request elements are both
        // present and absent.
        for (int i = 1; i <= kInvoices; ++i) {
            const int customer = 1 + i % kCustomers;
            const QString number = QString::number(10000 + i);
            const QDate date = QDate(2026, 1, 1).addDays(i % 300);
            invoice.exec({ i, number, customer, QDateTime(date, QTime()), QDateTime(date.addDays(30), QTime()), terms,
                QStringLiteral("%1 Main Street").arg(customer), i % 4 ? Value() : Value(QStringLiteral("Suite 2")),
                QStringLiteral("Dock %1").arg(i % 7), i % 3 ? Value() : Value(QStringLiteral("PO-%1").arg(i)),
                i % 5 ? Value() : Value(QStringLiteral("Thank you & welcome")) });
            for (int l = 0; l < kLinesPerInvoice; ++l) {
                const int item = 1 + (i * 7 + l * 13) % kItems;
                line.exec({ number, item, QStringLiteral("Item %1").arg(item),
                    QStringLiteral("Line %1 of <%2>").arg(l + 1).arg(number), 1 + (i + l) % 9,
                    2.0 + item % 50 + (l == 3 ? 0.25 : 0.0) });
            }
        }
        // One transaction for all the rows, so filling does not pay a commit per row.
        connection.commitTransaction();
    }

    // QuickBooks without invoices and the database without their TxnIDs.
    void withoutInvoices()
    {
        // Each InvoiceRet the peer holds from the previous run is taken out of its company, so the
        // next run adds all 5,000 again.
        for (QDomElement invoice : peer.company().records(QStringLiteral("InvoiceRet")))
            invoice.parentNode().removeChild(invoice);
        // This also clears the TxnIDs that BM_TxnIdCommitsAlone leaves behind, so every invoice is
        // unsent again.
        connection.execute(QStringLiteral("UPDATE Invoice SET TxnID = NULL"));
        modQuickBooks::ReleaseQbCollections();
    }

    test::ManualClock clock; // one message set id for the whole run
    test::ScriptedResponder responder;
    test::QbPeer peer;
    // Declared before connection, so at exit the connection is destroyed before the folder and its
    // database file are removed.
    QTemporaryDir folder;
    db::Connection connection;
    // Summed by TimedPeerProcessor; BM_InvoiceExportIntoPeer zeroes it before each timed run.
    double peerSeconds = 0;
};

// One company serves all three benchmarks and is built on the first call, before any timed loop.
// State left by one benchmark, such as the TxnIDs or the peer's records, is seen by the next.
ExportCompany &company()
{
    static ExportCompany instance;
    return instance;
}

QString escapedText(const QString &text)
{
    // toHtmlEscaped replaces &, <, > and ", so "Customer 8 & Sons" becomes "Customer 8 &amp;
    // Sons".
    return text.toHtmlEscaped();
}

// Writes <name>text</name> with the text escaped; an empty text still gives the pair of tags.
void appendElement(QString &xml, QLatin1StringView name, const QString &text)
{
    xml += u'<';
    xml += name;
    xml += u'>';
    xml += escapedText(text);
    xml += QLatin1StringView("</");
    xml += name;
    xml += u'>';
}

QString dayText(const Value &value)
{
    // Keeps only the date part, as yyyy-MM-dd. An empty or null value gives an empty string, so
    // the element is written empty.
    return value.isEmptyOrNull() ? QString() : value.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString numberText(double value)
{
    // Negative zero becomes 0.0 so it prints as "0", not "-0". Up to 15 significant digits are
    // kept, so 41.25 stays "41.25" and 8.0 prints as "8".
    return QString::number(value == 0.0 ? 0.0 : value, 'g', 15);
}

// The add requests of every invoice, built straight from two queries.
// `firstNumber`: the session's request counter at the first invoice (each
// request's requestID and the end of its newMessageSetID).
QStringList handBuiltRequests(db::Connection &connection, const QString &messageSetId, const QString &version,
                              qint64 firstNumber = 0)
{
    struct Line
    {
        QString item;
        QString itemListId;  // the item as QuickBooks knows it, once sent
        QString description;
        double quantity;
        double rate;
    };
    // The lines of each invoice, keyed by its number text and kept in InvDetKey order within each
    // invoice.
    QHash<QString, QList<Line>> lines;
    db::Statement details = connection.prepare(QStringLiteral(
        "SELECT d.InvNomer, d.ProductCode, p.ListID, d.Description, d.Quantity, d.UnitPrice FROM InvoiceDetail d "
        "LEFT JOIN Product p ON p.ProductKey = d.ProductKey ORDER BY d.InvNomer, d.InvDetKey"));
    details.exec({});
    while (details.next())
        lines[details.value(0).toText()].append({ details.value(1).toText().trimmed(), details.value(2).toText(),
            details.value(3).toText().trimmed(), details.value(4).toDouble(), details.value(5).toDouble() });

    QStringList requests;
    requests.reserve(kInvoices);
    db::Statement headers = connection.prepare(QStringLiteral(
        "SELECT i.InvNomer, c.FullName, i.Date, i.DateRequired, i.BillAddress1, i.BillAddress2, i.ShipTo1, "
        "i.POrder, t.PaymentTerm, i.Statement FROM Invoice i LEFT JOIN Customer c ON c.CustomerKey = i.Customer "
        "LEFT JOIN PaymentTerms t ON t.PKey = i.TermPkey ORDER BY i.InvKey"));
    headers.exec({});
    // One number per invoice serves as both requestID and the end of newMessageSetID. With id "S"
    // and firstNumber 12, the first request carries newMessageSetID "S12" and requestID "12", and
    // the next uses 13.
    qint64 number = firstNumber;
    const QString prolog = QStringLiteral("<?xml version=\"1.0\" ?>\n<?qbxml version=\"%1\"?>\n").arg(version);
    while (headers.next()) {
        const QString requestNumber = QString::number(number++);
        QString xml = prolog;
        xml.reserve(2048);
        xml += QStringLiteral("<QBXML><QBXMLMsgsRq onError=\"continueOnError\" newMessageSetID=\"");
        xml += messageSetId + requestNumber;
        xml += QStringLiteral("\"><InvoiceAddRq requestID=\"");
        xml += requestNumber;
        // Child order is fixed here, and canonical() compares children in order, so this order
        // must match the one the export writes.
        xml += QStringLiteral("\"><InvoiceAdd><CustomerRef>");
        appendElement(xml, QLatin1StringView("FullName"), headers.value(1).toText());
        xml += QStringLiteral("</CustomerRef>");
        appendElement(xml, QLatin1StringView("TxnDate"), dayText(headers.value(2)));
        appendElement(xml, QLatin1StringView("RefNumber"), headers.value(0).toText());
        xml += QStringLiteral("<BillAddress>");
        appendElement(xml, QLatin1StringView("Addr1"), headers.value(4).toText());
        // Addr2, PONumber and Memo are left out when empty or null, as fill() leaves them for
        // three invoices in four, two in three and four in five.
        if (!headers.value(5).isEmptyOrNull())
            appendElement(xml, QLatin1StringView("Addr2"), headers.value(5).toText());
        xml += QStringLiteral("</BillAddress><ShipAddress>");
        appendElement(xml, QLatin1StringView("Addr1"), headers.value(6).toText());
        xml += QStringLiteral("</ShipAddress>");
        if (!headers.value(7).isEmptyOrNull())
            appendElement(xml, QLatin1StringView("PONumber"), headers.value(7).toText());
        xml += QStringLiteral("<TermsRef>");
        appendElement(xml, QLatin1StringView("FullName"), headers.value(8).toText());
        xml += QStringLiteral("</TermsRef>");
        appendElement(xml, QLatin1StringView("DueDate"), dayText(headers.value(3)));
        if (!headers.value(9).isEmptyOrNull())
            appendElement(xml, QLatin1StringView("Memo"), headers.value(9).toText());
        // An invoice with no lines gets the empty list and so no InvoiceLineAdd.
        for (const Line &line : lines.value(headers.value(0).toText())) {
            xml += QStringLiteral("<InvoiceLineAdd><ItemRef>");
            // An item that has a ListID is referred to by it; otherwise its trimmed product code
            // is used as FullName.
            if (line.itemListId.isEmpty())
                appendElement(xml, QLatin1StringView("FullName"), line.item);
            else
                appendElement(xml, QLatin1StringView("ListID"), line.itemListId);
            xml += QStringLiteral("</ItemRef>");
            appendElement(xml, QLatin1StringView("Desc"), line.description);
            appendElement(xml, QLatin1StringView("Quantity"), numberText(line.quantity));
            appendElement(xml, QLatin1StringView("Rate"), numberText(line.rate));
            xml += QStringLiteral("</InvoiceLineAdd>");
        }
        xml += QStringLiteral("</InvoiceAdd></InvoiceAddRq></QBXMLMsgsRq></QBXML>");
        requests.append(std::move(xml));
    }
    return requests;
}

// An element as text with its attributes sorted, so two texts of one
// document compare equal however they were written.
QString canonical(const QDomElement &element)
{
    // Attributes become sorted name=value pairs, so <A b="2" a="1">x</A> gives "A[a=1,b=2]=x". An
    // element with child elements lists their forms in document order, so only attribute order is
    // ignored.
    QStringList attributes;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i)
        attributes << map.item(i).nodeName() + u'=' + map.item(i).nodeValue();
    attributes.sort();
    QString text = element.tagName() + u'[' + attributes.join(u',') + u']';
    if (element.firstChildElement().isNull())
        return text + u'=' + element.text();
    text += u'{';
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        text += canonical(child) + u';';
    return text + u'}';
}

QString canonicalText(const QString &request)
{
    QDomDocument document;
    // Only the root element is compared; the prolog, including the qbxml version, lies outside it.
    document.setContent(request);
    return canonical(document.documentElement());
}

QString messageSetId()
{
    // sentMismatch calls this again, so its check holds only while this returns the id the export
    // used.
    return modQuickBooks::NewMessageSetId();
}

// The yardstick's best CPU seconds, for the ratios. CPU time, as the
// machine is shared: the wall clock would mostly measure waiting for a CPU.
double gTextsSeconds = 0;

// Sets gTextsSeconds, the yardstick the other two benchmarks divide by. They run after it in
// registration order; if it is filtered out, the value stays 0 and their ratios are skipped.
void BM_RequestTextsAlone(benchmark::State &state)
{
    ExportCompany &c = company();
    std::vector<double> seconds;
    for (auto _ : state) {
        const double start = bench::processCpuSeconds();
        const QStringList texts = handBuiltRequests(c.connection, messageSetId(), QStringLiteral("2.0"));
        seconds.push_back(bench::processCpuSeconds() - start);
        benchmark::DoNotOptimize(texts);
    }
    // Keeps the best of the five iterations, in CPU seconds.
    gTextsSeconds = *std::min_element(seconds.begin(), seconds.end());
    state.counters["cpu_ms"] = gTextsSeconds * 1000;
    state.counters["invoices"] = kInvoices;
}
BENCHMARK(BM_RequestTextsAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor under any export that keeps every TxnID: the same 5,000
// single-row updates, each committed on its own, through one prepared
// statement and nothing else.
double gCommitsSeconds = 0;

// Clears the TxnIDs outside the measured span, then times preparing one statement and 5,000
// updates; key 7 stores "7-1700000000".
void BM_TxnIdCommitsAlone(benchmark::State &state)
{
    ExportCompany &c = company();
    std::vector<double> seconds;
    for (auto _ : state) {
        state.PauseTiming();
        c.connection.execute(QStringLiteral("UPDATE Invoice SET TxnID = NULL"));
        state.ResumeTiming();
        const double start = bench::processCpuSeconds();
        db::Statement store = c.connection.prepare(QStringLiteral("UPDATE Invoice SET TxnID = ? WHERE InvKey = ?"));
        for (int key = 1; key <= kInvoices; ++key)
            if (!store.exec({ QStringLiteral("%1-1700000000").arg(key), key }))
                state.SkipWithError("an update failed");
        seconds.push_back(bench::processCpuSeconds() - start);
    }
    gCommitsSeconds = *std::min_element(seconds.begin(), seconds.end());
    state.counters["cpu_ms"] = gCommitsSeconds * 1000;
    if (gTextsSeconds > 0)
        state.counters["ratio_to_texts"] = gCommitsSeconds / gTextsSeconds;
}
BENCHMARK(BM_TxnIdCommitsAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

// What differs between the invoice requests an export sent and the
// hand-built ones; empty when they agree. The session's request counter
// goes on from the requests sent before, so the yardstick numbers from the
// first one sent.
QString sentMismatch(db::Connection &connection, const QStringList &sent)
{
    // Reads the first sent requestID. With nothing sent, sent.value(0) is empty, numbering starts
    // at 0 and the size check reports "0 sent, 5000 built".
    static const QRegularExpression requestId(QStringLiteral("requestID=\"([0-9]+)\""));
    const QRegularExpressionMatch first = requestId.match(sent.value(0));
    const QStringList built = handBuiltRequests(connection, messageSetId(), QStringLiteral("2.0"),
                                                first.hasMatch() ? first.captured(1).toLongLong() : 0);
    if (sent.size() != built.size())
        return QStringLiteral("%1 sent, %2 built").arg(sent.size()).arg(built.size());
    for (qsizetype i = 0; i < sent.size(); ++i)
        if (canonicalText(sent[i]) != canonicalText(built[i])) {
            std::fprintf(stderr, "request %d differs:\n%s\n%s\n", int(i), qPrintable(sent[i]), qPrintable(built[i]));
            return QStringLiteral("a request differs from the hand-built one");
        }
    return {};
}

// Each iteration resets the peer and the database outside timing and times one whole Invoice
// export, measuring the peer's CPU share apart. On its first pass it checks the sent requests
// against handBuiltRequests.
void BM_InvoiceExportIntoPeer(benchmark::State &state)
{
    ExportCompany &c = company();
    std::vector<double> seconds;
    std::vector<double> peerSeconds;
    bool checked = false;
    for (auto _ : state) {
        state.PauseTiming();
        c.withoutInvoices();
        // The peer's log already holds the constructor's exports and earlier iterations; only
        // entries from here on belong to this run.
        const qsizetype sentBefore = c.peer.requests().size();
        c.peerSeconds = 0;
        state.ResumeTiming();
        const double start = bench::processCpuSeconds();
        const qb::ExportOutcome outcome = qb::QbExportRun(c.connection, QStringLiteral("Invoice"), {}).run();
        seconds.push_back(bench::processCpuSeconds() - start);
        peerSeconds.push_back(c.peerSeconds);
        state.PauseTiming();
        // Every invoice must be added; otherwise the timing describes a different run and the
        // benchmark stops.
        if (outcome.added != kInvoices) {
            state.SkipWithError(qPrintable(QStringLiteral("added %1 invoices").arg(outcome.added)));
            break;
        }
        if (!checked) {
            // The run sent exactly the texts the yardstick builds.
            checked = true;
            QStringList sent;
            // Only the InvoiceAddRq texts are kept; the run's other requests are not compared.
            for (qsizetype i = sentBefore; i < c.peer.requests().size(); ++i)
                if (c.peer.requests()[i].text.contains(QStringLiteral("<InvoiceAddRq")))
                    sent << c.peer.requests()[i].text;
            const QString mismatch = sentMismatch(c.connection, sent);
            if (!mismatch.isEmpty()) {
                state.SkipWithError(qPrintable(mismatch));
                break;
            }
        }
        state.ResumeTiming();
    }
    if (seconds.empty())
        return;
    // The best run, and the peer's part of that run.
    const std::size_t best = std::size_t(std::min_element(seconds.begin(), seconds.end()) - seconds.begin());
    state.counters["cpu_ms"] = seconds[best] * 1000;
    state.counters["peer_share"] = peerSeconds[best] / seconds[best];
    if (gTextsSeconds > 0) {
        state.counters["ratio_to_texts"] = seconds[best] / gTextsSeconds;
        state.counters["ours_to_texts"] = (seconds[best] - peerSeconds[best]) / gTextsSeconds;
        if (gCommitsSeconds > 0) // what is left of ours once the commits are paid
            state.counters["ours_less_commits_to_texts"]
                = (seconds[best] - peerSeconds[best] - gCommitsSeconds) / gTextsSeconds;
    }
    state.counters["invoices"] = kInvoices;
}
BENCHMARK(BM_InvoiceExportIntoPeer)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
