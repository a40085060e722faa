// One clerk's ordinary steps with numbered documents: a window opened
// before others saved stores the lower number it was proposed, the list
// deletes one, and the last number used never goes back; the next windows,
// the register and the draws after a taken number go on past the highest
// number stored, and what the clerk is told names the right document and
// number.

#include "documents/clerks/clerksession.h"
#include "documents/clerks/savesatstart.h"
#include "documents/clerks/statementruns.h"
#include "documents/clerks/transactionstarts.h"
#include "documents/clerks/widgetclerksfixture.h"

#include "core/connection/companysettings.h"
#include "core/numbering/numberorder.h"
#include "core/numbering/numbering.h"
#include "core/values/fieldvalues.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/party/partyheader.h"
#include "documents/frame/save/deleteddocument.h"
#include "documents/pos/frmpos.h"
#include "documents/pos/frmtotalpos.h"
#include "documents/purchasing/order/purchaseorderinstaller.h"
#include "documents/purchasing/receiving/receivinginstaller.h"
#include "lists/engine/listmode.h"
#include "lists/frame/listcommands.h"
#include "lists/records/documentdeleter.h"
#include "lists/records/recorddeleter.h"
#include "platform/db/connectionlimits.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogs.h"
#include "preview/window/previewopener.h"
#include "support/stalledclerk.h"
#include "support/stallingproxy.h"
#include "support/testenv.h"

#include <QLineEdit>
#include <QPushButton>

using tiz::Value;
using tiz::documents::DocumentEditor;
using tiz::lists::DocumentDeleter;

namespace {

Value numbersRiseKey(std::int64_t key)
{
    return Value(static_cast<long long>(key));
}

// A numbered kind as its window and its list know it.
struct NumberedKind
{
    const char *kind;        // pbRegim, also the list's mode
    const char *party;       // Customer / Vendor
    const char *table;       // where it is stored
    const char *numberColumn;
    const char *lastNumColumn;
};

class NumbersRiseDbTest : public tiz::test::WidgetClerksFixture
{
protected:
    void SetUp() override
    {
        WidgetClerksFixture::SetUp();
        if (HasFatalFailure())
            return;
        Module1::gAmountDecimals = 2;
        Module1::gAmountFormat = QStringLiteral("#0.00");
        Module1::gPriceFormat = QStringLiteral("#0.00");
        tiz::preview::setTemplatePreviewOpener([](const tiz::preview::PrintRequest &, tiz::preview::PreviewShow,
                                                  QWidget *) {});
        carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
        vera = addParty(QStringLiteral("Vendor"), QStringLiteral("V1"), QStringLiteral("Vera"));
    }
    QString widgetInsert() const override
    {
        return QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, InvDescription, "
                              "SalesPrice, ProdType, NonStock, NonDepleting, KeyCode) "
                              "VALUES ('W1', 'W1', 'Widget', 'Widget', 4, 1, 1, 1, 'Food')");
    }
    void TearDown() override
    {
        tiz::preview::setTemplatePreviewOpener({});
        PaymentFixture::TearDown();
    }

    std::int64_t partyOf(const NumberedKind &kind) const
    {
        return QLatin1String(kind.party) == QLatin1String("Vendor") ? vera : carla;
    }

    // A new payment of `kind` for `party` with a deposit typed, on `on` or
    // the test's own connection.
    std::unique_ptr<tiz::documents::Payment> newPayment(const QString &kind, std::int64_t party,
                                                        const QString &deposit = QStringLiteral("50"),
                                                        tiz::db::Connection *on = nullptr)
    {
        auto editor = open(kind, -1, std::int32_t(party), -1, on);
        type(editor->txtFields[8], deposit);
        return editor;
    }

    // A new document of the kind saved in a window of its own, at the
    // first press and without a word.
    struct Stored
    {
        std::int64_t key = 0;
        QString number;
    };
    Stored saveNew(const NumberedKind &kind)
    {
        const int told = responder.messages().size();
        Stored stored;
        if (isPayment(kind)) {
            auto editor = newPayment(QString::fromLatin1(kind.kind), partyOf(kind));
            EXPECT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
            stored = { editor->pbPaymentKey.toLongLong(), editor->pbPaymentNomer.trimmed() };
        } else {
            auto editor = newDocument(QString::fromLatin1(kind.kind), partyOf(kind));
            editor->cmdUpdate_Click();
            EXPECT_FALSE(editor->pbNew) << responder.lastPrompt().toStdString();
            stored = { editor->pbInvKey.toLongLong(), editor->pbInvNomer.trimmed() };
        }
        EXPECT_EQ(responder.messages().size(), told) << responder.lastPrompt().toStdString();
        return stored;
    }

    static bool isPayment(const NumberedKind &kind)
    {
        return QLatin1String(kind.table).startsWith(QLatin1String("Payment"));
    }

    QString lastNumber(const NumberedKind &kind)
    {
        return Module1::FieldText(scalar(QStringLiteral("SELECT %1 FROM LastNum").arg(QLatin1String(kind.lastNumColumn))))
            .toText()
            .trimmed();
    }

    int stored(const NumberedKind &kind, const QString &number)
    {
        return count(QStringLiteral("%1 WHERE %2 = ?").arg(QLatin1String(kind.table), QLatin1String(kind.numberColumn)),
                     { number });
    }
    // What the payment stored under `number` pays.
    double paidUnder(const NumberedKind &kind, const QString &number)
    {
        return scalar(QStringLiteral("SELECT PaidAmount FROM %1 WHERE PaymentNomer = ?").arg(QLatin1String(kind.table)),
                      { number })
            .toDouble();
    }

    // The register's sale of one widget paid in cash, through its screen.
    bool registerSale()
    {
        folder.writeFile(QStringLiteral("Pradmoor.ini"),
                         QStringLiteral("[POS]\nCustomer=%1\nWarehouse=1\nTemplate=5\nDiscount=0\nTax=0\nPreview=0\n")
                             .arg(carla)
                             .toUtf8());
        tiz::documents::frmPOS screen(db());
        EXPECT_TRUE(screen.Form_Load()) << responder.lastPrompt().toStdString();
        screen.AddItem(1, std::int32_t(item));
        responder.answerModal([](QDialog &dialog) {
            auto *window = dynamic_cast<tiz::documents::frmTotalPOS *>(&dialog);
            if (!window)
                return int(QDialog::Rejected);
            window->txtPayment->setText(QStringLiteral("5"));
            window->cmdSave->click();
            return window->result();
        });
        const int sales = count(QStringLiteral("Invoice WHERE KeyCode = 'Cash Sale'"));
        screen.cmdReceipt_Click();
        return count(QStringLiteral("Invoice WHERE KeyCode = 'Cash Sale'")) == sales + 1;
    }

    // The one clerk's sequence for `kind` (see the tests below).
    void saveBelowOthers(const NumberedKind &kind)
    {
        std::unique_ptr<tiz::documents::Payment> payment;
        std::unique_ptr<DocumentEditor> document;
        if (isPayment(kind))
            payment = newPayment(QString::fromLatin1(kind.kind), partyOf(kind));
        else
            document = newDocument(QString::fromLatin1(kind.kind), partyOf(kind));
        const QString proposed = (payment ? payment->txtFields[1] : document->txtFields[1])->text().trimmed();
        std::vector<Stored> others;
        for (int i = 0; i < 3; ++i)
            others.push_back(saveNew(kind));
        ASSERT_EQ(others.front().number, proposed);
        ASSERT_EQ(DocumentDeleter::remove(db(), QString::fromLatin1(kind.kind), others.front().key).outcome,
                  DocumentDeleter::Outcome::Deleted);
        const int told = responder.messages().size();
        if (payment) {
            ASSERT_TRUE(payment->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
            EXPECT_EQ(payment->pbPaymentNomer.trimmed(), proposed);
        } else {
            document->cmdUpdate_Click();
            ASSERT_FALSE(document->pbNew) << responder.lastPrompt().toStdString();
            EXPECT_EQ(document->pbInvNomer.trimmed(), proposed);
        }
        EXPECT_EQ(responder.messages().size(), told) << responder.lastPrompt().toStdString();
        EXPECT_EQ(lastNumber(kind), others.back().number);
        const Stored next = saveNew(kind);
        EXPECT_TRUE(tiz::numbering::ranksAbove(next.number, others.back().number)) << next.number.toStdString();
        if (payment) {
            EXPECT_EQ(next.number, Module1::NextNumber(Value(others.back().number)));
        }
        EXPECT_EQ(lastNumber(kind), next.number);
        EXPECT_EQ(stored(kind, next.number), 1);
    }

    std::int64_t carla = 0, vera = 0;
};

const NumberedKind kPayments[] = {
    { "Payment", "Customer", "Payment", "PaymentNomer", "PaymentNomer" },
    { "PaymentVen", "Vendor", "PaymentVen", "PaymentNomer", "PayVenNomer" },
};

const NumberedKind kDocuments[] = {
    { "Invoice", "Customer", "Invoice", "InvNomer", "InvNomer" },
    { "Order", "Customer", "SOrder", "InvNomer", "SOrdNomer" },
    { "Estimate", "Customer", "Estimate", "InvNomer", "EstimateNomer" },
    { "POrder", "Vendor", "POrder", "POrdNomer", "POrdNomer" },
    { "Receiver", "Vendor", "Receiver", "ReceiverNomer", "ReceiverNomer" },
};

// Window A opened; three of the kind saved in other windows; the first of
// them deleted from its list; A saved under the number it was proposed,
// which is free again. The last number used stays the third's, and the
// next window proposes the one after it and stores it at the first press.
TEST_F(NumbersRiseDbTest, AWindowSavedUnderALowerNumberLeavesTheLastNumberUsedWhereItWas)
{
    for (const NumberedKind &kind : kPayments) {
        SCOPED_TRACE(kind.kind);
        saveBelowOthers(kind);
    }
    // The register's sale pays with the customer payment after the last.
    const QString customerLast = lastNumber(kPayments[0]);
    ASSERT_TRUE(registerSale()) << responder.lastPrompt().toStdString();
    const QString paid = Module1::NextNumber(Value(customerLast));
    EXPECT_EQ(count(QStringLiteral("Payment WHERE PaymentNomer = ? AND KeyCode = 'Cash Sale'"), { paid }), 1);
    EXPECT_EQ(lastNumber(kPayments[0]), paid);
}

TEST_F(NumbersRiseDbTest, ADocumentSavedUnderALowerNumberLeavesTheLastNumberUsedWhereItWas)
{
    for (const NumberedKind &kind : kDocuments) {
        SCOPED_TRACE(kind.kind);
        saveBelowOthers(kind);
    }
    // The register's invoice passes over them all.
    const QString invoicesLast = lastNumber(kDocuments[0]);
    ASSERT_TRUE(registerSale()) << responder.lastPrompt().toStdString();
    const QString sold
        = scalar(QStringLiteral("SELECT InvNomer FROM Invoice WHERE KeyCode = 'Cash Sale'")).toText().trimmed();
    EXPECT_TRUE(tiz::numbering::ranksAbove(sold, invoicesLast)) << sold.toStdString();
    EXPECT_EQ(lastNumber(kDocuments[0]), invoicesLast) << "the register records no invoice number";
}

// A company whose last payment number was set back below the payments
// stored, as saves used to leave it: more numbers are taken past it than
// any fixed number of draws. The window proposes the first free number past
// every one of them and stores it at the first press without a word (none
// was taken meanwhile); the register's sale passes over them as well.
TEST_F(NumbersRiseDbTest, APaymentWindowProposesANumberPastTheStoredOnes)
{
    for (const NumberedKind &kind : kPayments) {
        SCOPED_TRACE(kind.kind);
        run(QStringLiteral("UPDATE LastNum SET %1 = '0000587'").arg(QLatin1String(kind.lastNumColumn)));
        for (int n = 588; n <= 596; ++n)
            run(QStringLiteral("INSERT INTO %1 (PaymentNomer, Total, PaidAmount) VALUES (?, 1, 1)")
                    .arg(QLatin1String(kind.table)),
                { QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0')) });
        auto editor = newPayment(QString::fromLatin1(kind.kind), partyOf(kind));
        ASSERT_EQ(editor->txtFields[1]->text().trimmed(), QStringLiteral("0000597"));
        const int told = responder.messages().size();
        ASSERT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
        EXPECT_EQ(editor->pbPaymentNomer.trimmed(), QStringLiteral("0000597"));
        EXPECT_EQ(responder.messages().size(), told) << responder.lastPrompt().toStdString();
        EXPECT_EQ(lastNumber(kind), QStringLiteral("0000597"));
        EXPECT_EQ(stored(kind, QStringLiteral("0000597")), 1);
    }
    run(QStringLiteral("UPDATE LastNum SET PaymentNomer = '0000590'"));
    ASSERT_TRUE(registerSale()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("Payment WHERE PaymentNomer = '0000598' AND KeyCode = 'Cash Sale'")), 1);
    EXPECT_EQ(lastNumber(kPayments[0]), QStringLiteral("0000598"));
}

// Two clerks' windows of a kind proposed the same number; the second to
// save is told the number drawn in the kind's own words.
TEST_F(NumbersRiseDbTest, TheNumberDrawnIsToldInTheKindsOwnWords)
{
    const struct
    {
        const char *kind;
        const char *party;
        const char *noun;
    } cases[] = {
        { "Order", "Customer", "sales order" },
        { "POrder", "Vendor", "purchase order" },
        { "SaleReceipt", "Customer", "sales receipt" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        const std::int64_t party = QLatin1String(c.party) == QLatin1String("Vendor") ? vera : carla;
        auto mine = newDocument(QString::fromLatin1(c.kind), party);
        auto theirs = newDocument(QString::fromLatin1(c.kind), party, otherClerk.get());
        const QString proposed = mine->txtFields[1]->text().trimmed();
        ASSERT_EQ(theirs->txtFields[1]->text().trimmed(), proposed);
        theirs->cmdUpdate_Click();
        ASSERT_FALSE(theirs->pbNew) << responder.lastPrompt().toStdString();
        const int told = responder.messages().size();
        mine->cmdUpdate_Click();
        ASSERT_FALSE(mine->pbNew) << responder.lastPrompt().toStdString();
        ASSERT_EQ(responder.messages().size(), told + 1);
        EXPECT_EQ(responder.lastPrompt(), QStringLiteral("Number %1 was taken by another user meanwhile: this %2 was "
                                                         "stored as number %3.")
                                              .arg(proposed, QLatin1String(c.noun), mine->pbInvNomer.trimmed()));
    }
}

// Two payment windows of each kind proposed the same number. As this
// clerk's save begins, after its check of the number, the other clerk
// saves hers under it. The save finds the number taken as it writes the
// payment's row, draws the next and sends its application row once, under
// it, in the one transaction it began.
TEST_F(NumbersRiseDbTest, APaymentWhoseNumberIsTakenAsItsSaveBeginsSendsItsRowsOnce)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "a file's write transaction holds the database from its start: no other clerk stores then";
    const char *const detailTables[] = { "PaymentDetail", "PaymentDetailVen" };
    for (size_t k = 0; k < std::size(kPayments); ++k) {
        const NumberedKind &kind = kPayments[k];
        SCOPED_TRACE(kind.kind);
        auto mine = newPayment(QString::fromLatin1(kind.kind), partyOf(kind));
        auto theirs = newPayment(QString::fromLatin1(kind.kind), partyOf(kind), QStringLiteral("70"), otherClerk.get());
        const QString proposed = mine->txtFields[1]->text().trimmed();
        ASSERT_EQ(theirs->txtFields[1]->text().trimmed(), proposed);
        tiz::test::ClerkSession session(detailTables[k]);
        const tiz::test::SavesAtStart saves = tiz::test::saveAsTheOtherSavesAtItsStart(
            session, [&] { return mine->cmdUpdate_Click(); }, [&] { return theirs->cmdUpdate_Click(); });
        ASSERT_TRUE(saves.mine) << responder.lastPrompt().toStdString();
        EXPECT_EQ(saves.stepsLeft, 0u);
        ASSERT_TRUE(saves.theirs) << responder.lastPrompt().toStdString();
        ASSERT_EQ(theirs->pbPaymentNomer.trimmed(), proposed);
        const QString drawn = mine->pbPaymentNomer.trimmed();
        EXPECT_EQ(drawn, Module1::NextNumber(Value(proposed)));
        EXPECT_EQ(responder.lastPrompt(), QStringLiteral("Number %1 was taken by another user meanwhile: this payment "
                                                         "was stored as number %2.")
                                              .arg(proposed, drawn));
        EXPECT_EQ(session.starts, 1);
        EXPECT_EQ(session.takenBack, 0);
        EXPECT_EQ(session.rowsSent, 1);
        for (const auto &[number, paid] : { std::pair { drawn, 50.0 }, { proposed, 70.0 } }) {
            SCOPED_TRACE(number.toStdString());
            EXPECT_EQ(stored(kind, number), 1);
            EXPECT_DOUBLE_EQ(paidUnder(kind, number), paid);
            EXPECT_EQ(
                count(QStringLiteral("%1 WHERE PaymentNomer = ?").arg(QLatin1String(detailTables[k])), { number }), 1);
        }
        EXPECT_EQ(lastNumber(kind), drawn);
    }
}

// Three windows proposed the same invoice number: this clerk's and two of
// the other clerk's. As this clerk's save starts, the other clerk saves
// the first of hers, which takes the number proposed; the save draws the
// next, and right after the draw found it free the other clerk saves her
// second, which draws that same next number itself and takes it. The save
// draws once more and stores the invoice under the third number, sending
// its line once, and the clerk is told the number proposed and the one it
// got.
TEST_F(NumbersRiseDbTest, ANumberDrawnAndTakenInTurnIsDrawnAgainUntilOneIsFree)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "a file's write transaction holds the database from its start: no other clerk stores then";
    auto mine = newDocument(QStringLiteral("Invoice"), carla);
    auto theirFirst = newDocument(QStringLiteral("Invoice"), carla, otherClerk.get());
    auto theirSecond = newDocument(QStringLiteral("Invoice"), carla, otherClerk.get());
    const QString proposed = mine->txtFields[1]->text().trimmed();
    ASSERT_EQ(theirFirst->txtFields[1]->text().trimmed(), proposed);
    ASSERT_EQ(theirSecond->txtFields[1]->text().trimmed(), proposed);
    const QString second = Module1::NextNumber(Value(proposed));
    const QString third = Module1::NextNumber(Value(second));
    QStringList theirs;
    const auto theySave = [&](DocumentEditor &editor) {
        editor.cmdUpdate_Click();
        EXPECT_FALSE(editor.pbNew) << responder.lastPrompt().toStdString();
        theirs << editor.pbInvNomer.trimmed();
    };
    // The draw's look whether the next number is stored: the number is then
    // the draw's answer.
    const auto nextLookedAt = [&](const QString &sql, const QList<Value> &values) {
        return sql.startsWith(QLatin1String("SELECT COUNT(*) FROM Invoice WHERE InvNomer"))
               && values.contains(Value(second));
    };
    const int told = responder.messages().size();
    tiz::test::ClerkSession session("InvoiceDetail");
    const auto theirTurn = [&](DocumentEditor &editor) {
        session.othersTurn = true;
        theySave(editor);
        session.othersTurn = false;
    };
    {
        tiz::test::TransactionStarts starts({ [&] { theirTurn(*theirFirst); } });
        tiz::test::StatementRuns runs({ { nextLookedAt, [&] { theirTurn(*theirSecond); } } });
        mine->cmdUpdate_Click();
        EXPECT_EQ(starts.left(), 0u);
        EXPECT_EQ(runs.left(), 0u) << "no draw of the next number";
    }
    // Drawn twice in the transaction it began, its line sent once.
    EXPECT_EQ(session.starts, 1);
    EXPECT_EQ(session.takenBack, 0);
    EXPECT_EQ(session.rowsSent, 1);
    EXPECT_EQ(theirs, QStringList({ proposed, second }));
    ASSERT_FALSE(mine->pbNew) << responder.lastPrompt().toStdString();
    EXPECT_EQ(mine->pbInvNomer.trimmed(), third);
    EXPECT_EQ(mine->txtFields[1]->text().trimmed(), third);
    QStringList said;
    for (qsizetype i = told; i < responder.messages().size(); ++i)
        said << responder.messages().at(i).prompt;
    const QString drawn = QStringLiteral("Number %1 was taken by another user meanwhile: this invoice was stored as "
                                         "number %2.");
    EXPECT_EQ(said, QStringList({ drawn.arg(proposed, second), drawn.arg(proposed, third) }));
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ? AND InvKey = ?"),
                    { third, numbersRiseKey(mine->pbInvKey.toLongLong()) }),
              1);
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE InvNomer = ?"), { third }), 1);
    for (const QString &number : { proposed, second, third })
        EXPECT_EQ(stored(kDocuments[0], number), 1) << number.toStdString();
    EXPECT_EQ(lastNumber(kDocuments[0]), third);
}

// The number the window proposed was taken before Save: the first check
// draws the next, and right after the draw another clerk's window, which
// proposed the same number, takes the one drawn. The check draws again
// until a number is free, before any write, and the invoice is stored
// under the third number.
TEST_F(NumbersRiseDbTest, TheFirstCheckDrawsUntilANumberIsFree)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "a file tells no statement it runs to the test";
    auto mine = newDocument(QStringLiteral("Invoice"), carla);
    auto theirFirst = newDocument(QStringLiteral("Invoice"), carla, otherClerk.get());
    auto theirSecond = newDocument(QStringLiteral("Invoice"), carla, otherClerk.get());
    const QString proposed = mine->txtFields[1]->text().trimmed();
    ASSERT_EQ(theirSecond->txtFields[1]->text().trimmed(), proposed);
    const QString second = Module1::NextNumber(Value(proposed));
    const QString third = Module1::NextNumber(Value(second));
    theirFirst->cmdUpdate_Click();
    ASSERT_EQ(theirFirst->pbInvNomer.trimmed(), proposed) << responder.lastPrompt().toStdString();
    // The draw's look whether the number it found is stored, after the check
    // that found the number proposed taken: the number drawn is then the
    // draw's answer.
    bool checked = false;
    const auto drawAfterTheCheck = [&](const QString &sql, const QList<Value> &values) {
        if (values.contains(Value(proposed))) {
            checked = true;
            return false;
        }
        return checked && sql.startsWith(QLatin1String("SELECT COUNT(*) FROM Invoice WHERE InvNomer"));
    };
    QString theirs;
    {
        tiz::test::StatementRuns runs({ { drawAfterTheCheck, [&] {
                                             theirSecond->cmdUpdate_Click();
                                             theirs = theirSecond->pbInvNomer.trimmed();
                                         } } });
        mine->cmdUpdate_Click();
        EXPECT_EQ(runs.left(), 0u) << "no draw after the check";
    }
    ASSERT_EQ(theirs, second) << "the other clerk's window took no number right after the draw";
    ASSERT_FALSE(mine->pbNew) << responder.lastPrompt().toStdString();
    EXPECT_EQ(mine->pbInvNomer.trimmed(), third);
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ? AND InvKey = ?"),
                    { third, numbersRiseKey(mine->pbInvKey.toLongLong()) }),
              1);
    for (const QString &number : { proposed, second, third })
        EXPECT_EQ(stored(kDocuments[0], number), 1) << number.toStdString();
}

// The same with a payment of each kind: the first check finds the number
// proposed taken and draws the next, which another clerk's payment takes
// right after the draw; the check draws again, and the payment is stored
// under the third number, the clerk told the number proposed and that one.
TEST_F(NumbersRiseDbTest, ThePaymentsFirstCheckDrawsUntilANumberIsFree)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "a file tells no statement it runs to the test";
    for (const NumberedKind &kind : kPayments) {
        SCOPED_TRACE(kind.kind);
        const QString mode = QString::fromLatin1(kind.kind);
        auto mine = newPayment(mode, partyOf(kind));
        auto theirFirst = newPayment(mode, partyOf(kind), QStringLiteral("70"), otherClerk.get());
        auto theirSecond = newPayment(mode, partyOf(kind), QStringLiteral("80"), otherClerk.get());
        const QString proposed = mine->txtFields[1]->text().trimmed();
        ASSERT_EQ(theirSecond->txtFields[1]->text().trimmed(), proposed);
        const QString second = Module1::NextNumber(Value(proposed));
        const QString third = Module1::NextNumber(Value(second));
        ASSERT_TRUE(theirFirst->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
        ASSERT_EQ(theirFirst->pbPaymentNomer.trimmed(), proposed);
        // The draw's look whether the number it found is stored, after the
        // check that found the number proposed taken.
        bool checked = false;
        const QString drawLook = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PaymentNomer").arg(QLatin1String(kind.table));
        const auto drawAfterTheCheck = [&](const QString &sql, const QList<Value> &values) {
            if (values.contains(Value(proposed))) {
                checked = true;
                return false;
            }
            return checked && sql.startsWith(drawLook);
        };
        QString theirs;
        {
            tiz::test::StatementRuns runs({ { drawAfterTheCheck, [&] {
                                                 theirSecond->cmdUpdate_Click();
                                                 theirs = theirSecond->pbPaymentNomer.trimmed();
                                             } } });
            EXPECT_TRUE(mine->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
            EXPECT_EQ(runs.left(), 0u) << "no draw after the check";
        }
        ASSERT_EQ(theirs, second) << "the other clerk's payment took no number right after the draw";
        ASSERT_FALSE(mine->pbNew) << responder.lastPrompt().toStdString();
        EXPECT_EQ(mine->pbPaymentNomer.trimmed(), third);
        EXPECT_EQ(responder.lastPrompt(), QStringLiteral("Number %1 was taken by another user meanwhile: this payment "
                                                         "was stored as number %2.")
                                              .arg(proposed, third));
        for (const auto &[number, paid] : { std::pair { proposed, 70.0 }, { second, 80.0 }, { third, 50.0 } }) {
            SCOPED_TRACE(number.toStdString());
            EXPECT_EQ(stored(kind, number), 1);
            EXPECT_DOUBLE_EQ(paidUnder(kind, number), paid);
        }
        EXPECT_EQ(lastNumber(kind), third);
    }
}

// A purchase order whose vendor another clerk deleted says "purchase
// order" in its refusal.
TEST_F(NumbersRiseDbTest, APurchaseOrderForADeletedVendorIsNamedInWords)
{
    const std::int64_t gone = addParty(QStringLiteral("Vendor"), QStringLiteral("V9"), QStringLiteral("Gone"));
    auto editor = newDocument(QStringLiteral("POrder"), gone);
    const tiz::lists::ListMode *mode = tiz::lists::findListMode(QStringLiteral("Vendor"));
    ASSERT_TRUE(mode);
    ASSERT_EQ(tiz::lists::RecordDeleter::remove(*otherClerk, *mode, gone).outcome,
              tiz::lists::RecordDeleter::Outcome::Deleted);
    editor->cmdUpdate_Click();
    const QString told = responder.lastPrompt();
    EXPECT_TRUE(told.startsWith(QStringLiteral("The purchase order could not be saved: vendor V9 (Gone Ltd) has "
                                               "been deleted by another user meanwhile.")))
        << told.toStdString();
    EXPECT_EQ(count(QStringLiteral("POrder")), 0);
}

// An invoice open here that another clerk deleted, its number then taken by
// a new invoice: its Save says it was deleted, not that its number exists.
TEST_F(NumbersRiseDbTest, AnOpenInvoiceDeletedAndItsNumberTakenIsToldDeleted)
{
    auto first = newDocument(QStringLiteral("Invoice"), carla);
    first->cmdUpdate_Click();
    ASSERT_FALSE(first->pbNew) << responder.lastPrompt().toStdString();
    const std::int64_t key = first->pbInvKey.toLongLong();
    const QString number = first->pbInvNomer.trimmed();
    ASSERT_TRUE(first->rsD.setValueAt(0, first->rsD.fieldIndex(QStringLiteral("Description")), QStringLiteral("Typed")));
    first->SetChanged(true);
    ASSERT_EQ(DocumentDeleter::remove(*otherClerk, QStringLiteral("Invoice"), key).outcome,
              DocumentDeleter::Outcome::Deleted);
    auto taking = newDocument(QStringLiteral("Invoice"), carla, otherClerk.get());
    type(taking->txtFields[1], number);
    taking->setHeader(QStringLiteral("InvNomer"), number);
    taking->cmdUpdate_Click();
    ASSERT_FALSE(taking->pbNew) << responder.lastPrompt().toStdString();
    ASSERT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ?"), { number }), 1);

    const int told = responder.messages().size();
    first->cmdUpdate_Click();
    ASSERT_GT(responder.messages().size(), told);
    const QString said = responder.messages().at(told).prompt;
    EXPECT_EQ(said, tiz::documents::DeletedDocument::message());
    EXPECT_FALSE(said.contains(QStringLiteral("already exists"))) << said.toStdString();
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ?"), { number }), 1);
}

// The order's payments are offered to the invoice; while the question is
// open another clerk stores the proposed number: the invoice is stored
// under the one drawn, the answer given follows it there without the
// question asked again, and the clerk is told the number stored.
TEST_F(NumbersRiseDbTest, ThePrepaymentAnswerFollowsTheInvoiceToTheNumberItGets)
{
    const std::int64_t order = addDocument(QStringLiteral("SOrder"), QStringLiteral("0000009"), carla, 100);
    addApplication(QStringLiteral("PaymentDetail"), QStringLiteral("P1"), QStringLiteral("Order"), order, 40);
    auto editor = newDocument(QStringLiteral("Invoice"), carla);
    editor->setHeader(QStringLiteral("OrdKey"), numbersRiseKey(order));
    editor->setHeader(QStringLiteral("OrdNomer"), QStringLiteral("0000009"));
    const QString proposed = editor->txtFields[1]->text().trimmed();
    responder.answerMessageAfter(
        [&] {
            auto other = newDocument(QStringLiteral("Invoice"), carla, otherClerk.get());
            other->cmdUpdate_Click();
            EXPECT_EQ(other->pbInvNomer.trimmed(), proposed);
        },
        tiz::ui::vbYes);
    responder.setDefaultMessageAnswer(tiz::ui::vbOK);
    const int told = responder.messages().size();
    editor->cmdUpdate_Click();
    ASSERT_FALSE(editor->pbNew) << responder.lastPrompt().toStdString();
    const QString stored = editor->pbInvNomer.trimmed();
    ASSERT_NE(stored, proposed);
    const QString question = QStringLiteral("You have Payment # P1; to Order number 0000009\r"
                                            " Want to transfer it on Invoice number%1 ?");
    QStringList said;
    for (qsizetype i = told; i < responder.messages().size(); ++i)
        said << responder.messages().at(i).prompt;
    EXPECT_EQ(said, (QStringList{ question.arg(proposed),
                                  QStringLiteral("Number %1 was taken by another user meanwhile: this invoice was "
                                                 "stored as number %2.")
                                      .arg(proposed, stored) }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT InvNomer FROM PaymentDetail WHERE PaymentNomer = 'P1'")).toText(), stored);
}

// The list's Delete on a server that stopped answering: each press waits
// for one answer limit, a later press on its one try to open the
// connection again, and sends nothing into that try to wait on once more.
TEST_F(NumbersRiseDbTest, EachDeleteOnASilentServerTriesTheServerOnce)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "a file has no server to wait for";
    constexpr int kAnswerSeconds = 2;
    tiz::test::StalledClerk stalled(kAnswerSeconds);
    ASSERT_TRUE(stalled.open(database.parameters()));
    tiz::db::Connection &clerk = *stalled.connection();
    const std::int64_t invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("0000001"), carla, 10);
    ASSERT_EQ(clerk.scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toInteger(), 1);
    stalled.proxy()->holdToServer(true);
    stalled.proxy()->holdToClient(true);
    tiz::db::Recordset listed;
    ASSERT_TRUE(listed.open(db(), QStringLiteral("SELECT InvKey FROM Invoice")));
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        const int connections = stalled.proxy()->accepted();
        const long long exchanges = clerk.roundTrips();
        const DocumentDeleter::Result result = DocumentDeleter::remove(clerk, QStringLiteral("Invoice"), invoice);
        EXPECT_EQ(result.outcome, DocumentDeleter::Outcome::Failed);
        // The first press waits on the session it has; each later one on
        // one try to open it again.
        EXPECT_EQ(stalled.proxy()->accepted() - connections, press == 1 ? 0 : 1);
        // Only the first press's statement goes out (and waits for its
        // answer); a later one ends with its try to open the connection,
        // nothing sent to wait on the attempt that got no answer.
        if (press == 1) {
            EXPECT_GE(clerk.roundTrips() - exchanges, 1);
        } else {
            EXPECT_EQ(clerk.roundTrips() - exchanges, 0);
        }
        const int shown = responder.messages().size();
        EXPECT_FALSE(tiz::lists::ListCommands::finishDocumentDelete(result, clerk, listed));
        ASSERT_EQ(responder.messages().size(), shown + 1);
        const QString told = responder.lastPrompt();
        EXPECT_TRUE(told.startsWith(QStringLiteral("The server does not answer. No answer came within %1 seconds")
                                        .arg(kAnswerSeconds)))
            << told.toStdString();
    }
    stalled.proxy()->forwardAll();
    EXPECT_EQ(count(QStringLiteral("Invoice")), 1);
}

}  // namespace
