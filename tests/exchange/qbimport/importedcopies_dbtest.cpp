// The copy an invoice import keeps of what QuickBooks holds: one object per
// run reads each invoice with its lines in one exchange, writes the copy in
// one more, and tells an invoice that is gone from a read that failed.
#include "exchange/qbexport/runs/exportfailure.h"
#include "exchange/qbexport/runs/importedinvoicecopies.h"
#include "exchange/qbimport/writers/transactionimports.h"
#include "emptycompanyfixture.h"

using namespace tiz;

namespace {

class ImportedCopies : public test::EmptyCompanyImportTest
{
protected:
    void SetUp() override
    {
        EmptyCompanyImportTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char *number : { "41", "42", "43" })
            ASSERT_TRUE(peer.company().addRecord(QStringLiteral(
                "<InvoiceRet><TxnID>T-%1</TxnID><CustomerRef><ListID>C-1</ListID><FullName>Ann</FullName></CustomerRef>"
                "<TxnDate>2006-02-03</TxnDate><RefNumber>%1</RefNumber><Memo>Memo %1</Memo>"
                "<InvoiceLineRet><TxnLineID>%1-1</TxnLineID><Desc>First %1</Desc><Rate>4</Rate><Amount>8</Amount></InvoiceLineRet>"
                "<InvoiceLineRet><TxnLineID>%1-2</TxnLineID><Desc>Second %1</Desc></InvoiceLineRet>"
                "</InvoiceRet>")
                                                      .arg(QLatin1String(number))));
        ASSERT_EQ(qb::importTransactions(idb(), qb::TransactionKind::Invoice, {}, {}).written(), 3);
    }
    std::int32_t keyOf(const char *number)
    {
        return std::int32_t(scalar("SELECT InvKey FROM Invoice WHERE InvNomer = ?", { QString::fromLatin1(number) })
                .toInteger());
    }
    QString copyOf(const char *number)
    {
        return scalar("SELECT QbCopy FROM Invoice WHERE InvNomer = ?", { QString::fromLatin1(number) }).toText();
    }
};

} // namespace

TEST_F(ImportedCopies, EachInvoiceCostsTheSameTwoRoundTripsAndKeepsWhatAFreshReadKeeps)
{
    QStringList imported;
    for (const char *number : { "41", "42", "43" }) {
        imported << copyOf(number);
        EXPECT_TRUE(imported.last().contains(QStringLiteral("First %1").arg(QLatin1String(number))))
            << imported.last().toStdString();
    }
    run("UPDATE Invoice SET QbCopy = NULL");
    ASSERT_TRUE(db().beginTransaction());
    qb::ImportedInvoiceCopies copies(db());
    copies.keep(keyOf("41"), {}); // the first prepares and looks up what the run shares
    // The row and its lines in one exchange, the copy in another; none on a file.
    const std::int64_t perInvoice = db().engine() == db::Engine::Sqlite ? 0 : 2;
    for (const char *number : { "42", "43" }) {
        const std::int32_t key = keyOf(number);
        const std::int64_t before = db().roundTrips();
        copies.keep(key, {});
        EXPECT_EQ(db().roundTrips() - before, perInvoice) << number;
    }
    ASSERT_TRUE(db().commitTransaction());
    EXPECT_EQ((QStringList { copyOf("41"), copyOf("42"), copyOf("43") }), imported);
}

TEST_F(ImportedCopies, AnInvoiceThatIsGoneIsToldFromAReadThatFailed)
{
    qb::ImportedInvoiceCopies copies(db());
    const std::int32_t gone = keyOf("43");
    run("DELETE FROM InvoiceDetail WHERE InvNomer = '43'");
    run("DELETE FROM Invoice WHERE InvKey = ?", { gone });
    try {
        copies.keep(gone, {});
        ADD_FAILURE() << "a gone invoice was kept";
    } catch (const qb::ExportFailure &failure) {
        EXPECT_TRUE(failure.description().contains(QStringLiteral("InvKey %1 is not there").arg(gone)))
            << failure.description().toStdString();
    }
    // A read the engine refuses reports the engine's error.
    run("ALTER TABLE InvoiceDetail RENAME TO InvoiceDetailAway");
    try {
        copies.keep(keyOf("42"), {});
        ADD_FAILURE() << "a failed read was kept";
    } catch (const qb::ExportFailure &failure) {
        EXPECT_TRUE(failure.description().contains(QStringLiteral("could not be read: ")))
            << failure.description().toStdString();
        EXPECT_FALSE(failure.description().contains(QStringLiteral("not there")));
    }
    run("ALTER TABLE InvoiceDetailAway RENAME TO InvoiceDetail");
    copies.keep(keyOf("41"), {});
    EXPECT_FALSE(copyOf("41").isEmpty());
}
