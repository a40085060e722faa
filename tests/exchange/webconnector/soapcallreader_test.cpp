/*
 * Tests the reader of incoming SOAP calls, the raw markup scanner it relies on, and the login
 * throttle's delay schedule, each against a table of inputs and expected results. SoapCall::parse
 * either returns the operation with its parameters or returns nothing and fills a problem text
 * that names the limit passed. SoapCall::parseBeginning reads only the start of a call and keeps
 * the parameters that close within it. The builders below wrap generated markup in kOpen and
 * kClose, so each case changes one dimension measured against the default SoapLimits.
 */
#include "exchange/webconnector/guards/loginthrottle.h"
#include "exchange/webconnector/guards/markupscan.h"
#include "exchange/webconnector/guards/servicelimits.h"
#include "exchange/webconnector/soapmessage.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace soapcallreader_test {

using qb::webconnector::LoginThrottle;
using qb::webconnector::MarkupScan;
using qb::webconnector::SoapCall;
using qb::webconnector::SoapLimits;

// kOpen opens three elements (Envelope, Body and the operation), so content placed after it starts
// at depth 4 and adds to a count that already holds 3 elements; the cases subtract 3 for this
// reason.
const QByteArray kOpen = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                         "<serverVersion xmlns=\"http://developer.intuit.com/\">";
const QByteArray kClose = "</serverVersion></s:Body></s:Envelope>";

// Reserving first keeps the multi-megabyte inputs from reallocating as they grow: two million
// "<a/>" pieces make 8,000,000 bytes. A count of zero gives an empty array.
QByteArray repeated(const QByteArray &piece, int times)
{
    QByteArray bytes;
    bytes.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        bytes += piece;
    return bytes;
}

// An envelope whose operation holds `levels` nested elements (so the
// deepest lies at depth 3 + levels).
QByteArray nested(int levels)
{
    return kOpen + repeated("<a>", levels) + repeated("</a>", levels) + kClose;
}

// Each attribute gets a distinct name (n0, n1, …) and an empty value, so a count of 2 gives <a
// n0="" n1=""/> and no case is refused for duplicate names.
QByteArray attributes(int count)
{
    QByteArray tag = "<a";
    for (int i = 0; i < count; ++i)
        tag += " n" + QByteArray::number(i) + "=\"\"";
    return kOpen + tag + "/>" + kClose;
}

// Self-closing elements add count elements at depth 4, so elements(n) holds n + 3 elements in all.
QByteArray elements(int count)
{
    return kOpen + repeated("<a/>", count) + kClose;
}

// An envelope whose operation holds one piece of markup of `bytes` bytes,
// made of `open`, filler and `close`.
QByteArray markup(const QByteArray &open, qsizetype bytes, const QByteArray &close)
{
    // The filler is sized so that open, filler and close together are exactly `bytes` long. For a
    // comment ("<!--" is 4 bytes, "-->" is 3) at 16384 bytes, the filler is 16377 bytes.
    return kOpen + open + QByteArray(bytes - open.size() - close.size(), 'x') + close + kClose;
}

TEST(SoapCallReader, LimitsHoldAtTheirBoundsAndStopHostileEnvelopesAtOnce)
{
    // The bounds are taken from the limits' own fields, so the at-limit and one-past cases follow
    // any change to them. The refusal texts below expect the numbers 64, 1024 and 16384.
    const SoapLimits limits;
    struct Case
    {
        const char *name;
        QByteArray envelope;
        const char *refusal; // part of the problem; nullptr when accepted
    };
    // Most limits appear three times: exactly at the bound, one past it, and far past it. The last
    // of these checks that refusal happens at the first crossing. The never-closed 16 MiB comment
    // must be refused for its length, not as malformed. A document type is refused even when it
    // declares the entity it uses, while an undeclared entity counts as "not XML".
    const QList<Case> cases {
        { "depth at the limit", nested(limits.maxDepth - 3), nullptr },
        { "one level deeper", nested(limits.maxDepth - 2), "deeper than 64" },
        { "200,000 nested elements", nested(200000), "deeper than 64" },
        { "attributes at the limit", attributes(limits.maxAttributesPerElement), nullptr },
        { "one attribute more", attributes(limits.maxAttributesPerElement + 1), "more than 64 attributes" },
        { "200,000 attributes on one element", attributes(200000), "more than 64 attributes" },
        { "elements at the limit", elements(limits.maxElements - 3), nullptr },
        { "one element more", elements(limits.maxElements - 2), "more than 1024 elements" },
        { "two million empty elements", elements(2000000), "more than 1024 elements" },
        { "a comment at the markup limit", markup("<!--", limits.maxMarkupBytes, "-->"), nullptr },
        { "a comment one byte longer", markup("<!--", limits.maxMarkupBytes + 1, "-->"), "longer than 16384 bytes" },
        { "a CDATA section over the limit", markup("<![CDATA[", limits.maxMarkupBytes + 1, "]]>"),
            "longer than 16384 bytes" },
        { "a processing instruction over the limit", markup("<?pi ", limits.maxMarkupBytes + 1, "?>"),
            "longer than 16384 bytes" },
        { "an attribute value over the limit", markup("<a b=\"", limits.maxMarkupBytes + 1, "\"/>"),
            "longer than 16384 bytes" },
        { "an element name over the limit", markup("<a", limits.maxMarkupBytes + 1, "/>"), "longer than 16384 bytes" },
        { "a comment of 16 MiB never closed", kOpen + "<!--" + QByteArray(16 * 1024 * 1024, '-'),
            "longer than 16384 bytes" },
        { "a document type", "<!DOCTYPE x [<!ENTITY a \"aaaa\">]>" + kOpen + "&a;" + kClose, "document type" },
        { "an undeclared entity", kOpen + "<ticket>&a;</ticket>" + kClose, "not XML" },
        { "not XML", kOpen, "not XML" },
        { "no envelope", "<Envelope><Body><serverVersion/></Body></Envelope>", "not a SOAP 1.1 envelope" },
        { "no operation",
            "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body/></s:Envelope>",
            "names no operation" },
    };
    // The refusal names the limit passed: the reader stopped there (its
    // speed on long texts is the benchmarks' business, not a test's).
    for (const Case &item : cases) {
        QString problem;
        // The problem text is matched only as a substring, so a refusal passes if it contains the
        // expected phrase anywhere.
        const std::optional<SoapCall> call = SoapCall::parse(item.envelope, &problem);
        if (item.refusal) {
            EXPECT_FALSE(call.has_value()) << item.name;
            EXPECT_TRUE(problem.contains(QLatin1String(item.refusal))) << item.name << ": " << problem.toStdString();
        } else {
            // An accepted envelope must still yield the operation kOpen names, and not just any
            // result.
            ASSERT_TRUE(call.has_value()) << item.name << ": " << problem.toStdString();
            EXPECT_EQ(call->operation, QStringLiteral("serverVersion")) << item.name;
        }
    }
}

// Only the operation's four child elements become parameters. Whitespace between them and the
// comment are dropped. Entities are decoded once, and CDATA is kept verbatim, so &amp; stays as
// is. The text of a nested element (<i>more</i>) is kept without its tags.
TEST(SoapCallReader, ParametersAreTheTextTheyHold)
{
    const QByteArray envelope
        = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
          "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Header/><soap:Body>"
          "<receiveResponseXML xmlns=\"http://developer.intuit.com/\">\n  "
          "<ticket>abc</ticket>\n  <response>&lt;QBXML&gt;&lt;a x=\"1\"/&gt;&lt;/QBXML&gt;</response>"
          "<hresult />  <message><![CDATA[<b>&amp;</b>]]> and <i>more</i></message>"
          "<!-- a comment -->"
          "</receiveResponseXML></soap:Body></soap:Envelope>";
    QString problem;
    const std::optional<SoapCall> call = SoapCall::parse(envelope, &problem);
    ASSERT_TRUE(call.has_value()) << problem.toStdString();
    EXPECT_EQ(call->operation, QStringLiteral("receiveResponseXML"));
    EXPECT_EQ(call->parameters.size(), 4);
    EXPECT_EQ(call->parameter("ticket"), QStringLiteral("abc"));
    EXPECT_EQ(call->parameter("response"), QStringLiteral("<QBXML><a x=\"1\"/></QBXML>"));
    // The empty self-closing element gives a null QString, not a missing parameter, which is why
    // it still counts toward the 4.
    EXPECT_EQ(call->parameter("hresult"), QString());
    EXPECT_EQ(call->parameter("message"), QStringLiteral("<b>&amp;</b> and more"));
}

TEST(SoapCallReader, AnAnswerAsLargeAsTheServiceTakesIsReadWhole)
{
    // QuickBooks' answer arrives escaped; a body at the service's limit is
    // read in time that grows with its length only (a few seconds at most:
    // Qt's reader takes long texts slowly, hence the service's worker).
    const qb::webconnector::ServiceLimits limits;
    const QByteArray record = "&lt;CustomerRet&gt;&lt;ListID&gt;80000001-1234567890&lt;/ListID&gt;"
                              "&lt;Name&gt;A &amp;amp; B Ltd&lt;/Name&gt;&lt;/CustomerRet&gt;";
    // 1024 bytes are left for the envelope around the answer. The record count is rounded down,
    // which keeps the envelope within bodyLimit, as the next assertion checks.
    const QByteArray answer = repeated(record, int((limits.bodyLimit - 1024) / record.size()));
    const QByteArray envelope = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                                "<receiveResponseXML xmlns=\"http://developer.intuit.com/\"><response>"
        + answer + "</response></receiveResponseXML></s:Body></s:Envelope>";
    ASSERT_LE(envelope.size(), limits.bodyLimit);
    QElapsedTimer timer;
    timer.start();
    QString problem;
    const std::optional<SoapCall> call = SoapCall::parse(envelope, &problem);
    ASSERT_TRUE(call.has_value()) << problem.toStdString();
    // Thirty seconds is only a generous ceiling. Reading the envelope whole is what this test
    // checks.
    EXPECT_LT(timer.elapsed(), 30000);
    // Each record decodes to 89 characters: 13 for <CustomerRet>, 8 + 19 + 9 for the ListID
    // element, 6 + 13 + 7 for the Name element ("&amp;amp;" decodes once to "&amp;"), and 14 for
    // the closing tag.
    EXPECT_EQ(call->parameter("response").size(), qsizetype(answer.size() / record.size()) * 89);
    EXPECT_TRUE(call->parameter("response").startsWith(u"<CustomerRet><ListID>80000001-1234567890</ListID><Name>A &amp; B Ltd"));
}

// The beginning of a call refused for its size tells whose it was: the
// parameters that close within it, nothing of one cut off, and the same
// limits as a whole envelope.
TEST(SoapCallReader, TheBeginningOfACallHoldsTheParametersClosedWithinIt)
{
    // `open` ends just after </ticket>. "Cut within the ticket" drops its last 8 bytes, leaving
    // "abc<". Cutting at byte 80 stops right after "<receive", because the Envelope start tag
    // takes 64 bytes and <s:Body> takes 8, so no operation name is complete.
    const QByteArray open = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                            "<receiveResponseXML xmlns=\"http://developer.intuit.com/\"><ticket>abc</ticket>";
    struct Case
    {
        const char *name;
        QByteArray beginning;
        bool read;
        QStringList parameters;
    };
    const QList<Case> cases {
        { "cut within the response", open + "<response>&lt;QBXML", true, { "ticket" } },
        { "cut within the ticket", open.left(open.size() - 8), true, {} },
        { "cut within a tag", open + "<resp", true, { "ticket" } },
        { "cut before the operation", open.left(80), false, {} },
        { "a document type", "<!DOCTYPE s [<!ENTITY e \"x\">]>" + open, false, {} },
        { "too deep", open + repeated("<a>", SoapLimits().maxDepth), false, {} },
        { "not XML", QByteArray(4096, 'x'), false, {} },
    };
    for (const Case &item : cases) {
        const std::optional<SoapCall> call = SoapCall::parseBeginning(item.beginning);
        ASSERT_EQ(call.has_value(), item.read) << item.name;
        if (!call)
            continue;
        EXPECT_EQ(call->operation, QStringLiteral("receiveResponseXML")) << item.name;
        // keys() must equal the expected list exactly, so a parameter cut off anywhere inside it
        // must not appear at all.
        EXPECT_EQ(call->parameters.keys(), item.parameters) << item.name;
        if (item.parameters.contains(QStringLiteral("ticket"))) {
            EXPECT_EQ(call->parameter("ticket"), QStringLiteral("abc")) << item.name;
        }
    }
    // A whole envelope is read as parse reads it.
    EXPECT_EQ(SoapCall::parseBeginning(kOpen + kClose)->operation, QStringLiteral("serverVersion"));
}

// Attributes are counted per tag and the largest count is taken, not the sum: the outer x=1 and
// the inner three give 3. Quoted values may hold = and > without ending the tag or adding
// attributes. Declarations, comments and CDATA count none. An unterminated tag counts what it has
// so far.
TEST(MarkupScan, CountsTheAttributesOfTheFullestTagOnly)
{
    const QList<std::pair<QByteArray, qsizetype>> cases {
        { "", 0 },
        { "plain = text", 0 },
        { "<a b=\"1\" c='2'><d e=\"3\"/></a>", 2 },
        { "<a b=\"x=y>z\" c='q\"=r'/>", 2 },
        { "<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>", 0 },
        { "<a><!-- x=1 y=2 z=3 --><![CDATA[ p=1 q=2 r=3 ]]></a>", 0 },
        { "<a x=\"1\"><b y=\"1\" z=\"2\" w=\"3\"/></a>", 3 },
        { "<a b=\"unterminated", 1 },
        { "<a b=\"1\" c=\"2\"", 2 },
        { "<!-- never closed x=1", 0 },
    };
    for (const auto &[xml, count] : cases)
        EXPECT_EQ(MarkupScan::mostAttributesInOneTag(xml), count) << xml.toStdString();
}

// Only markup is measured, never the text between tags: "<a>" + 1000 bytes + "</a>" gives 4, from
// </a>. A quoted > does not end the tag, so <a b="x>y"/> measures its full 12 bytes. A
// never-closed comment runs to the end: "<!-- never closed" is 17 bytes.
TEST(MarkupScan, MeasuresTheLongestPieceOfMarkupNotTheText)
{
    const QList<std::pair<QByteArray, qsizetype>> cases {
        { "", 0 },
        { "a long text without markup", 0 },
        { "<a>" + QByteArray(1000, 't') + "</a>", 4 },
        { "<a b=\"x>y\"/>", 12 },
        { "<!-- c -->", 10 },
        { "<![CDATA[ ]]>", 13 },
        { "<?pi x?>", 8 },
        { "<a><!-- never closed", 17 },
    };
    for (const auto &[xml, longest] : cases)
        EXPECT_EQ(MarkupScan::measure(xml).longestMarkup, longest) << xml.toStdString();
}

// The delay is 1000 ms doubled for each failure after the first (6 failures give 32000), capped at
// 60000 from the 7th onward, where 64000 would follow. No failures means no delay.
TEST(LoginThrottle, DelaysDoubleFromOneSecondToAMinute)
{
    const LoginThrottle throttle;
    const QList<std::pair<int, int>> cases { { 0, 0 }, { 1, 1000 }, { 2, 2000 }, { 3, 4000 }, { 6, 32000 },
        { 7, 60000 }, { 8, 60000 }, { 100, 60000 } };
    for (const auto &[failures, delay] : cases)
        EXPECT_EQ(throttle.delayAfter(failures), delay) << failures;
}

} // namespace soapcallreader_test
