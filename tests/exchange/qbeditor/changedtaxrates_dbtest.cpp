// A tax item whose rate QuickBooks changed after an invoice was billed:
// the invoice keeps what both books billed until it is edited here, and
// edited it is taxed as QuickBooks then taxes it, by the item's rate as it
// stands (the rate box shows it and the save stores it); the next import
// changes nothing. Where QuickBooks taxes by a rate not yet read here, the
// export names the invoice with both bills and sends it no more for that,
// and the next import brings QuickBooks' bill and names it. A rate typed
// that is a group's rate shows the tax the save stores: the group's
// components', each rounded.
#include "customertaxfixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <functional>
#include <iterator>

using namespace tiz;

namespace {

class ChangedTaxRates : public test::CustomerTaxTest
{
protected:
    // Three lamps for Harbor Cafe, taxed by the county's 8.375 %: 59.97 and
    // 5.0225 of tax, 5.02: 64.99, billed alike in QuickBooks.
    QString threeLamps()
    {
        auto editor = openNewInvoice();
        EXPECT_TRUE(editor->party()->takeParty(customerKey(QStringLiteral("Harbor Cafe"))));
        const int lamp = addLine(*editor, QStringLiteral("Lamp"));
        EXPECT_TRUE(type(*editor, lamp, "Quantity", QStringLiteral("3")));
        return saveAndExportNew(std::move(editor), 5.02, 64.99);
    }
    // QuickBooks' county tax rises to 9 %, and the items are read again.
    void countyTaxRises()
    {
        test::QbPeerCompany::setField(peer.company().find(QStringLiteral("ItemSalesTaxRet"), QStringLiteral("60033-1")),
            QStringLiteral("TaxRate"), QStringLiteral("9"));
        importInvoices();
    }
    // What the user was shown since `told` messages, joined.
    QString shownSince(qsizetype told) const
    {
        QString shown;
        for (qsizetype i = told; i < responder.messages().size(); ++i)
            shown += responder.messages()[i].prompt + u'\n';
        return shown;
    }
};

} // namespace

// Opened and saved unchanged, the invoice keeps 64.99 and sends nothing.
// A fourth lamp then is taxed 9 % of 79.96, 7.1964: 7.20, 87.16 (8.375 %
// would give 6.70, 86.66); the rate box shows 9, the save stores it, and
// QuickBooks bills 87.16 too. An import then changes nothing and names
// nothing.
TEST_F(ChangedTaxRates, AnEditedInvoiceIsTaxedByItsItemsCurrentRate)
{
    const QString number = threeLamps();
    countyTaxRises();
    EXPECT_NEAR(stored("Total", number), 64.99, 1e-9);
    {
        auto editor = openInvoice(number);
        EXPECT_NEAR(box(*editor, 15), 8.375, 1e-9);
        EXPECT_NEAR(box(*editor, 17), 64.99, 1e-9);
        save(*editor);
    }
    EXPECT_NEAR(stored("Total", number), 64.99, 1e-9);
    int before = sentCount();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
    EXPECT_NEAR(quickBooksTotal(number), 64.99, 1e-9);

    {
        auto editor = openInvoice(number);
        ASSERT_TRUE(type(*editor, 0, "Quantity", QStringLiteral("4")));
        EXPECT_NEAR(box(*editor, 15), 9, 1e-9);
        EXPECT_NEAR(box(*editor, 16), 7.20, 1e-9);
        EXPECT_NEAR(box(*editor, 17), 87.16, 1e-9);
        save(*editor);
        EXPECT_NEAR(box(*editor, 17), 87.16, 1e-9);
    }
    EXPECT_NEAR(stored("TaxRate", number), 9, 1e-9);
    EXPECT_NEAR(stored("Tax", number), 7.20, 1e-9);
    EXPECT_NEAR(stored("Total", number), 87.16, 1e-9);
    EXPECT_NEAR(stored("BalanceDue", number), 87.16, 1e-9);
    exportAndCompare(number);
    EXPECT_EQ(peer.lastRefusal(), "");
    EXPECT_NEAR(quickBooksTotal(number), 87.16, 1e-9);
    const qsizetype told = responder.messages().size();
    importInvoices();
    EXPECT_NEAR(stored("Total", number), 87.16, 1e-9);
    EXPECT_FALSE(shownSince(told).contains(QStringLiteral("now billed so here"))) << shownSince(told).toStdString();
}

// A change that moves no money (a memo, the P.O. number, the print
// switch, a memo typed and taken back) is a change QuickBooks taxes anew
// all the same: the three lamps'
// 59.97 at 9 % is 5.3973, 5.40, 65.37 (8.375 % gave 64.99). The boxes show
// it as soon as the clerk makes the change, before the save; the save
// stores it with what was changed, QuickBooks bills the same, and the next
// import changes nothing and names nothing.
TEST_F(ChangedTaxRates, AChangeThatMovesNoMoneyIsTaxedByTheItemsCurrentRateAndShownBeforeTheSave)
{
    struct Change
    {
        const char *what;
        std::function<void(documents::DocumentEditor &)> make;
        const char *column;         // where it is stored here
        const char *quickBooksField; // and in QuickBooks
        const char *stored;
    };
    const Change changes[] = {
        { "memo", [](documents::DocumentEditor &e) { typeBox(e, 21, QStringLiteral("Leave at the back door")); },
            "Statement", "Memo", "Leave at the back door" },
        { "P.O. number", [](documents::DocumentEditor &e) { typeBox(e, 29, QStringLiteral("PO-7731")); }, "POrder",
            "PONumber", "PO-7731" },
        { "print switch", [](documents::DocumentEditor &e) { e.chkFields[3]->click(); }, "TOBEPRINTED",
            "IsToBePrinted", nullptr },
        // Taken back before the save: the totals shown stand, and go.
        { "memo typed and taken back",
            [](documents::DocumentEditor &e) {
                typeBox(e, 21, QStringLiteral("Leave at the back door"));
                typeBox(e, 21, QString());
            },
            "Statement", "Memo", "" },
    };
    QStringList numbers;
    for (size_t i = 0; i < std::size(changes); ++i)
        numbers << threeLamps();
    countyTaxRises();
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const Change &change = changes[i];
        const QString &number = numbers[i];
        SCOPED_TRACE(change.what);
        const bool printedBefore = stored(change.column, number) != 0;
        {
            auto editor = openInvoice(number);
            EXPECT_NEAR(box(*editor, 15), 8.375, 1e-9);
            EXPECT_NEAR(box(*editor, 17), 64.99, 1e-9);
            EXPECT_FALSE(editor->cmdUpdate->isEnabled());
            change.make(*editor);
            EXPECT_NEAR(box(*editor, 15), 9, 1e-9);
            EXPECT_NEAR(box(*editor, 16), 5.40, 1e-9);
            EXPECT_NEAR(box(*editor, 17), 65.37, 1e-9);
            EXPECT_NEAR(box(*editor, 18), 65.37, 1e-9);
            ASSERT_TRUE(editor->cmdUpdate->isEnabled());
            editor->cmdUpdate->click();
            EXPECT_FALSE(editor->cmdUpdate->isEnabled()) << responder.lastPrompt().toStdString();
            EXPECT_NEAR(box(*editor, 17), 65.37, 1e-9);
        }
        if (change.stored)
            EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM Invoice WHERE InvNomer = ?").arg(QLatin1String(change.column)),
                          { number })
                          .toText(),
                QLatin1String(change.stored));
        else
            EXPECT_NE(stored(change.column, number) != 0, printedBefore);
        EXPECT_NEAR(stored("TaxRate", number), 9, 1e-9);
        EXPECT_NEAR(stored("Tax", number), 5.40, 1e-9);
        EXPECT_NEAR(stored("Total", number), 65.37, 1e-9);
        EXPECT_NEAR(stored("BalanceDue", number), 65.37, 1e-9);
        exportAndCompare(number);
        EXPECT_EQ(peer.lastRefusal(), "");
        EXPECT_NEAR(quickBooksTotal(number), 65.37, 1e-9);
        const QString sent = fieldOf(heldByNumber(number), change.quickBooksField);
        if (change.stored)
            EXPECT_EQ(sent, QLatin1String(change.stored));
        else
            EXPECT_EQ(sent, printedBefore ? QStringLiteral("false") : QStringLiteral("true"));
    }
    const qsizetype told = responder.messages().size();
    importInvoices();
    for (const QString &number : numbers)
        EXPECT_NEAR(stored("Total", number), 65.37, 1e-9) << number.toStdString();
    EXPECT_FALSE(shownSince(told).contains(QStringLiteral("now billed so here"))) << shownSince(told).toStdString();
}

// Harbor Cafe's invoice of a lamp at 147.74 with the rate 7.375 typed: the
// save takes QuickBooks' Metro of that rate, whose 6.25 % (9.23375: 9.23)
// and 1.125 % (1.662075: 1.66) give 10.89, where 7.375 % at once would
// give 10.90. The boxes show 10.89 and 158.63 before the save too, the
// save stores them and QuickBooks bills the same.
TEST_F(ChangedTaxRates, ARateTypedThatIsAGroupsShowsTheGroupsTax)
{
    auto editor = openNewInvoice();
    ASSERT_TRUE(editor->party()->takeParty(customerKey(QStringLiteral("Harbor Cafe"))));
    const int lamp = addLine(*editor, QStringLiteral("Lamp"));
    ASSERT_TRUE(type(*editor, lamp, "UnitPrice", QStringLiteral("147.74")));
    EXPECT_NEAR(box(*editor, 16), 12.37, 1e-9) << "8.375 % of 147.74, 12.373225";
    typeBox(*editor, 15, QStringLiteral("7.375"));
    EXPECT_NEAR(box(*editor, 16), 10.89, 1e-9);
    EXPECT_NEAR(box(*editor, 17), 158.63, 1e-9);
    const QString number = saveAndExportNew(std::move(editor), 10.89, 158.63);
    EXPECT_EQ(storedTaxTerms(number), QStringLiteral("Metro/Tax"));
}

// QuickBooks' county tax rises again, to 9.5 %, and nothing is read here
// since: the program still holds the county at 9 %. Three lamps edited
// (a memo) are taxed 9 % here, 5.3973: 5.40, 65.37; three lamps new are
// the same. QuickBooks taxes both as it taxes what it is sent, by 9.5 %:
// 5.69715, 5.70, 65.67. The export says so for each, with both totals,
// and sends neither again; the next import brings QuickBooks' items and
// its bill of each, and names the totals it changed: then both books bill
// 65.67 and nothing goes or is named any more.
TEST_F(ChangedTaxRates, AnInvoiceQuickBooksTaxesByARateNotReadHereIsNamedAndNotSentAgain)
{
    const QString edited = threeLamps();
    countyTaxRises();
    test::QbPeerCompany::setField(peer.company().find(QStringLiteral("ItemSalesTaxRet"), QStringLiteral("60033-1")),
        QStringLiteral("TaxRate"), QStringLiteral("9.5"));
    {
        auto editor = openInvoice(edited);
        typeBox(*editor, 21, QStringLiteral("Leave at the back door"));
        EXPECT_NEAR(box(*editor, 15), 9, 1e-9);
        EXPECT_NEAR(box(*editor, 17), 65.37, 1e-9);
        save(*editor);
    }
    QString added;
    {
        auto editor = openNewInvoice();
        EXPECT_TRUE(editor->party()->takeParty(customerKey(QStringLiteral("Harbor Cafe"))));
        EXPECT_TRUE(type(*editor, addLine(*editor, QStringLiteral("Lamp")), "Quantity", QStringLiteral("3")));
        save(*editor);
        EXPECT_NEAR(box(*editor, 17), 65.37, 1e-9);
        added = editor->pbInvNomer;
    }
    const QStringList numbers { edited, added };
    const auto named = [](const QString &number) {
        return QStringLiteral("QuickBooks bills the invoice %1 65.67 (a sales tax of 5.70 at 9.5 %), where it bills "
                              "65.37 here (a sales tax of 5.40 at 9 %)")
            .arg(number);
    };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const int before = sentCount();
        const QString report = exportInvoices();
        EXPECT_EQ(invoiceRequestsSince(before).size(), pass == 0 ? 2 : 0)
            << invoiceRequestsSince(before).join(u'\n').toStdString();
        for (const QString &number : numbers) {
            EXPECT_TRUE(report.contains(named(number))) << report.toStdString();
            EXPECT_NEAR(quickBooksTotal(number), 65.67, 1e-9);
            EXPECT_NEAR(stored("Total", number), 65.37, 1e-9);
        }
    }

    const qsizetype told = responder.messages().size();
    importInvoices();
    const QString shown = shownSince(told);
    EXPECT_TRUE(shown.contains(QStringLiteral("Billed another total in QuickBooks, now billed so here too: %1 (65.37 now "
                                              "65.67), %2 (65.37 now 65.67)")
                                   .arg(edited, added)))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Kept as they stand"))) << shown.toStdString();
    for (const QString &number : numbers) {
        EXPECT_NEAR(stored("TaxRate", number), 9.5, 1e-9);
        EXPECT_NEAR(stored("Tax", number), 5.70, 1e-9);
        EXPECT_NEAR(stored("Total", number), 65.67, 1e-9);
        EXPECT_NEAR(stored("BalanceDue", number), 65.67, 1e-9);
    }
    const int before = sentCount();
    const QString report = exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("QuickBooks bills the invoice"))) << report.toStdString();
    const qsizetype again = responder.messages().size();
    importInvoices();
    EXPECT_FALSE(shownSince(again).contains(QStringLiteral("now billed so here"))) << shownSince(again).toStdString();
    EXPECT_FALSE(shownSince(again).contains(QStringLiteral("Kept as they stand"))) << shownSince(again).toStdString();
}
