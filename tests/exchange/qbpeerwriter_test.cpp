// The peer writes its answers itself; the text must be the one QDom's own
// save gives, to the byte.
#include "qbpeercompany.h"
#include "qbpeerwriter.h"

#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// Reference text: QDom's own save with an indent of 2, written into a QString. The stream is
// flushed so its buffered output reaches the string before it is returned.
QString savedByQDom(const QDomDocument &document)
{
    QString text;
    QTextStream stream(&text);
    document.save(stream, 2);
    stream.flush();
    return text;
}

// An answer document holding the given records under QBXML/QBXMLMsgsRs/XxxRs.
QDomDocument answerWith(const QString &recordsXml)
{
    // Wrapping the fragment in one Records element lets setContent parse several sibling records,
    // or none, as one well-formed document; an empty fragment gives no records.
    QDomDocument records;
    records.setContent(QStringLiteral("<Records>") + recordsXml + QStringLiteral("</Records>"));
    QDomDocument answer;
    QDomElement root = answer.createElement(QStringLiteral("QBXML"));
    answer.appendChild(root);
    QDomElement messages = answer.createElement(QStringLiteral("QBXMLMsgsRs"));
    root.appendChild(messages);
    // The status text mixes quotes, markup characters, tab, CR, LF and "]]>", so every case also
    // exercises attribute escaping.
    QDomElement rs = tiz::test::qbStatusElement(answer, QStringLiteral("CustomerQueryRs"), 0,
        QStringLiteral("Info"), QStringLiteral("Status \"OK\" <&> \t\r\n ]]>"));
    rs.setAttribute(QStringLiteral("requestID"), QStringLiteral("7"));
    messages.appendChild(rs);
    // importNode with deep set to true copies each record and its subtree into the answer
    // document, because QDom nodes cannot be appended across documents.
    for (QDomElement record = records.documentElement().firstChildElement(); !record.isNull();
         record = record.nextSiblingElement())
        rs.appendChild(answer.importNode(record, true));
    return answer;
}

TEST(QbPeerWriterTest, WritesAnswersAsQDomSavesThem)
{
    const struct
    {
        const char *what;
        QDomDocument document;
    } cases[] = {
        { "the starter company", answerWith(tiz::test::QbPeerCompany::starterRecords()) },
        { "awkward text", answerWith(QStringLiteral(
                              "<CustomerRet><Name>Tom &amp; \"Jerry\" &lt;x&gt; ]]&gt; a\tb\nc&#13;d</Name>"
                              "<Mixed>lead<Inner>in</Inner>tail</Mixed><Empty/><Blank></Blank>"
                              "<Note a=\"1\" b=\"&quot;2&quot;\" c=\"x&#10;y\"/></CustomerRet>")) },
        { "no records", answerWith(QString()) },
        { "a comment falls back to QDom", answerWith(QStringLiteral("<CustomerRet><!-- c --><Name>N</Name></CustomerRet>")) },
    };
    for (const auto &c : cases) {
        // Both sides start with the same declaration line, so the comparison checks only what
        // appendPeerAnswer appends after text already present.
        QString written = QStringLiteral("<?xml version=\"1.0\" ?>\n");
        tiz::test::appendPeerAnswer(written, c.document);
        EXPECT_EQ(written, QStringLiteral("<?xml version=\"1.0\" ?>\n") + savedByQDom(c.document)) << c.what;
    }
}

} // namespace
