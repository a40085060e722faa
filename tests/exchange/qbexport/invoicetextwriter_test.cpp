// The invoice run's text writer must give the very texts a stream writer
// gives: the requests QuickBooks has always been sent, byte for byte.
#include "exchange/qbexport/requests/invoicetextwriter.h"

#include <QXmlStreamWriter>
#include <gtest/gtest.h>

namespace {

using qb::InvoiceTextWriter;

// Every UTF-16 code unit once, each between two plain letters.
QString everyCodeUnit()
{
    QString text;
    for (char32_t unit = 0; unit <= 0xffff; ++unit) {
        text += u'a';
        text += QChar(char16_t(unit));
    }
    return text + u'z';
}

TEST(InvoiceTextWriterTest, EscapesEveryCharacterOfTextsAndAttributesAsAStreamWriter)
{
    const QString all = everyCodeUnit();
    const struct
    {
        const char *what;
        QString value;
    } values[] = {
        { "every code unit", all },
        { "markup and quotes", QStringLiteral("<a href=\"x\">Tom & 'Jerry'</a>") },
        { "line ends and tabs", QStringLiteral("one\r\ntwo\tthree\n") },
        { "empty", QString() },
        { "plain", QStringLiteral("Customer 12") },
    };
    for (const auto &value : values) {
        QString expected;
        QXmlStreamWriter stream(&expected);
        stream.writeStartElement(QStringLiteral("Root"));
        stream.writeAttribute(QStringLiteral("name"), value.value);
        stream.writeTextElement(QStringLiteral("Text"), value.value);
        stream.writeEndDocument();

        InvoiceTextWriter writer;
        writer.begin();
        writer.open(QLatin1StringView("Root"));
        writer.attribute(QLatin1StringView("name"), value.value);
        writer.text(QLatin1StringView("Text"), value.value);
        EXPECT_EQ(writer.take(), expected) << value.what;
    }
}

TEST(InvoiceTextWriterTest, WritesNestedEmptyAndUnclosedElementsAsAStreamWriter)
{
    QString expected;
    QXmlStreamWriter stream(&expected);
    stream.writeStartElement(QStringLiteral("QBXML"));
    stream.writeStartElement(QStringLiteral("Msgs"));
    stream.writeAttribute(QStringLiteral("onError"), QStringLiteral("continueOnError"));
    stream.writeAttribute(QStringLiteral("id"), QStringLiteral("X1"));
    stream.writeStartElement(QStringLiteral("Empty"));
    stream.writeEndElement();
    stream.writeStartElement(QStringLiteral("Block"));
    stream.writeTextElement(QStringLiteral("A"), QStringLiteral("1"));
    stream.writeTextElement(QStringLiteral("B"), QString());
    stream.writeEndElement();
    stream.writeStartElement(QStringLiteral("LeftOpen"));
    stream.writeTextElement(QStringLiteral("C"), QStringLiteral("x<y"));
    stream.writeEndDocument();

    InvoiceTextWriter writer;
    for (int document = 0; document < 2; ++document) { // a second document starts afresh
        writer.begin();
        writer.open(QLatin1StringView("QBXML"));
        writer.open(QStringLiteral("Msgs"));
        writer.attribute(QLatin1StringView("onError"), QStringLiteral("continueOnError"));
        writer.attribute(QLatin1StringView("id"), QStringLiteral("X1"));
        writer.open(QLatin1StringView("Empty"));
        writer.close();
        writer.open(QLatin1StringView("Block"));
        writer.text(QLatin1StringView("A"), QStringLiteral("1"));
        writer.text(QStringLiteral("B"), QString());
        writer.close();
        writer.open(QLatin1StringView("LeftOpen"));
        writer.text(QLatin1StringView("C"), QStringLiteral("x<y"));
        EXPECT_EQ(writer.take(), expected) << "document " << document;
    }
}

TEST(InvoiceTextWriterTest, ADocumentLeftUnfinishedDoesNotReachTheNext)
{
    InvoiceTextWriter writer;
    writer.begin();
    writer.open(QLatin1StringView("Abandoned"));
    writer.text(QLatin1StringView("A"), QStringLiteral("1"));
    writer.begin();
    writer.open(QLatin1StringView("Kept"));
    EXPECT_EQ(writer.take(), QStringLiteral("<Kept/>\n"));
}

} // namespace
