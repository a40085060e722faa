// CSV records by RFC 4180 and the one fixed form of values.

#include "platform/text/csvwriter.h"

#include <QLocale>
#include <gtest/gtest.h>

using tiz::Value;
using tiz::CsvWriter;

// A field is quoted when it holds a comma, a quote, a line break of either kind, or a leading or
// trailing blank, and quotes inside it are doubled. Other letters and an apostrophe go out as they
// are.
TEST(CsvWriter, FieldsAreQuotedOnlyWhenTheyMustBe)
{
    const struct
    {
        QString text;
        QString written;
    } cases[] = {
        { "Plain", "Plain" },
        { "", "" },
        { "Smith, John", "\"Smith, John\"" },
        { "The \"Best\" Shop", "\"The \"\"Best\"\" Shop\"" },
        { "line one\r\nline two", "\"line one\r\nline two\"" },
        { "bare\nfeed", "\"bare\nfeed\"" },
        { " padded ", "\" padded \"" },
        { "Müller & Søn – 東京", "Müller & Søn – 東京" },
        { "it's", "it's" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CsvWriter::field(c.text), c.written) << c.text.toStdString();
}

TEST(CsvWriter, ValuesHaveOneFormWhateverTheLocale)
{
    // German writes decimals with a comma. Making it the default shows that numbers still use a
    // point, and the saved locale is restored at the end.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct
    {
        Value value;
        QString text;
    } cases[] = {
        { Value::null(), "" },
        { Value(), "" },
        { Value(1234567), "1234567" },
        { Value(1234.5), "1234.5" },
        { Value(-0.125), "-0.125" },
        { Value(QDate(2024, 3, 3)), "2024-03-03" },
        { Value(QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9))), "2024-03-03 14:05:09" },
        { Value(true), "True" },
        { Value(false), "False" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CsvWriter::valueText(c.value), c.text) << c.text.toStdString();
    QLocale::setDefault(saved);
}

TEST(CsvWriter, RecordsEndInCrLfAndAreUtf8)
{
    // Each record ends in CR LF, the accented letter is written as its UTF-8 bytes, and a null
    // value leaves its field empty.
    CsvWriter csv;
    csv.addRecord({ "Name", "Balance" });
    csv.addValues({ Value("Café, \"Nord\""), Value(12.5) });
    csv.addValues({ Value::null(), Value(0) });
    EXPECT_EQ(
        csv.bytes(), QByteArray("Name,Balance\r\n\"Caf\xC3\xA9, \"\"Nord\"\"\",12.5\r\n,0\r\n"));
}
