// Print-list document pages on the small company of the page fixture.
#include "pagefixture.h"
#include "reports/documenthtml.h"

using namespace tiz;
using namespace tiz::reports;
using tiz::test::PageDatabase;

namespace {

// Each render builds a new DocumentHtml from db() and settings(), so a setting changed between two
// renders is read by the second. When rendering fails, the failure is recorded with the renderer's
// error text and an empty string is returned.
class DocumentPages : public PageDatabase
{
protected:
    void SetUp() override
    {
        PageDatabase::SetUp();
        insertDocuments();
    }
    QString render(const QString &kind, const QList<std::int32_t> &keys)
    {
        DocumentHtml renderer(db(), settings());
        const std::optional<QString> page = renderer.render(kind, keys);
        EXPECT_TRUE(page.has_value()) << renderer.errorText().toStdString();
        return page.value_or(QString());
    }
};

}  // namespace

// The two invoices share one html head. Each gets its own table, opened and closed by the same
// markup.
TEST_F(DocumentPages, TwoInvoicesGiveOnePageWithTwoTables)
{
    const QString page = render("Invoice", {1, 2});
    expectGolden(page, "invoices.htm");
    EXPECT_EQ(page.count("<html>"), 1);
    EXPECT_EQ(page.count("<TABLE border=0   WIDTH=100%>"), 2);
    EXPECT_EQ(page.count("<TR><TD height=50></TD></TR><TR></TR></TABLE>"), 2);
}

TEST_F(DocumentPages, ReceiptShowsVendorSideAndLinesInEntryOrder)
{
    expectGolden(render("Receiver", {1}), "receipt.htm");
}

// The page is read as a browser would, and the checks run on its cell texts in order. hasRun
// expects the listed texts to appear one after another.
TEST_F(DocumentPages, BrowserReadsTheTextsCellByCell)
{
    const QJsonObject read = parsed(render("Invoice", {1, 2}));
    const QStringList texts = cells(read);
    // "east" is not read as a tag, so the <East> in the company name reached the page escaped.
    EXPECT_FALSE(read["tags"].toArray().contains(QJsonValue("east")));
    EXPECT_TRUE(texts.contains("Baker & Sons <East>"));
    EXPECT_TRUE(hasRun(texts, {"Invoice", "0000012"}));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Müller GmbH")));
    EXPECT_TRUE(hasRun(texts, {"Bill to: Hauptstr. 1", "Ship to: Dock 4"}));
    EXPECT_TRUE(hasRun(texts, {"Payment Terms: Net 30", "Account Number:    C-001"}));
    // The line total is quantity times price: 10 × 2.50 = 25.00, and below, 5 × 1.00 = 5.00.
    EXPECT_TRUE(hasRun(texts, {"BOLT", "Bolt M8", "Y", "10", "2.50", "25.00"}));
    EXPECT_TRUE(hasRun(texts, {"NUT", "Nut M8", "N", "5", "1.00", "5.00"}));
    EXPECT_TRUE(hasRun(texts, {"Tax Rate %:", "8.250 %", "Tax:", "2.35"}));
    EXPECT_TRUE(hasRun(texts, {"Paid Amount:", "10.00"}));
    // The balance is the total minus the amount paid: 32.85 − 10.00 = 22.85. The Check9 case below
    // shows 32.85 as the total.
    EXPECT_TRUE(hasRun(texts, {"Balance Due:", "22.85"}));
    // The serialized invoice shows the description with its serial number.
    EXPECT_TRUE(hasRun(texts, {"BOLT", "Bolt M8; Serial #SN-9", "Y", "1", "12.00", "12.00"}))
        << texts.join(" | ").toStdString();
    // This second "Paid Amount:" run belongs to invoice 2, which has nothing paid.
    EXPECT_TRUE(hasRun(texts, {"Paid Amount:", "0.00"}));
}

// Each case renders invoice 1 with its switch off and then on. The switch is set back to "0"
// afterwards, so every case starts from the same settings.
TEST_F(DocumentPages, SwitchesHideTheirColumnsAndRows)
{
    const struct
    {
        const char *key;
        const char *present;  // with the switch off
        const char *absent;   // once it is set
    } cases[] = {
        {"Check0", "<TR><TD  align=left><FONT FACE=\"Arial\" SIZE= 4>BOLT</FONT></TD>",
         "<TR><TD colspan=3 align=left><FONT FACE=\"Arial\" SIZE= 4>Bolt M8</FONT></TD>\r\n<TD  align=center>"},
        {"Check1", "<TD  align=center><FONT FACE=\"Arial\" SIZE= 4>Y</FONT></TD>", "SIZE= 4>Tax:</FONT></TD>"},
        {"Check2", "SIZE= 4>25.00</FONT></TD></TR>", "<TD  align=right> </TD></TR>"},
        {"Check14", "SIZE= 4>Shipping:</FONT></B></TD><TD valign=top align=right>",
         "<B><FONT FACE=\"Arial\" SIZE= 4></FONT></B></TD><TR><TD colspan=2"},
        {"Check13", "SIZE= 4>8.250 %</FONT>", "SIZE= 4>Tax Rate %:</FONT>"},
        {"Check8", "SIZE= 4>Tax2:</FONT>", "SIZE= 4>Tax2 Rate %:</FONT>"},
        {"Check9", "SIZE= 4>32.85</FONT>", "SIZE= 4>Total:</FONT>"},
        {"Check3", "SIZE= 4>Paid Amount:</FONT>", "SIZE= 4>10.00</FONT>"},
        {"Check4", "SIZE= 4>Balance Due:</FONT>", "SIZE= 4>22.85</FONT>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        setting("Invoice", c.key, "0");
        const QString before = render("Invoice", {1});
        setting("Invoice", c.key, "1");
        const QString after = render("Invoice", {1});
        setting("Invoice", c.key, "0");
        EXPECT_TRUE(before.contains(QString::fromUtf8(c.present)));
        // These three switches change the markup instead of only removing it. With Check0 set, the
        // description spans three columns where the code cell was. With Check2 set, a blank
        // right-aligned cell takes the amount's place. With Check14 set, the shipping caption is
        // emptied. For the other switches both the caption and the value disappear.
        if (QString(c.key) == "Check0" || QString(c.key) == "Check2" || QString(c.key) == "Check14") {
            EXPECT_FALSE(after.contains(QString::fromUtf8(c.present)));
            EXPECT_TRUE(after.contains(QString::fromUtf8(c.absent)));
        } else {
            EXPECT_FALSE(after.contains(QString::fromUtf8(c.present)));
            EXPECT_FALSE(after.contains(QString::fromUtf8(c.absent)));
        }
    }
}

// With Check10 set, BOLT shows its comment "Zinc bolt" in place of its description, while NUT
// keeps "Nut M8".
TEST_F(DocumentPages, UseCommentTakesTheItemsCommentUnlessBlank)
{
    setting("Invoice", "Check10", "1");
    const QStringList texts = cells(parsed(render("Invoice", {1})));
    EXPECT_TRUE(hasRun(texts, {"BOLT", "Zinc bolt", "Y"}));
    EXPECT_TRUE(hasRun(texts, {"NUT", "Nut M8", "N"}));
}

// Label6 and Label13 come from the stored settings and are escaped like other text. "Sub Total:"
// disappearing shows that Label13 is the caption that replaces it.
TEST_F(DocumentPages, StoredCaptionsReplaceTheBuiltInOnes)
{
    setting("Invoice", "Label6", "Rechnung & Co");
    setting("Invoice", "Label13", QString::fromUtf8("Zwischensumme:"));
    const QString page = render("Invoice", {1});
    EXPECT_TRUE(page.contains("SIZE= 4>Rechnung &amp; Co</FONT>"));
    EXPECT_TRUE(page.contains("SIZE= 4>Zwischensumme:</FONT>"));
    EXPECT_FALSE(page.contains("Sub Total:"));
}

// A '<' is the only special character in this name, and it must still be escaped.
TEST_F(DocumentPages, ANameWhoseOnlySpecialCharacterIsALessThanSignIsEscaped)
{
    ASSERT_TRUE(db().execute("UPDATE Customer SET CompanyName='A<B' WHERE CustomerKey=1"));
    const QString page = render("Invoice", {1});
    EXPECT_TRUE(page.contains("A&lt;B"));
    EXPECT_FALSE(page.contains("A<B"));
}

// An unknown kind, or any missing key in the list, gives an empty string rather than a failure:
// render's has_value check passes. This differs from the failed query further down. The empty-list
// page has no line break between the META tag and body, and none after the closing html tag.
TEST_F(DocumentPages, EdgeCases)
{
    // Another kind, a missing document anywhere in the list: no page.
    EXPECT_EQ(render("Estimate", {1}), QString());
    EXPECT_EQ(render("Invoice", {1, 99}), QString());
    // An empty list: head and tail only.
    EXPECT_EQ(render("Invoice", {}), QString("<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n"
                                             "<META content=\"text/html; charset=utf-8\" http-equiv=Content-Type>"
                                             "<body>\r\n</body>\r\n</html>"));
    // The discount percentage with its blank and no per-cent sign; the
    // discount amount keeps its minus sign.
    const QString page = render("Invoice", {1});
    // The discount percentage is shown as " 5", with a leading blank.
    EXPECT_TRUE(page.contains("<TD  align=center><FONT FACE=\"Arial\" SIZE= 4> 5</FONT></TD>"));
    EXPECT_TRUE(page.contains("<TD valign=top align=right><FONT FACE=\"Arial\" SIZE= 4>-1.5</FONT></TD></TR>"));
}

// With the Company row gone, the company block is dropped, and the document number goes with it.
// With the Customer row gone, the "Bill to: " block is dropped, but the Account Number caption
// stays with an empty value.
TEST_F(DocumentPages, WithoutCompanyOrPartyTheirBlocksAreLeftOut)
{
    ASSERT_TRUE(db().execute("DELETE FROM Company"));
    const QString page = render("Invoice", {2});
    EXPECT_FALSE(page.contains("Baker"));
    EXPECT_FALSE(page.contains("0000013</FONT>"));  // the number sits in the company block
    ASSERT_TRUE(db().execute("DELETE FROM Customer"));
    const QString withoutParty = render("Invoice", {1});
    EXPECT_FALSE(withoutParty.contains("Bill to: "));
    EXPECT_TRUE(withoutParty.contains("Account Number:    </FONT></B><FONT FACE=\"Arial\" SIZE= 4></FONT>"));
}

// Dropping the InvPay view makes the query fail. That yields no value and an error text, unlike
// the empty page given for an unknown kind.
TEST_F(DocumentPages, AFailedQueryIsAnErrorNotAnEmptyPage)
{
    ASSERT_TRUE(db().execute("DROP VIEW InvPay"));
    DocumentHtml renderer(db(), settings());
    EXPECT_FALSE(renderer.render("Invoice", {1}).has_value());
    EXPECT_FALSE(renderer.errorText().isEmpty());
}
