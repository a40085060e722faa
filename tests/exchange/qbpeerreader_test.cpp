// The peer reads requests with a reader of its own; what it makes of a text
// must be what QDomDocument::setContent makes of it, refusals included.
#include "qbpeerreader.h"

#include <gtest/gtest.h>

namespace {

// One text to read and the label printed when the two readers disagree on it.
struct ReadCase
{
    const char *what;
    QString text;
};

// Reference result: whether setContent reads the text, and the document serialized with indent -1
// so no indentation is added; an empty string when not read.
QString viaSetContent(const QString &text, bool &read)
{
    QDomDocument document;
    read = bool(document.setContent(text));
    return read ? document.toString(-1) : QString();
}

// The list does not say which texts are refused: setContent decides for each, and the peer reader
// must agree on reading and, when both read, on the serialized document.
TEST(QbPeerReaderTest, ReadsEveryTextAsSetContentDoes)
{
    // Covers a CRLF after the declaration, the five predefined entities, empty elements in both
    // forms, a newline and tab inside text, and a trailing newline.
    const QString invoice = QStringLiteral(
        "<?xml version=\"1.0\"?>\r\n<?qbxml version=\"2.0\"?><QBXML><QBXMLMsgsRq onError=\"continueOnError\" "
        "newMessageSetID=\"X20260115T1000000\"><InvoiceAddRq requestID=\"0\"><InvoiceAdd><CustomerRef>"
        "<FullName>Customer 2 &amp; Sons</FullName></CustomerRef><Memo>&lt;a&gt; &quot;b&quot; &apos;c&apos; "
        "d&gt;e</Memo><Empty/><Blank></Blank><Desc>Line 1 of &lt;10001&gt;\nnext\ttab</Desc>"
        "</InvoiceAdd></InvoiceAddRq></QBXMLMsgsRq></QBXML>\n");
    // The lone high surrogate is appended as a QChar because a string literal cannot hold it; the
    // emoji literal becomes a surrogate pair.
    const ReadCase cases[] = {
        { "an invoice request", invoice },
        { "declaration with a blank", QStringLiteral("<?xml version=\"1.0\" ?>\n<A b='1' c = \"x&amp;y\">t</A>") },
        { "no declaration", QStringLiteral("<A><B/><C>1</C></A>") },
        { "text beyond Latin-1", QStringLiteral("<A>Gr\u00fc\u00dfe \u4e2d\u6587 \U0001F600</A>") },
        { "a DOCTYPE", QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE QBXML PUBLIC '-//INTUIT//DTD QBXML QBD 1.0//EN' "
                                      "'http://developer.intuit.com'><QBXML><A/></QBXML>") },
        { "blanks between elements", QStringLiteral("<A>\n  <B>1</B>\n</A>") },
        { "a comment", QStringLiteral("<A><!-- note --><B/></A>") },
        { "character references", QStringLiteral("<A x=\"a&#10;b\">&#65;&#x42;</A>") },
        { "a carriage return in text", QStringLiteral("<A>one\r\ntwo</A>") },
        { "CDATA", QStringLiteral("<A><![CDATA[<x>]]></A>") },
        { "an instruction after the root", QStringLiteral("<A/><?done yes?>") },
        { "a namespace", QStringLiteral("<A xmlns=\"urn:x\"><B/></A>") },
        // Faults.
        { "mismatched end tag", QStringLiteral("<A><B></A></B>") },
        { "unclosed root", QStringLiteral("<A><B/>") },
        { "two roots", QStringLiteral("<A/><B/>") },
        { "a bare ampersand", QStringLiteral("<A>Tom & Jerry</A>") },
        { "an unknown entity", QStringLiteral("<A>&nbsp;</A>") },
        { "a less-than in an attribute", QStringLiteral("<A b=\"<\"/>") },
        { "a doubled attribute", QStringLiteral("<A b=\"1\" b=\"2\"/>") },
        { "an attribute without quotes", QStringLiteral("<A b=1/>") },
        { "attributes without a blank", QStringLiteral("<A b=\"1\"c=\"2\"/>") },
        { "text before the root", QStringLiteral("x<A/>") },
        { "text after the root", QStringLiteral("<A/>x") },
        { "a control character", QStringLiteral("<A>a\u0001b</A>") },
        { "a half of a pair", QStringLiteral("<A>a") + QChar(0xd800) + QStringLiteral("b</A>") },
        { "a wrong version", QStringLiteral("<?xml version=\"9.9\"?><A/>") },
        { "a declaration late", QStringLiteral("<A/><?xml version=\"1.0\"?>") },
        { "cdata end in text", QStringLiteral("<A>a]]>b</A>") },
        { "nothing", QString() },
        { "not XML", QStringLiteral("QuickBooks") },
    };
    for (const ReadCase &c : cases) {
        bool expectedRead = false;
        const QString expected = viaSetContent(c.text, expectedRead);
        QDomDocument document;
        const bool read = tiz::test::readPeerRequest(c.text, document);
        EXPECT_EQ(read, expectedRead) << c.what;
        // When both refuse there is nothing more to compare; when they disagree the check above
        // has already failed.
        if (read && expectedRead) {
            EXPECT_EQ(document.toString(-1), expected) << c.what;
        }
    }
}

} // namespace
