// The document header of the four kinds: captions and their places, the
// logo switch, bold captions whatever the font says, and a document without
// a number.

#include "layoutfixture.h"

using namespace tiz;
using namespace tiz::layouts;

namespace {

class DocumentHeaderLayoutTest : public test::LayoutFixture
{
};

TEST_F(DocumentHeaderLayoutTest, EachKindHasItsTitleAndCaptions)
{
    const struct
    {
        const char *kind;
        const char *title;
        QStringList shown;
        QStringList absent;
    } cases[] = {
        {"Invoice", "Invoice", {"Date:", "Bill to:", "Ship to:", "Payment Terms:", "Account Number:", "Reference:", "Salesperson:", "Phone:"},
         {"Vendor:", "Expected Date:", "Purchase Order #:", "Vendor Invoice:", "Date Received:"}},
        {"Order", "Order", {"Bill to:", "Ship to:"}, {"Vendor:", "Vendor Invoice:"}},
        {"POrder", "POrder", {"Vendor:", "Expected Date:", "Ship to:"}, {"Bill to:", "Purchase Order #:", "Vendor Invoice:"}},
        // A receipt's kind is an inner name: it is titled as users call it.
        {"Receiver", "Receiving List", {"Vendor:", "Purchase Order #:", "Date Received:", "Vendor Invoice:"},
         {"Ship to:", "Bill to:", "Expected Date:"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        list.clear();
        FixedDocument doc = document(c.kind, QStringLiteral("N-1"));
        doc.header.set(QStringLiteral("ShipTo1"), Value(QStringLiteral("Dock 4")));
        doc.header.set(QStringLiteral("VendorInv"), Value(QStringLiteral("VB-9")));
        layOut(doc);
        const print::PageTextItem *title = text(QLatin1String(c.title));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->left, 700 + 8000);
        EXPECT_EQ(title->top, 700 + 405);
        EXPECT_EQ(title->alignment, 1);
        EXPECT_EQ(title->fontSize, 12);
        for (const QString &caption : c.shown)
            EXPECT_NE(text(caption), nullptr) << caption.toStdString();
        for (const QString &caption : c.absent)
            EXPECT_EQ(text(caption), nullptr) << caption.toStdString();
        const bool receipt = QLatin1String(c.kind) == QLatin1String("Receiver");
        EXPECT_EQ(text(QStringLiteral("Dock 4")) != nullptr, !receipt);
        EXPECT_EQ(text(QStringLiteral("VB-9")) != nullptr, receipt);
    }
}

TEST_F(DocumentHeaderLayoutTest, CaptionsStayBoldAndDataFollowTheFont)
{
    set("Font2Bold", QStringLiteral("False"));
    set("Label4", QStringLiteral("Terms:"));
    FixedDocument doc = document("Invoice", QStringLiteral("INV-1"));
    doc.header.set(QStringLiteral("Terms"), Value(QStringLiteral("Net 30")));
    layOut(doc);
    for (const char *caption : {"Date:", "Terms:", "Phone:"}) {
        const print::PageTextItem *item = text(QLatin1String(caption));
        ASSERT_NE(item, nullptr) << caption;
        EXPECT_TRUE(item->bold) << caption;
    }
    EXPECT_TRUE(text(QStringLiteral("Party Co"))->bold);
    EXPECT_TRUE(text(QStringLiteral("Our Co"))->bold);
    EXPECT_FALSE(text(QStringLiteral("1 Party Road"))->bold);
    const print::PageTextItem *terms = text(QStringLiteral("Net 30"));
    ASSERT_NE(terms, nullptr);
    EXPECT_FALSE(terms->bold);
    EXPECT_EQ(terms->left, 700 + 1710);
    EXPECT_EQ(terms->top, text(QStringLiteral("Terms:"))->top);
}

TEST_F(DocumentHeaderLayoutTest, TheLogoUnlessCheck7AndTheHeaderRules)
{
    layOut(document("Invoice", QStringLiteral("INV-1")));
    ASSERT_EQ(list.images().size(), 1u);
    EXPECT_EQ(list.images().front().left, 700 + 3675);
    EXPECT_EQ(list.images().front().top, 700 + 15);
    EXPECT_EQ(list.images().front().width, 1440);
    EXPECT_TRUE(hasRule(700, 10450, 700 + 1800));
    EXPECT_TRUE(hasRule(700, 10450, 700 + 3135));

    list.clear();
    set("Check7", QStringLiteral("1"));
    layOut(document("Invoice", QStringLiteral("INV-1")));
    EXPECT_TRUE(list.images().empty());
}

TEST_F(DocumentHeaderLayoutTest, ADocumentWithoutNumberHasItsHeaderAndTotalsButNoRows)
{
    FixedDocument doc = document("Invoice", QString(), 3);
    layOut(doc);
    EXPECT_NE(text(QStringLiteral("Invoice")), nullptr);
    EXPECT_EQ(text(QStringLiteral("Line 1")), nullptr);
    EXPECT_TRUE(hasRule(700, 10450, 700 + 4200));  // the totals' top rule
    EXPECT_NE(textAt(700, 700 + 4200 + 50), nullptr);  // "Comments:"
}

TEST_F(DocumentHeaderLayoutTest, APurchaseOrderWithoutItsVendorRowStillShowsTheExpectedDate)
{
    FixedDocument doc = document("POrder", QStringLiteral("PO-1"));
    doc.party.reset();
    doc.header.set(QStringLiteral("DateRequired"), Value(QDate(2026, 3, 4)));
    layOut(doc);
    const print::PageTextItem *expected = textAt(700 + 9500, 700 + 1185);
    ASSERT_NE(expected, nullptr);
    EXPECT_FALSE(expected->text.isEmpty());
    EXPECT_EQ(text(QStringLiteral("Party Co")), nullptr);
    EXPECT_NE(text(QStringLiteral("Vendor:")), nullptr);
}

}  // namespace
