#include "documents/payments/paymentfixture.h"

#include "controls/statusline.h"
#include "core/connection/companysettings.h"
#include "core/printsettings/printkeys.h"
#include "core/settings/globals.h"
#include "core/settings/modini.h"
#include "core/values/fieldvalues.h"
#include "platform/db/statement.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "layouts/preview/fixedlayoutpreview.h"
#include "preview/options/printoptionsdialog.h"
#include "preview/window/previewopener.h"
#include "platform/ui/dialogs.h"
#include "templates/builtins/builtintemplates.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QRadioButton>
#include <QAction>
#include <QTest>

using tiz::Value;
using tiz::documents::Payment;

namespace {

class PaymentDbTest : public tiz::test::PaymentFixture
{
protected:
    // Every stored column of the payment numbered `number` in `table`.
    QStringList storedPayment(const QString &table, const QString &number)
    {
        tiz::db::Statement row = db().prepare(
            QStringLiteral("SELECT PaymentNomer, Date, DatePaid, Customer, PaymentMethod, CreditCard, Comments, "
                           "KeyCode, Total, Deposit, PaidAmount, Status, TemplateKey, UserKey, DateEdit FROM %1 "
                           "WHERE PaymentNomer = ?")
                .arg(table));
        EXPECT_TRUE(row.exec({ number }));
        QStringList values;
        if (row.next())
            for (int i = 0; i < 15; ++i)
                values << row.value(i).toText();
        return values;
    }
    // The stored application rows: kind, document, number, balance, applied, notes, status.
    QStringList storedApplications(const QString &table, const QString &number)
    {
        tiz::db::Statement rows = db().prepare(
            QStringLiteral("SELECT Payment, InvKey, InvNomer, BalanceDue, PaidAmount, Notes, Status FROM %1 "
                           "WHERE PaymentNomer = ? ORDER BY PayDetKey")
                .arg(table));
        EXPECT_TRUE(rows.exec({ number }));
        QStringList values;
        while (rows.next()) {
            QStringList row;
            for (int i = 0; i < 7; ++i)
                row << rows.value(i).toText();
            values << row.join(QLatin1Char('|'));
        }
        return values;
    }
    double balanceIn(const QString &view, std::int64_t key)
    {
        return scalar(QStringLiteral("SELECT BalanceDue FROM %1 WHERE InvKey = ?").arg(view),
                      { Value(static_cast<long long>(key)) })
            .toDouble();
    }
    // Applies document `key` through "&Invoice" (or "&Orders").
    // The File menu's "&Save", as the user picks it.
    static void saveFromTheMenu(Payment &editor)
    {
        for (QAction *action : editor.findChildren<QAction *>()) {
            if (action->text() == QLatin1String("&Save") && !action->menu()) {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no Save in the menu";
    }

    void apply(Payment &editor, std::int64_t key, bool order = false)
    {
        picks.push_back(std::int32_t(key));
        if (order)
            editor.cmdOrder_Click();
        else
            editor.cmdProduct_Click();
    }
};

// A new payment of each mode: the next number after its own LastNum column,
// today's dates, one empty row, nothing to save yet, the mode's captions.
TEST_F(PaymentDbTest, NewPaymentPerMode)
{
    run(QStringLiteral("UPDATE LastNum SET PaymentNomer = '0000011', PayVenNomer = 'V-009'"));
    struct Case
    {
        const char *mode, *number, *party, *deposit, *title, *documentButton;
    };
    const Case cases[] = {
        // The screen template's captions where the mode's window applies one.
        { "Payment", "0000012", "Customer", "Deposit", "Payment", "&Invoice" },
        { "PaymentOrd", "0000012", "Customer", "Deposit:", "Payment", "&Invoice" },
        { "PaymentVen", "V-010", "Vendor", "Credit", "Payment to Vendor", "Receiver" },
        { "PaymentVenOrd", "V-010", "Vendor", "Credit:", "Payment to Vendor", "Receiver" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        auto editor = open(QLatin1String(c.mode));
        EXPECT_EQ(editor->txtFields[1]->text(), QLatin1String(c.number));
        EXPECT_EQ(editor->header(QStringLiteral("Date")).toDateTime().date(), clock.now().date());
        EXPECT_EQ(editor->header(QStringLiteral("DatePaid")).toDateTime().date(), clock.now().date());
        EXPECT_EQ(editor->rsD.recordCount(), 1);
        EXPECT_TRUE(cell(*editor, 0, "InvKey").isEmptyOrNull());
        EXPECT_EQ(editor->header(QStringLiteral("Total")).toDouble(), 0);
        EXPECT_EQ(editor->header(QStringLiteral("PaidAmount")).toDouble(), 0);
        EXPECT_FALSE(editor->cmdUpdate->isEnabled());
        EXPECT_TRUE(editor->cmdCustomer->isEnabled());
        EXPECT_EQ(editor->label(0)->text(), QLatin1String(c.party));
        EXPECT_EQ(editor->label(19)->text(), QLatin1String(c.deposit));
        EXPECT_EQ(editor->windowTitle(), QLatin1String(c.title));
        EXPECT_EQ(editor->cmdProduct->text(), QLatin1String(c.documentButton));
    }
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
}

// Opened from the viewer of a document with 250 open, a new payment of each
// mode applies the whole balance, changed and with its party locked.
TEST_F(PaymentDbTest, ViewerPrefillsTheWholeOpenBalance)
{
    const std::int64_t customer = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    const std::int64_t vendor = addParty(QStringLiteral("Vendor"), QStringLiteral("V1"), QStringLiteral("Victor"));
    struct Case
    {
        const char *mode, *table, *word, *detail;
        std::int64_t party;
    };
    const Case cases[] = {
        { "Payment", "Invoice", "Invoice", "PaymentDetail", customer },
        { "PaymentOrd", "SOrder", "Order", "PaymentDetail", customer },
        { "PaymentVen", "Receiver", "Receive", "PaymentDetailVen", vendor },
        { "PaymentVenOrd", "POrder", "POrder", "PaymentDetailVen", vendor },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        const QString number = QStringLiteral("D-%1").arg(QLatin1String(c.word));
        const std::int64_t document = addDocument(QLatin1String(c.table), number, c.party, 300);
        addApplication(QLatin1String(c.detail), QStringLiteral("OLD"), QLatin1String(c.word), document, 50);
        auto editor = open(QLatin1String(c.mode), -1, std::int32_t(c.party), std::int32_t(document));
        EXPECT_EQ(cell(*editor, 0, "Payment").toText(), QLatin1String(c.word));
        EXPECT_EQ(cell(*editor, 0, "InvKey").toInteger(), document);
        EXPECT_EQ(cell(*editor, 0, "InvNomer").toText(), number);
        EXPECT_EQ(cell(*editor, 0, "Date").toDateTime().date(), documentDate);
        EXPECT_DOUBLE_EQ(cell(*editor, 0, "BalanceDue").toDouble(), 250);
        EXPECT_DOUBLE_EQ(cell(*editor, 0, "PaidAmount").toDouble(), 250);
        EXPECT_DOUBLE_EQ(editor->header(QStringLiteral("Total")).toDouble(), 250);
        EXPECT_DOUBLE_EQ(editor->header(QStringLiteral("PaidAmount")).toDouble(), 250);
        EXPECT_TRUE(editor->cmdUpdate->isEnabled());
        EXPECT_FALSE(editor->cmdCustomer->isEnabled());
        EXPECT_FALSE(editor->txtCustomNomer->isEnabled());
        EXPECT_EQ(editor->txtCustomNomer->text(),
                  editor->side()->vendor ? QStringLiteral("Victor") : QStringLiteral("Carla"));
    }
}

// A payment without a party takes the party of the invoice it applies, and
// a picked row overwrites the current one; "&New item" adds a row first.
TEST_F(PaymentDbTest, AppliedInvoiceSetsThePartyAndOverwritesTheCurrentRow)
{
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    const std::int64_t first = addDocument(QStringLiteral("Invoice"), QStringLiteral("I1"), carla, 70);
    const std::int64_t second = addDocument(QStringLiteral("Invoice"), QStringLiteral("I2"), carla, 30);
    auto editor = open(QStringLiteral("Payment"));
    apply(*editor, first);
    ASSERT_EQ(pickerRequests.size(), 1u);
    EXPECT_EQ(pickerRequests[0].regim, QStringLiteral("Invoice"));
    EXPECT_EQ(pickerRequests[0].parent, 0);
    EXPECT_EQ(editor->header(QStringLiteral("Customer")).toInteger(), carla);
    EXPECT_EQ(editor->txtCustomNomer->text(), QStringLiteral("Carla"));
    EXPECT_FALSE(editor->cmdCustomer->isEnabled());
    EXPECT_EQ(editor->statusLine()->Stext(), QStringLiteral("This payment is already connected to the invoices"));
    apply(*editor, second);
    EXPECT_EQ(pickerRequests[1].parent, carla);
    ASSERT_EQ(editor->rsD.recordCount(), 1);
    EXPECT_EQ(cell(*editor, 0, "InvNomer").toText(), QStringLiteral("I2"));
    editor->cmdNewItem_Click();
    apply(*editor, first);
    ASSERT_EQ(editor->rsD.recordCount(), 2);
    EXPECT_EQ(cell(*editor, 1, "InvNomer").toText(), QStringLiteral("I1"));
    EXPECT_DOUBLE_EQ(editor->header(QStringLiteral("Total")).toDouble(), 100);
    // The picker chose nothing: nothing changes.
    editor->cmdProduct_Click();
    EXPECT_EQ(editor->rsD.recordCount(), 2);
}

// The party box shows the party's number after a choice in the party list
// ("C-101"), its name when the party has no number (a chosen party is never
// refused as missing), and the name of the party an applied document of
// another party makes the payment's, as a stored payment shows it.
TEST_F(PaymentDbTest, ThePartyBoxShowsThePickedPartysNumberAndADocumentsPartysName)
{
    const struct
    {
        const char *mode, *table, *documentTable;
    } sides[] = { { "Payment", "Customer", "Invoice" }, { "PaymentVen", "Vendor", "Receiver" } };
    for (const auto &side : sides) {
        SCOPED_TRACE(side.mode);
        const QString table = QLatin1String(side.table);
        const QString number = table.left(1) + QStringLiteral("-101");
        const std::int64_t first = addParty(table, number, QStringLiteral("Carla ") + table);
        const std::int64_t second = addParty(table, table.left(1) + QStringLiteral("-202"), QStringLiteral("Dora ") + table);
        const std::int64_t unnumbered = addParty(table, QString(), QStringLiteral("Nina ") + table);
        const std::int64_t document = addDocument(QLatin1String(side.documentTable), table.left(1) + QStringLiteral("D1"),
                                                  second, 50);
        auto editor = open(QLatin1String(side.mode));
        picks.push_back(std::int32_t(first));
        editor->cmdCustomer_Click();
        EXPECT_EQ(editor->header(QStringLiteral("Customer")).toInteger(), first);
        EXPECT_EQ(editor->txtCustomNomer->text(), number);
        EXPECT_EQ(editor->txtCompanyName->text(), QStringLiteral("Carla ") + table + QStringLiteral(" Ltd"));

        picks.push_back(std::int32_t(unnumbered));
        editor->cmdCustomer_Click();
        EXPECT_EQ(editor->header(QStringLiteral("Customer")).toInteger(), unnumbered);
        EXPECT_EQ(editor->txtCustomNomer->text(), QStringLiteral("Nina ") + table);

        picks.push_back(std::int32_t(document));
        editor->cmdProduct_Click();
        EXPECT_EQ(editor->header(QStringLiteral("Customer")).toInteger(), second);
        EXPECT_EQ(editor->txtCustomNomer->text(), QStringLiteral("Dora ") + table);
    }
}

// Deposit 100 with 40 and 60 applied: 100 applied, 200 paid; without the 60
// row 40 and 140. The stored payment reads back whole, twice.
TEST_F(PaymentDbTest, TotalsFollowDepositAndRowsAndSaveReadsBack)
{
    Module1::gUserKey = 5;
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    const std::int64_t i40 = addDocument(QStringLiteral("Invoice"), QStringLiteral("I40"), carla, 40);
    const std::int64_t i60 = addDocument(QStringLiteral("Invoice"), QStringLiteral("I60"), carla, 60);
    auto editor = open(QStringLiteral("Payment"));
    const QString number = editor->txtFields[1]->text();
    apply(*editor, i40);
    editor->cmdNewItem_Click();
    apply(*editor, i60);
    type(editor->txtFields[8], QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(editor->header(QStringLiteral("Total")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(editor->header(QStringLiteral("PaidAmount")).toDouble(), 200);
    // A deposit still being typed is no error: the paid amount waits.
    type(editor->txtFields[8], QStringLiteral("-"));
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    EXPECT_DOUBLE_EQ(editor->header(QStringLiteral("PaidAmount")).toDouble(), 200);
    type(editor->txtFields[8], QStringLiteral("100"));
    editor->rsD.setCurrentRow(1);
    editor->cmdDelete_Click();
    EXPECT_DOUBLE_EQ(editor->header(QStringLiteral("Total")).toDouble(), 40);
    EXPECT_DOUBLE_EQ(editor->header(QStringLiteral("PaidAmount")).toDouble(), 140);
    type(editor->txtFields[5], QStringLiteral("REF-7"));
    type(editor->txtFields[4], QStringLiteral("first visit"));
    editor->rsD.setValueAt(0, editor->rsD.fieldIndex(QStringLiteral("Notes")), QStringLiteral("part"));
    ASSERT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_FALSE(editor->pbNew);
    EXPECT_TRUE(editor->pbNeedSave);
    EXPECT_EQ(editor->pbPaymentNomer, number);
    const QString key = scalar(QStringLiteral("SELECT PaymentKey FROM Payment")).toText();
    EXPECT_EQ(editor->pbPaymentKey, key);
    const QString today = Value(clock.now().date()).toText();
    const QStringList stored = storedPayment(QStringLiteral("Payment"), number);
    ASSERT_EQ(stored.size(), 15);
    EXPECT_EQ(stored.mid(0, 3), (QStringList { number, today, today }));
    EXPECT_EQ(stored[3].toLongLong(), carla);
    EXPECT_EQ(stored[5], QStringLiteral("REF-7"));
    EXPECT_EQ(stored[6], QStringLiteral("first visit"));
    EXPECT_DOUBLE_EQ(stored[8].toDouble(), 40);
    EXPECT_DOUBLE_EQ(stored[9].toDouble(), 100);
    EXPECT_DOUBLE_EQ(stored[10].toDouble(), 140);
    EXPECT_EQ(stored[11].toInt(), 0);
    EXPECT_EQ(stored[13].toInt(), 5);
    EXPECT_EQ(Value(stored[14]).toDateTime(), clock.now());
    EXPECT_EQ(storedApplications(QStringLiteral("PaymentDetail"), number),
              QStringList { QStringLiteral("Invoice|%1|I40|40|40|part|0").arg(i40) });
    EXPECT_DOUBLE_EQ(balanceIn(QStringLiteral("InvPay"), i40), 0);
    EXPECT_DOUBLE_EQ(balanceIn(QStringLiteral("InvPay"), i60), 60);
    // Reloaded: the party locked, the stored row, nothing to save.
    EXPECT_FALSE(editor->cmdUpdate->isEnabled());
    EXPECT_FALSE(editor->cmdCustomer->isEnabled());
    ASSERT_EQ(editor->rsD.recordCount(), 1);
    EXPECT_EQ(cell(*editor, 0, "OldPaid").toDouble(), 40);

    // Re-save: a changed amount, a further row and the number kept.
    editor->rsD.setValueAt(0, editor->rsD.fieldIndex(QStringLiteral("PaidAmount")), 25.5);
    editor->cmdNewItem_Click();
    apply(*editor, i60);
    ASSERT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("Payment")), 1);
    EXPECT_EQ(editor->pbPaymentKey, key);
    EXPECT_EQ(storedApplications(QStringLiteral("PaymentDetail"), number),
              (QStringList { QStringLiteral("Invoice|%1|I40|40|25.5|part|0").arg(i40),
                             QStringLiteral("Invoice|%1|I60|60|60||0").arg(i60) }));
    const QStringList again = storedPayment(QStringLiteral("Payment"), number);
    EXPECT_DOUBLE_EQ(again[8].toDouble(), 85.5);
    EXPECT_DOUBLE_EQ(again[10].toDouble(), 185.5);
    EXPECT_DOUBLE_EQ(balanceIn(QStringLiteral("InvPay"), i40), 14.5);
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
}

// The header boxes as the sales editor has them: the focus colour (not on
// the computed amounts), a Deposit left or saved empty or without a number
// is 0, never NULL, and leaving a box blanks the status line.
TEST_F(PaymentDbTest, HeaderBoxesFollowTheSalesEditorsConventions)
{
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    auto send = [](QWidget *box, QEvent::Type type) {
        QFocusEvent event(type, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &event);
    };
    const struct
    {
        const char *typed;
        bool left;  // false: saved while the box is still being typed in
    } cases[] = { { "", true }, { "abc", true }, { "", false }, { "x", false } };
    int invoice = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.left ? " left" : " saved"));
        // An open invoice of 40 to apply.
        const std::int64_t i40
            = addDocument(QStringLiteral("Invoice"), QStringLiteral("I40-%1").arg(++invoice), carla, 40);
        auto editor = open(QStringLiteral("Payment"));
        const QString number = editor->txtFields[1]->text();
        apply(*editor, i40);
        QLineEdit *deposit = editor->txtFields[8];
        const QColor plain = deposit->palette().color(QPalette::Base);
        send(deposit, QEvent::FocusIn);
        EXPECT_EQ(deposit->palette().color(QPalette::Base), QColor(0xC0, 0xFF, 0xFF));
        type(deposit, QString::fromLatin1(c.typed));
        if (c.left) {
            editor->statusLine()->setStext(QStringLiteral("busy"));
            send(deposit, QEvent::FocusOut);
            EXPECT_EQ(deposit->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xFF));
            EXPECT_FALSE(deposit->text().isEmpty());
            EXPECT_EQ(Module1::NumOrZero(Module1::FieldNum(Value(deposit->text()))), 0);
            EXPECT_EQ(editor->statusLine()->Stext(), QStringLiteral("   "));
            EXPECT_DOUBLE_EQ(editor->header(QStringLiteral("Deposit")).toDouble(), 0);
        }
        ASSERT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
        const Value stored = scalar(QStringLiteral("SELECT Deposit FROM Payment WHERE PaymentNomer = ?"), { number });
        EXPECT_FALSE(stored.isEmptyOrNull());
        EXPECT_DOUBLE_EQ(stored.toDouble(), 0);
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT PaidAmount FROM Payment WHERE PaymentNomer = ?"), { number })
                             .toDouble(),
                         40);
        // The computed amounts keep their colour.
        QLineEdit *paid = editor->txtFields[7];
        const QColor before = paid->palette().color(QPalette::Base);
        send(paid, QEvent::FocusIn);
        EXPECT_EQ(paid->palette().color(QPalette::Base), before);
        EXPECT_NE(plain, QColor(0xC0, 0xFF, 0xFF));
    }
}

// A deposit that is no number is stored as 0, and the paid amount follows
// it whether the box was left first or the payment saved straight from it
// (by the File menu's Save or the Save button), on both sides.
TEST_F(PaymentDbTest, DepositThatIsNoNumberLeavesThePaidAmountAtTheAppliedTotal)
{
    const struct
    {
        const char *kind, *partyTable, *documentTable, *headerTable;
    } sides[] = { { "Payment", "Customer", "Invoice", "Payment" }, { "PaymentVen", "Vendor", "Receiver", "PaymentVen" } };
    enum class Save { Menu, Button, AfterLeaving };
    int document = 0;
    for (const auto &side : sides) {
        const std::int64_t party = addParty(QString::fromLatin1(side.partyTable), QStringLiteral("P-%1").arg(side.kind),
                                            QStringLiteral("Pat"));
        for (const char *typed : { "abc", "-", "$50", "1 000" }) {
            for (const Save how : { Save::Menu, Save::Button, Save::AfterLeaving }) {
                SCOPED_TRACE(std::string(side.kind) + " '" + typed + "' " + std::to_string(int(how)));
                const std::int64_t hundred = addDocument(QString::fromLatin1(side.documentTable),
                                                         QStringLiteral("D%1").arg(++document), party, 100);
                auto editor = open(QString::fromLatin1(side.kind));
                apply(*editor, hundred);
                editor->show();
                QLineEdit *deposit = editor->txtFields[8];
                deposit->setFocus();
                type(deposit, QStringLiteral("50"));
                ASSERT_DOUBLE_EQ(editor->header(QStringLiteral("PaidAmount")).toDouble(), 150);
                deposit->selectAll();
                QTest::keyClicks(deposit, QString::fromLatin1(typed));
                ASSERT_EQ(deposit->text(), QString::fromLatin1(typed));
                const QString number = editor->txtFields[1]->text();
                if (how == Save::AfterLeaving) {
                    QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
                    QCoreApplication::sendEvent(deposit, &left);
                    EXPECT_DOUBLE_EQ(editor->header(QStringLiteral("PaidAmount")).toDouble(), 100);
                }
                if (how == Save::Menu)
                    saveFromTheMenu(*editor);
                else
                    editor->cmdUpdate->click();
                EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
                EXPECT_FALSE(editor->pbNew);
                const QString stored
                    = QStringLiteral("SELECT %1 FROM %2 WHERE PaymentNomer = ?").arg(QStringLiteral("%1"),
                                                                                      QLatin1String(side.headerTable));
                EXPECT_DOUBLE_EQ(scalar(stored.arg(QStringLiteral("Total")), { number }).toDouble(), 100);
                EXPECT_DOUBLE_EQ(scalar(stored.arg(QStringLiteral("Deposit")), { number }).toDouble(), 0);
                EXPECT_DOUBLE_EQ(scalar(stored.arg(QStringLiteral("PaidAmount")), { number }).toDouble(), 100);
                // The reloaded payment shows what is stored.
                EXPECT_DOUBLE_EQ(editor->header(QStringLiteral("PaidAmount")).toDouble(), 100);
                editor->hide();
            }
        }
    }
}

// Enter in a header box moves on to the next box and saves nothing, nor
// does Enter on the lines; the Save button then saves what was typed.
TEST_F(PaymentDbTest, EnterMovesOnAndOnlySaveSaves)
{
    const std::int64_t party = addParty(QStringLiteral("Customer"), QStringLiteral("C-E"), QStringLiteral("Enid"));
    const std::int64_t invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("E1"), party, 80);
    auto editor = open(QStringLiteral("Payment"));
    apply(*editor, invoice);
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    const auto stored = [this] { return scalar(QStringLiteral("SELECT COUNT(*) FROM Payment")).toInteger(); };
    const std::int64_t before = stored();
    QLineEdit *reference = editor->txtFields[5];
    reference->setFocus();
    reference->selectAll();
    QTest::keyClicks(reference, QStringLiteral("X9"));
    QTest::keyClick(reference, Qt::Key_Return);
    EXPECT_EQ(stored(), before) << "Enter in the Reference box saved the payment";
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    EXPECT_NE(editor->focusWidget(), reference) << "Enter left the keys in the Reference box";
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());
    for (const QPushButton *button : editor->findChildren<QPushButton *>()) {
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
    }

    editor->grid()->setFocus();
    QTest::keyClick(editor->grid(), Qt::Key_Return);
    EXPECT_EQ(stored(), before) << "Enter on the lines saved the payment";
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());

    const QString number = editor->txtFields[1]->text();
    editor->cmdUpdate->click();
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(stored(), before + 1) << "the Save button saved nothing";
    EXPECT_EQ(scalar(QStringLiteral("SELECT CreditCard FROM Payment WHERE PaymentNomer = ?"), { number }).toText(),
              QStringLiteral("X9"));
}

// Each refusal shows its text, keeps the payment to be saved and writes nothing.
TEST_F(PaymentDbTest, RefusalsWriteNothing)
{
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    const std::int64_t victor = addParty(QStringLiteral("Vendor"), QStringLiteral("V1"), QStringLiteral("Victor"));
    run(QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer) VALUES ('TAKEN', ?)"), { Value(static_cast<long long>(carla)) });
    run(QStringLiteral("INSERT INTO PaymentVen (PaymentNomer, Customer) VALUES ('TAKEN', ?)"), { Value(static_cast<long long>(victor)) });
    struct Case
    {
        const char *mode;
        const char *number;
        std::int64_t party;
        const char *message;
        const char *title;
    };
    const Case cases[] = {
        { "Payment", "  ", carla, "You must enter a Payment Nomer", "" },
        { "Payment", "P1", -1, "You must enter a  Customer name", "" },
        { "PaymentOrd", "P1", -1, "You must enter a  Customer name", "" },
        { "PaymentVen", "P1", -1, "You must enter a  Vendor name", "" },
        { "PaymentVenOrd", "P1", -1, "You must enter a  Vendor name", "" },
        { "Payment", "taken", carla, "Sorry, but that Payment Number already exists.\r Try to use a different Number.",
          "Payment Number" },
        { "PaymentVen", "TAKEN", victor,
          "Sorry, but that Payment Number already exists.\r Try to use a different Number.", "Payment Number" },
    };
    const int payments = count(QStringLiteral("Payment")) + count(QStringLiteral("PaymentVen"));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.message);
        auto editor = open(QLatin1String(c.mode), -1, std::int32_t(c.party));
        type(editor->txtFields[1], QLatin1String(c.number));
        editor->SetChanged(true);
        const int asked = responder.messages().size();
        EXPECT_FALSE(editor->cmdUpdate_Click());
        ASSERT_EQ(responder.messages().size(), asked + 1);
        EXPECT_EQ(responder.messages().last().prompt, QLatin1String(c.message));
        if (*c.title) {
            EXPECT_EQ(responder.messages().last().title, QLatin1String(c.title));
        }
        EXPECT_TRUE(editor->pbNew);
        EXPECT_TRUE(editor->cmdUpdate->isEnabled());
        EXPECT_EQ(count(QStringLiteral("Payment")) + count(QStringLiteral("PaymentVen")), payments);
        EXPECT_EQ(count(QStringLiteral("PaymentDetail")) + count(QStringLiteral("PaymentDetailVen")), 0);
        EXPECT_TRUE(scalar(QStringLiteral("SELECT PaymentNomer FROM LastNum")).isNull());
    }
}

// A new payment records its number for its own side only; a customer and a
// vendor payment may share one.
TEST_F(PaymentDbTest, SavedNumberIsTheLastUsedOfItsSide)
{
    run(QStringLiteral("UPDATE LastNum SET PaymentNomer = '0000011', PayVenNomer = '0000011'"));
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    const std::int64_t victor = addParty(QStringLiteral("Vendor"), QStringLiteral("V1"), QStringLiteral("Victor"));
    auto customerPayment = open(QStringLiteral("Payment"), -1, std::int32_t(carla));
    ASSERT_EQ(customerPayment->txtFields[1]->text(), QStringLiteral("0000012"));
    customerPayment->SetChanged(true);
    ASSERT_TRUE(customerPayment->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT PaymentNomer FROM LastNum")).toText(), QStringLiteral("0000012"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PayVenNomer FROM LastNum")).toText(), QStringLiteral("0000011"));
    // A deposit-only payment keeps its one empty row (amounts at the
    // table's default).
    EXPECT_EQ(storedApplications(QStringLiteral("PaymentDetail"), QStringLiteral("0000012")),
              QStringList { QStringLiteral("|0||0|0||0") });
    EXPECT_EQ(open(QStringLiteral("Payment"))->txtFields[1]->text(), QStringLiteral("0000013"));
    auto vendorPayment = open(QStringLiteral("PaymentVen"), -1, std::int32_t(victor));
    type(vendorPayment->txtFields[1], QStringLiteral("0000012"));
    vendorPayment->SetChanged(true);
    ASSERT_TRUE(vendorPayment->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT PayVenNomer FROM LastNum")).toText(), QStringLiteral("0000012"));
    EXPECT_EQ(count(QStringLiteral("PaymentVen WHERE PaymentNomer = '0000012'")), 1);
}

// Status 2 goes into every application row: the views stop counting them
// and the invoice's balance comes back.
TEST_F(PaymentDbTest, StatusIsCopiedIntoTheRowsAndFreesTheBalance)
{
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    const std::int64_t invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("I1"), carla, 300);
    auto editor = open(QStringLiteral("Payment"), -1, std::int32_t(carla), std::int32_t(invoice));
    ASSERT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_DOUBLE_EQ(balanceIn(QStringLiteral("InvPay"), invoice), 0);
    const int closed = editor->cmbStatus->findData(2);
    ASSERT_GE(closed, 0);
    editor->cmbStatus->setCurrentIndex(closed);
    editor->cmbStatus->activated(closed);
    ASSERT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT Status FROM PaymentDetail")), QStringList { QStringLiteral("2") });
    EXPECT_DOUBLE_EQ(balanceIn(QStringLiteral("InvPay"), invoice), 300);
}

// A refused application row after the payment row was written: nothing
// stays, the editor keeps the new payment and saves it once allowed.
TEST_F(PaymentDbTest, FailureAfterThePaymentRowLeavesNothing)
{
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    const std::int64_t invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("I1"), carla, 80);
    auto editor = open(QStringLiteral("Payment"), -1, std::int32_t(carla), std::int32_t(invoice));
    const QString number = editor->txtFields[1]->text();
    const bool sqlite = db().engine() == tiz::db::Engine::Sqlite;
    if (sqlite)
        run(QStringLiteral("CREATE TRIGGER refuse_detail BEFORE INSERT ON PaymentDetail "
                           "BEGIN SELECT RAISE(ABORT, 'application refused'); END"));
    else
        run(QStringLiteral("CREATE FUNCTION refuse_detail() RETURNS trigger AS $$ BEGIN "
                           "RAISE EXCEPTION 'application refused'; END $$ LANGUAGE plpgsql; "
                           "CREATE TRIGGER refuse_detail BEFORE INSERT ON PaymentDetail FOR EACH ROW "
                           "EXECUTE FUNCTION refuse_detail()"));
    EXPECT_FALSE(editor->cmdUpdate_Click());
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_TRUE(responder.messages().first().prompt.contains(QStringLiteral("application refused")))
        << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("Payment")), 0);
    EXPECT_EQ(count(QStringLiteral("PaymentDetail")), 0);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT PaymentNomer FROM LastNum")).isNull());
    EXPECT_TRUE(editor->pbNew);
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());
    EXPECT_EQ(editor->rsD.recordCount(), 1);
    EXPECT_DOUBLE_EQ(cell(*editor, 0, "PaidAmount").toDouble(), 80);
    run(sqlite ? QStringLiteral("DROP TRIGGER refuse_detail")
               : QStringLiteral("DROP TRIGGER refuse_detail ON PaymentDetail; DROP FUNCTION refuse_detail()"));
    ASSERT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("Payment")), 1);
    EXPECT_EQ(storedApplications(QStringLiteral("PaymentDetail"), number),
              QStringList { QStringLiteral("Invoice|%1|I1|80|80||0").arg(invoice) });
    EXPECT_EQ(scalar(QStringLiteral("SELECT PaymentNomer FROM LastNum")).toText(), number);
}

// Two stations typed one number: the second save is refused and writes
// nothing; the first payment stays as it was stored. (A number the program
// proposed is drawn again instead: see the clerks' tests.)
TEST_F(PaymentDbTest, SecondEditorWithTheSameNumberIsRefused)
{
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    auto other = database.openAnother();
    ASSERT_TRUE(other && other->isOpen());
    auto first = open(QStringLiteral("Payment"), -1, std::int32_t(carla));
    auto second = open(QStringLiteral("Payment"), -1, std::int32_t(carla), -1, other.get());
    type(first->txtFields[1], QStringLiteral("T-1"));
    type(second->txtFields[1], QStringLiteral("T-1"));
    type(first->txtFields[5], QStringLiteral("first's"));
    type(second->txtFields[5], QStringLiteral("second's"));
    first->SetChanged(true);
    second->SetChanged(true);
    ASSERT_TRUE(first->cmdUpdate_Click());
    EXPECT_FALSE(second->cmdUpdate_Click());
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(responder.messages().first().prompt,
              QStringLiteral("Sorry, but that Payment Number already exists.\r Try to use a different Number."));
    EXPECT_EQ(column(QStringLiteral("SELECT CreditCard FROM Payment")), QStringList { QStringLiteral("first's") });
    EXPECT_EQ(count(QStringLiteral("PaymentDetail")), 1);
    EXPECT_TRUE(second->pbNew);
    EXPECT_TRUE(second->cmdUpdate->isEnabled());
}

// Shown to the clerk, the refusal of a number another clerk took meanwhile
// keeps its words and breaks its line where they do (a CR), on a line of
// its own rather than drawn inside the first.
TEST_F(PaymentDbTest, TheRefusalOfATakenNumberShowsItsBreakAsALineBreak)
{
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    auto other = database.openAnother();
    ASSERT_TRUE(other && other->isOpen());
    auto first = open(QStringLiteral("Payment"), -1, std::int32_t(carla));
    auto second = open(QStringLiteral("Payment"), -1, std::int32_t(carla), -1, other.get());
    type(first->txtFields[1], QStringLiteral("T-1"));
    type(second->txtFields[1], QStringLiteral("T-1"));
    first->SetChanged(true);
    second->SetChanged(true);
    ASSERT_TRUE(first->cmdUpdate_Click());

    // The message box the program shows, read and closed as it stands.
    tiz::ui::setResponder(nullptr);
    const auto scripted = qScopeGuard([this] { tiz::ui::setResponder(&responder); });
    QString shown, title;
    Qt::TextFormat format = Qt::AutoText;
    QTimer look;
    int looks = 0;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            // A generous bound that only keeps a fault from hanging the test.
            if (++looks > 3000)
                look.stop();
            return;
        }
        look.stop();
        shown = box->text();
        title = box->windowTitle();
        format = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    look.start(5);
    EXPECT_FALSE(second->cmdUpdate_Click());
    EXPECT_EQ(title, QStringLiteral("Payment Number"));
    EXPECT_EQ(shown, QStringLiteral("Sorry, but that Payment Number already exists.\n Try to use a different Number."));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(second->cmdUpdate->isEnabled());
}

// An invoice whose applications all carry status 1 is left out of the list
// view; picked, it is applied by the same balance rule: its whole total.
TEST_F(PaymentDbTest, InvoiceWithOnlyPendingApplicationsIsStillApplied)
{
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    const std::int64_t invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("I1"), carla, 90);
    addApplication(QStringLiteral("PaymentDetail"), QStringLiteral("OLD"), QStringLiteral("Invoice"), invoice, 30, 1);
    ASSERT_EQ(count(QStringLiteral("InvPay0 WHERE InvKey = ?"), { Value(static_cast<long long>(invoice)) }), 0);
    auto editor = open(QStringLiteral("Payment"));
    apply(*editor, invoice);
    EXPECT_EQ(cell(*editor, 0, "InvKey").toInteger(), invoice);
    EXPECT_DOUBLE_EQ(cell(*editor, 0, "BalanceDue").toDouble(), 90);
}

// Vendor payments apply receipts and purchase orders, each by its own kind.
TEST_F(PaymentDbTest, VendorPaymentAppliesReceiptsAndPurchaseOrders)
{
    const std::int64_t victor = addParty(QStringLiteral("Vendor"), QStringLiteral("V1"), QStringLiteral("Victor"));
    const std::int64_t receipt = addDocument(QStringLiteral("Receiver"), QStringLiteral("R1"), victor, 120);
    const std::int64_t order = addDocument(QStringLiteral("POrder"), QStringLiteral("PO1"), victor, 75);
    auto editor = open(QStringLiteral("PaymentVen"));
    apply(*editor, receipt);
    editor->cmdNewItem_Click();
    apply(*editor, order, true);
    EXPECT_EQ(pickerRequests[0].regim, QStringLiteral("Receiver"));
    EXPECT_EQ(pickerRequests[1].regim, QStringLiteral("POrder"));
    EXPECT_EQ(editor->txtCompanyName->text(), QString());
    ASSERT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    const QString number = editor->pbPaymentNomer;
    EXPECT_EQ(storedApplications(QStringLiteral("PaymentDetailVen"), number),
              (QStringList { QStringLiteral("Receive|%1|R1|120|120||0").arg(receipt),
                             QStringLiteral("POrder|%1|PO1|75|75||0").arg(order) }));
    EXPECT_DOUBLE_EQ(balanceIn(QStringLiteral("ReceivPay"), receipt), 0);
    EXPECT_DOUBLE_EQ(balanceIn(QStringLiteral("POrderPay"), order), 0);
    EXPECT_EQ(count(QStringLiteral("PaymentDetail")), 0);
}

// Only numbers go into the applied amount; any number is taken, also one
// above the balance.
TEST_F(PaymentDbTest, AppliedAmountTakesNumbersOnly)
{
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    const std::int64_t invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("I1"), carla, 250);
    auto editor = open(QStringLiteral("Payment"));
    apply(*editor, invoice);
    tiz::grid::RecordsetModel *model = editor->grid()->recordsetModel();
    const QModelIndex amount = model->index(0, model->columnOf(QStringLiteral("PaidAmount")));
    EXPECT_FALSE(model->setData(amount, QStringLiteral("abc")) && cell(*editor, 0, "PaidAmount").toDouble() != 250);
    EXPECT_DOUBLE_EQ(cell(*editor, 0, "PaidAmount").toDouble(), 250);
    model->setData(amount, QStringLiteral("500"));
    EXPECT_DOUBLE_EQ(cell(*editor, 0, "PaidAmount").toDouble(), 500);
    EXPECT_DOUBLE_EQ(editor->header(QStringLiteral("Total")).toDouble(), 500);
    const QModelIndex balance = model->index(0, model->columnOf(QStringLiteral("BalanceDue")));
    EXPECT_FALSE(model->flags(balance) & Qt::ItemIsEditable);
}

// The built-in templates: customer and vendor captions; a template whose
// index 1 reads 0 hides the party.
TEST_F(PaymentDbTest, DefaultTemplatesCaptionThePayment)
{
    struct Case
    {
        const char *mode;
        const char *deposit;
    };
    for (const Case &c : { Case { "Payment", "Deposit" }, Case { "PaymentVen", "Credit" } }) {
        SCOPED_TRACE(c.mode);
        run(QStringLiteral("INSERT INTO Template (TemplateName, FormName, TemplateScreen, Inactive) VALUES ('Std', ?, ?, 0)"),
            { QString::fromLatin1(c.mode), tiz::templates::BuiltInTemplates::screenText(QLatin1String(c.mode)) });
        auto editor = open(QLatin1String(c.mode));
        editor->ApplyScreenTemplate();
        EXPECT_EQ(editor->label(19)->text(), QLatin1String(c.deposit));
        EXPECT_EQ(editor->label(17)->text(), QStringLiteral("Applied total"));
        tiz::grid::RecordsetModel *model = editor->grid()->recordsetModel();
        QStringList headings;
        for (int col = 0; col < model->columnCount(); ++col)
            if (!model->columnSettings(col).hidden)
                headings << model->columnSettings(col).caption;
        EXPECT_EQ(headings, (QStringList { QStringLiteral("Document"), QStringLiteral("No"), QStringLiteral("Date"),
                                           QStringLiteral("Balance Due"), QStringLiteral("Paid Amount"),
                                           QStringLiteral("Notes") }));
    }
    run(QStringLiteral("DELETE FROM Template"));
    run(QStringLiteral("INSERT INTO Template (TemplateName, FormName, TemplateScreen, Inactive) VALUES ('NoParty', 'Payment', ?, 0)"),
        { QStringLiteral("scrHead,check,1,0,Customer\r\nscrHead,check,4,1,Receipt No\r\n") });
    auto editor = open(QStringLiteral("Payment"));
    editor->show();
    editor->ApplyScreenTemplate();
    EXPECT_FALSE(editor->label(0)->isVisible());
    EXPECT_FALSE(editor->txtCustomNomer->isVisible());
    EXPECT_FALSE(editor->cmdCustomer->isVisible());
    EXPECT_EQ(editor->label(1)->text(), QStringLiteral("Receipt No"));
    EXPECT_TRUE(editor->txtFields[1]->isVisible());
    editor->SetChanged(false);
    editor->cmdClose_Click();
}

// Printing from an editor that was loaded and never shown: the template
// preview gets the stored payment and the first template, which the load
// chooses; with no template chosen "Select Template".
TEST_F(PaymentDbTest, PrintsFromANeverShownEditor)
{
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    run(QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer) VALUES ('P9', ?)"), { Value(static_cast<long long>(carla)) });
    const std::int64_t key = scalar(QStringLiteral("SELECT PaymentKey FROM Payment")).toInteger();
    QList<tiz::preview::PrintRequest> requests;
    tiz::preview::setTemplatePreviewOpener(
        [&requests](const tiz::preview::PrintRequest &request, tiz::preview::PreviewShow, QWidget *) { requests << request; });
    auto none = open(QStringLiteral("Payment"), key);
    none->cmbTemplate->setCurrentIndex(0);
    none->cmdPrint_Click();
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(responder.messages().first().prompt, QStringLiteral("Select Template"));
    EXPECT_EQ(responder.messages().first().title, QStringLiteral("Print"));
    EXPECT_TRUE(requests.isEmpty());
    auto editor = open(QStringLiteral("Payment"), key);
    const int templateKey = editor->cmbTemplate->itemData(2).toInt();
    ASSERT_GT(templateKey, 0);
    editor->cmdPrint_Click();
    tiz::preview::setTemplatePreviewOpener({});
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().kind, QStringLiteral("Payment"));
    ASSERT_EQ(requests.first().records.size(), 1);
    EXPECT_EQ(requests.first().records.first().key, key);
    EXPECT_EQ(requests.first().templateKey, templateKey);
    EXPECT_EQ(Module1::gPrintKeys, QList<std::int32_t> { std::int32_t(key) });
    // Preview of a payment without a party does nothing.
    auto partyless = open(QStringLiteral("Payment"));
    const int asked = responder.messages().size();
    partyless->cmdPreview_Click();
    EXPECT_EQ(responder.messages().size(), asked);
}

// A new payment that was never saved has no page: Preview, in either
// layout, and Print say so, and no preview opens.
TEST_F(PaymentDbTest, NewUnsavedPaymentSaysItIsNotSavedYet)
{
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    int opened = 0;
    tiz::layouts::setFixedLayoutPreviewOpener([&opened](QWidget *, const QString &, const QList<std::int32_t> &, bool) { ++opened; });
    tiz::preview::setTemplatePreviewOpener([&opened](const tiz::preview::PrintRequest &, tiz::preview::PreviewShow, QWidget *) { ++opened; });
    auto editor = open(QStringLiteral("Payment"), -1, std::int32_t(carla));
    ASSERT_EQ(editor->header(QStringLiteral("Customer")).toInteger(), carla);
    ASSERT_GT(editor->cmbTemplate->currentIndex(), 0);
    const int before = int(responder.messages().size());
    for (int i = 0; i < 3; ++i)
        responder.answerMessage(tiz::ui::vbOK);
    editor->optSimple->setChecked(true);
    editor->cmdPreview_Click();
    editor->optTemplate->setChecked(true);
    editor->cmdPreview_Click();
    editor->cmdPrint_Click();
    tiz::layouts::setFixedLayoutPreviewOpener({});
    tiz::preview::setTemplatePreviewOpener({});
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(responder.messages().size(), before + 3);
    for (int i = before; i < before + 3; ++i)
        EXPECT_EQ(responder.messages()[i].prompt,
                  QStringLiteral("This payment is not saved yet. Save it first, then preview or print it."));
}

TEST_F(PaymentDbTest, SimplePreviewAndPageOptionsOpenTheirWindows)
{
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    run(QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer) VALUES ('P9', ?)"), { Value(static_cast<long long>(carla)) });
    const std::int64_t key = scalar(QStringLiteral("SELECT PaymentKey FROM Payment")).toInteger();
    QList<std::pair<QString, QList<std::int32_t>>> previews;
    tiz::layouts::setFixedLayoutPreviewOpener(
        [&previews](QWidget *, const QString &kind, const QList<std::int32_t> &keys, bool) { previews.append({ kind, keys }); });
    auto editor = open(QStringLiteral("Payment"), key);
    editor->optSimple->setChecked(true);
    editor->cmdPreview_Click();
    tiz::layouts::setFixedLayoutPreviewOpener({});
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews.first().first, QStringLiteral("Payment"));
    EXPECT_EQ(previews.first().second, QList<std::int32_t> { std::int32_t(key) });

    // The options show the editor's captions and the editor takes back what
    // the options stored.
    responder.answerModal([](QDialog &shown) {
        auto &options = dynamic_cast<tiz::preview::PrintOptionsDialog &>(shown);
        EXPECT_EQ(options.windowTitle(), QStringLiteral("Payment Options"));
        auto *reference = options.findChild<QLineEdit *>(QStringLiteral("txtFields(9)"));
        EXPECT_NE(reference, nullptr);
        if (reference)
            reference->setText(QStringLiteral("Ref No:"));
        options.cmdOk_Click();
        return int(QDialog::Accepted);
    });
    editor->mnuOptions_Click();
    EXPECT_EQ(modINI::GetProfileValue(modINI::MainSettingsPath(), QStringLiteral("Payment"), QStringLiteral("Label9"), QString()),
              QStringLiteral("Ref No:"));
    ASSERT_NE(editor->label(9), nullptr);
    EXPECT_EQ(editor->label(9)->text(), QStringLiteral("Ref No:"));
}

}  // namespace

namespace {

// The Edit menu's "&Customer List", as the clerk finds it in the menu bar.
QAction *customerListCommand(const Payment &editor)
{
    for (QAction *menu : editor.findChild<QMenuBar *>(QStringLiteral("MenuBar"))->actions())
        if (menu->text() == QLatin1String("&Edit"))
            for (QAction *command : menu->menu()->actions())
                if (command->text() == QLatin1String("&Customer List"))
                    return command;
    return nullptr;
}

// A payment applied to Carla's invoice stays Carla's while the application
// stands: the Edit menu's "&Customer List" is shut as the Customer button
// is, the status line saying why, and choosing there changes nothing. A
// stored payment of a deposit alone applies to nothing: the command moves
// it to another customer, and the save stores him.
TEST_F(PaymentDbTest, TheCustomerListCommandMovesOnlyAPaymentAppliedToNothing)
{
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    const std::int64_t dora = addParty(QStringLiteral("Customer"), QStringLiteral("D1"), QStringLiteral("Dora"));
    const std::int64_t invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("I1"), carla, 70);
    const auto storedParty = [this](const QString &number) {
        return scalar(QStringLiteral("SELECT Customer FROM Payment WHERE PaymentNomer = ?"), { number }).toInteger();
    };
    struct Case
    {
        const char *name;
        bool applied;
    };
    for (const Case c : { Case { "applied to an invoice", true }, Case { "a deposit alone", false } }) {
        SCOPED_TRACE(c.name);
        QString number;
        std::int64_t key = 0;
        {
            auto typing = open(QStringLiteral("Payment"));
            if (c.applied) {
                apply(*typing, invoice);
                // Shut already while the application is new.
                ASSERT_NE(customerListCommand(*typing), nullptr);
                EXPECT_FALSE(customerListCommand(*typing)->isEnabled());
            } else {
                picks.push_back(std::int32_t(carla));
                customerListCommand(*typing)->trigger();
                type(typing->txtFields[8], QStringLiteral("10"));
            }
            ASSERT_EQ(typing->header(QStringLiteral("Customer")).toInteger(), carla);
            ASSERT_TRUE(typing->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
            number = typing->pbPaymentNomer;
            key = typing->pbPaymentKey.toLongLong();
        }
        pickerRequests.clear();
        auto editor = open(QStringLiteral("Payment"), key);
        QAction *command = customerListCommand(*editor);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->isEnabled(), !c.applied);
        EXPECT_EQ(editor->cmdCustomer->isEnabled(), !c.applied);
        EXPECT_EQ(editor->statusLine()->Stext(), c.applied ? QStringLiteral("This payment is already connected to "
                                                                            "the invoices")
                                                           : QString());
        picks.push_back(std::int32_t(dora));
        command->trigger();
        if (c.applied) {
            EXPECT_TRUE(pickerRequests.empty());
            picks.clear();
            EXPECT_EQ(editor->header(QStringLiteral("Customer")).toInteger(), carla);
            EXPECT_EQ(editor->txtCustomNomer->text(), QStringLiteral("Carla"));
            EXPECT_FALSE(editor->cmdUpdate->isEnabled());
            EXPECT_EQ(storedParty(number), carla);
            EXPECT_EQ(storedApplications(QStringLiteral("PaymentDetail"), number),
                      QStringList { QStringLiteral("Invoice|%1|I1|70|70||0").arg(invoice) });
        } else {
            ASSERT_EQ(pickerRequests.size(), 1u);
            EXPECT_EQ(pickerRequests[0].parent, carla);
            // Chosen in the list: shown by its number.
            EXPECT_EQ(editor->txtCustomNomer->text(), QStringLiteral("D1"));
            ASSERT_TRUE(editor->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
            EXPECT_EQ(storedParty(number), dora);
            EXPECT_EQ(count(QStringLiteral("PaymentDetail WHERE PaymentNomer = ? AND InvKey > 0"), { number }), 0);
        }
        EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    }
}

}  // namespace
