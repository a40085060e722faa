// The text form of screen and list templates and its .dts files.

#include "support/encodedtexts.h"
#include "support/qstringprinter.h"
#include "support/temporaryappfolder.h"
#include "templates/screen/screenkinds.h"
#include "templates/screen/screentemplatefile.h"
#include "templates/screen/screentemplatetext.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tiz::templates;

// A line yields a record only when it begins with "scrHead,check," in exactly that case and holds
// at least an index and a value; other lines are skipped without error.
TEST(ScreenTemplateText, ReadsOnlyUsableLinesByTheReadingRule)
{
    // Each row gives an input line, whether it yields a record, and the fields, number() and
    // shown() expected from it.
    struct Case
    {
        const char *line;
        bool used;
        int index;
        const char *value;
        bool hasCaption;
        const char *caption;
        int number;
        bool shown;
    };
    // The rows show the field rules: a non-numeric index reads as 0, the value keeps its spaces,
    // the caption stops at the next comma, number() takes " 1" as 1 and "yes" as 0, and shown()
    // holds only for a value of exactly "1".
    const Case cases[] = {
        {"scrHead,check,4,1,Invoice #", true, 4, "1", true, "Invoice #", 1, true},
        {"scrHead,check,3,1,Ship to, street", true, 3, "1", true, "Ship to", 1, true},
        {"scrHead,check,7,0", true, 7, "0", false, "", 0, false},
        {"scrHead,check,x,1,Odd", true, 0, "1", true, "Odd", 1, true},
        {"scrHead,check,9, 1,Padded", true, 9, " 1", true, "Padded", 1, false},
        {"scrHead,check,9,2,Two", true, 9, "2", true, "Two", 2, false},
        {"scrHead,check,9,yes,Word", true, 9, "yes", true, "Word", 0, false},
        {"scrHead,check,12", false, 0, "", false, "", 0, false},
        {"scrHead,chec,1,1,A", false, 0, "", false, "", 0, false},
        {"scrhead,check,1,1,A", false, 0, "", false, "", 0, false},
        {"scrHead,1,1", false, 0, "", false, "", 0, false},  // 10 characters or fewer
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const QList<ScreenTemplateRecord> records = ScreenTemplateText::read(QLatin1String(c.line));
        // ASSERT rather than EXPECT, so first() below is never reached on an empty list.
        ASSERT_EQ(records.size(), c.used ? 1 : 0);
        if (!c.used)
            continue;
        const ScreenTemplateRecord &r = records.first();
        EXPECT_EQ(r.index, c.index);
        EXPECT_EQ(r.value, QLatin1String(c.value));
        EXPECT_EQ(r.hasCaption, c.hasCaption);
        EXPECT_EQ(r.caption, QLatin1String(c.caption));
        EXPECT_EQ(r.number(), c.number);
        EXPECT_EQ(r.shown(), c.shown);
    }
}

// Each box becomes one CRLF-ended record indexed by its position, with its flag written as 1 or 0
// and its caption after a last comma, even an empty one.
TEST(ScreenTemplateText, WritesOneRecordPerBoxAndReadsItBack)
{
    // A box given its stored line writes that line as it stands.
    const QString text = ScreenTemplateText::write({{true, QStringLiteral("Invoice"), {}},
                                                    {false, QString(), {}},
                                                    {false, QString(), QStringLiteral("scrHead,check,2,1")}});
    EXPECT_EQ(text, QStringLiteral("scrHead,check,0,1,Invoice\r\nscrHead,check,1,0,\r\nscrHead,check,2,1\r\n"));
    const QList<ScreenTemplateRecord> records = ScreenTemplateText::read(text);
    ASSERT_EQ(records.size(), 3);
    // The trailing comma of the second record counts as a caption, so hasCaption is true with
    // empty text, unlike a line that ends after its value.
    EXPECT_EQ(records[1].index, 1);
    EXPECT_TRUE(records[1].hasCaption);
    EXPECT_TRUE(records[1].caption.isEmpty());
    EXPECT_EQ(records[2].line, QStringLiteral("scrHead,check,2,1"));
    EXPECT_FALSE(records[2].hasCaption);
}

TEST(ScreenTemplateFile, QuotedAndBareLinesImportAlike)
{
    tiz::test::TemporaryAppFolder app;
    const QString written = app.filePath(QStringLiteral("written.dts"));
    QString error;
    ASSERT_TRUE(ScreenTemplateFile::write(written, {QStringLiteral("scrHead,check,0,1,Caf\u00e9")}, &error));
    // Writing quotes each line, ends it with CRLF and stores é in UTF-8.
    EXPECT_EQ(app.readFile(QStringLiteral("written.dts")), QByteArray("\"scrHead,check,0,1,Caf\xc3\xa9\"\r\n"));
    // Reading drops the quotes and puts CRLF before each line instead of after, so the text starts
    // with a line break and has none at the end.
    EXPECT_EQ(ScreenTemplateFile::read(written), QStringLiteral("\r\nscrHead,check,0,1,Caf\u00e9"));

    // A file of the older program: ANSI, one line without quotes, a short line.
    app.writeFile(QStringLiteral("old.dts"), "\"scrHead,check,0,1,Caf\xe9\"\r\nabc\r\nscrHead,check,1,0,Bare\r\n");
    // The Latin-1 byte for é still reads as é, the unquoted line is taken as it is, and the short
    // line "abc" is left out.
    const std::optional<QString> old = ScreenTemplateFile::read(app.filePath(QStringLiteral("old.dts")));
    ASSERT_TRUE(old);
    EXPECT_EQ(*old, QStringLiteral("\r\nscrHead,check,0,1,Caf\u00e9\r\nscrHead,check,1,0,Bare"));
    EXPECT_EQ(ScreenTemplateText::read(*old).size(), 2);

    EXPECT_FALSE(ScreenTemplateFile::read(app.filePath(QStringLiteral("missing.dts"))));
    // On Linux this file opens but cannot be read, so a failed read must give no value at all.
    EXPECT_FALSE(ScreenTemplateFile::read(QStringLiteral("/proc/self/mem")));  // opens, reading fails
    EXPECT_FALSE(ScreenTemplateFile::write(app.filePath(QStringLiteral("no/such/folder/x.dts")), {}, &error));
    EXPECT_FALSE(error.isEmpty());
}

// A caption depends on both kind and box index; unnamed boxes here show "Check1", and that caption
// alone does not hide a box, as Adjustment box 0 shows.
TEST(ScreenKinds, CaptionsAndHiddenBoxesPerKind)
{
    struct Case
    {
        const char *kind;
        int index;
        const char *caption;
        bool hidden;
    };
    const Case cases[] = {
        {"Invoice", 4, "Invoice #", false},     {"SaleReceipt", 4, "Receipt #", false},
        {"Invoice", 19, "Check1", true},        {"Invoice", 42, "Warranty", false},
        {"PaymentVen", 21, "Credit", false},    {"Payment", 21, "Deposit", false},
        {"Transfer", 1, "Check1", true},        {"Transfer", 10, "Destin. Location", false},
        {"POrder", 41, "Received", false},      {"Receiver", 43, "Costs", false},
        {"Product", 0, "Check1", true},         {"Adjustment", 0, "Check1", false},
        {"Adjustment", 42, "Check1", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ScreenKinds::caption(QLatin1String(c.kind), c.index), QLatin1String(c.caption)) << c.kind << c.index;
        EXPECT_EQ(ScreenKinds::hidden(QLatin1String(c.kind), c.index), c.hidden) << c.kind << c.index;
    }
    EXPECT_EQ(ScreenKinds::displayName(QStringLiteral("PaymentVen")), QStringLiteral("Payment"));
    EXPECT_EQ(ScreenKinds::displayName(QStringLiteral("Customer")), QStringLiteral("Customer Label"));
    EXPECT_EQ(ListKinds::title(QStringLiteral("VendorList")), QStringLiteral("Vendor List options"));
    EXPECT_EQ(ListKinds::caption(QStringLiteral("VendorList"), 0), QStringLiteral("Vendor"));
    // List kinds hide boxes by index as well; CustomerList hides box 18 but not 17.
    EXPECT_TRUE(ListKinds::hidden(QStringLiteral("ProductList"), 6));
    EXPECT_TRUE(ListKinds::hidden(QStringLiteral("CustomerList"), 18));
    EXPECT_FALSE(ListKinds::hidden(QStringLiteral("CustomerList"), 17));
}

TEST(ScreenTemplateFile, AByteOrderMarkOrLatin1ReadAsTheSameRecords)
{
    tiz::test::TemporaryAppFolder app;
    const QString text = QStringLiteral("\"scrHead,check,0,1,Caf\u00e9\"\r\nscrHead,check,1,0,Bare\r\n");
    // Every byte form of the same text must read to the same string and the same two records.
    for (const tiz::test::EncodedText &form : tiz::test::encodingsOf(text)) {
        SCOPED_TRACE(form.encoding);
        app.writeFile(QStringLiteral("t.dts"), form.bytes);
        const std::optional<QString> read = ScreenTemplateFile::read(app.filePath(QStringLiteral("t.dts")));
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, QStringLiteral("\r\nscrHead,check,0,1,Caf\u00e9\r\nscrHead,check,1,0,Bare"));
        const QList<ScreenTemplateRecord> records = ScreenTemplateText::read(*read);
        ASSERT_EQ(records.size(), 2);
        EXPECT_EQ(records[0].caption, QStringLiteral("Caf\u00e9"));
    }
}
