/*
 * Drives the Company form against a test database and checks what its load, Save and Cancel leave
 * in the Company row, in Warehouse 1 and in the shared settings. It also covers Save's refusal to
 * lower the amount decimals while stored documents or payments carry more places. That refusal is
 * checked for its message wording, for leaving every stored figure untouched, for its counting
 * window that can be stopped, and for the number of database round trips it takes. In these tests
 * the BarCode column follows the price-decimals list and DataProvider follows the amount-decimals
 * list. The scripted responder answers every message box, so prompts are checked through
 * lastPrompt instead of blocking.
 */
#include "admin/company.h"
#include "core/company/mailpassword.h"
#include "core/connection/companysettings.h"
#include "core/coretestdatabase.h"
#include "db/schemaversion.h"
#include "core/settings/modreg.h"
#include "core/windows/placement/maincaption.h"
#include "db/schemaversion.h"
#include "platform/registry/userregistry.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "support/balancewatch.h"
#include "support/workwatch.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using tiz::Value;

namespace {

class CompanyFormTest : public tiz::test::CoreDatabaseTest
{
protected:
    void SetUp() override
    {
        CoreDatabaseTest::SetUp();
        // Every message box is answered OK unless a test scripts another answer, so a refusal
        // never waits for a click.
        responder.setDefaultMessageAnswer(tiz::ui::vbOK);
        // This registry value supplies the SMTP server that the form stores when the row's server
        // is blank, or when Save creates the row (see the blank-server and empty-table tests).
        tiz::registry::UserRegistry::setStringValue(tiz::registry::RegistryRoot::CurrentUser,
            modReg::kMailAccountKey, modReg::kSmtpServerValue, QStringLiteral("smtp.example.com"));
        // One row with 2 places in both BarCode and DataProvider, and a non-blank SMTP and
        // TaxHead, so an open that is then cancelled leaves it as it is.
        run(QStringLiteral("INSERT INTO Company (CompanyName,SMTP,Email,TaxHead,BarCode,DataProvider) "
                           "VALUES ('Old Name','mail.shop.example','shop@example.com','1.1.0',2,2)"));
    }
    std::unique_ptr<Company> openForm()
    {
        // load() must succeed before a test uses the controls. EXPECT_TRUE records a failed load
        // without stopping the test.
        auto form = std::make_unique<Company>(db());
        EXPECT_TRUE(form->load());
        return form;
    }
    // The text is replaced through insert rather than setText, so the change counts as an edit and
    // enables cmdSave, as the first test checks.
    void type(QLineEdit *box, const QString &text)
    {
        box->selectAll();
        box->insert(text);
    }
    // Reads one Company column as text. The tests keep at most one row, so the column's only value
    // is read.
    QString stored(const QString &column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM Company").arg(column)).toText();
    }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder responder;
};

} // namespace

// A full save: the values typed and chosen land in their columns, Warehouse 1 takes the company
// name, and the shared globals follow at once.
TEST_F(CompanyFormTest, SaveStoresTheRowAndRenamesLocationOne)
{
    auto form = openForm();
    // Save starts disabled and only an edit enables it.
    EXPECT_FALSE(form->cmdSave->isEnabled());
    type(form->textBox(QStringLiteral("CompanyName")), QStringLiteral("Parts 'n' Tools"));
    type(form->textBox(QStringLiteral("Phone1")), QStringLiteral("555-0100"));
    EXPECT_TRUE(form->cmdSave->isEnabled());
    // Ticking chkDefaultEmail turns on SMTP authentication, which is stored in DefaultEmail. It
    // also enables the mail login box (PaymentTerm) and the password box, which the next two lines
    // fill.
    form->chkDefaultEmail->click();
    type(form->textBox(QStringLiteral("PaymentTerm")), QStringLiteral("mailer"));
    type(form->txtMailPassword, QStringLiteral("m@il pass"));
    // Index 0 of the price list gives 0 places (BarCode 0) and index 3 of the amount list gives 3
    // places (DataProvider 3).
    form->cboPriceDecimals->setCurrentIndex(0);
    form->cboAmountDecimals->setCurrentIndex(3);
    form->cmdSave->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(form->pbNeedSave);

    EXPECT_EQ(stored(QStringLiteral("CompanyName")), QStringLiteral("Parts 'n' Tools"));
    EXPECT_EQ(stored(QStringLiteral("Phone1")), QStringLiteral("555-0100"));
    EXPECT_EQ(stored(QStringLiteral("PaymentTerm")), QStringLiteral("mailer"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DefaultEmail FROM Company")), Value(true));
    EXPECT_EQ(scalar(QStringLiteral("SELECT BarCode FROM Company")).toInteger(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DataProvider FROM Company")).toInteger(), 3);
    // The password is stored in the Type column in a form that does not contain the typed text,
    // and MailPassword::fromStored turns it back into the original.
    const QString mail = stored(QStringLiteral("Type"));
    EXPECT_FALSE(mail.contains(QStringLiteral("m@il")));
    EXPECT_EQ(tiz::core::MailPassword::fromStored(mail), QStringLiteral("m@il pass"));
    // Saving renames location 1 of Warehouse to the company name and sets its FullName to
    // "_Company".
    EXPECT_EQ(scalar(QStringLiteral("SELECT WarehouseName FROM Warehouse WHERE PKey=1")).toText(),
        QStringLiteral("Parts 'n' Tools"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT FullName FROM Warehouse WHERE PKey=1")).toText(),
        QStringLiteral("_Company"));

    EXPECT_EQ(Module1::gCompanyName, QStringLiteral("Parts 'n' Tools"));
    EXPECT_TRUE(Module1::gSmtpAuth);
    EXPECT_EQ(Module1::MainCaption(), QStringLiteral("Rivirized Izeziv of Company: Parts 'n' Tools"));
    // Changed decimals take effect at once.
    EXPECT_EQ(Module1::gPriceFormat, QStringLiteral("###,##0"));
    EXPECT_EQ(Module1::gAmountFormat, QStringLiteral("###,##0.000#"));
    EXPECT_EQ(Module1::gAmountDecimals, 3);

    // The stored password shows again, and nothing else changed.
    auto again = openForm();
    // A fresh form shows the stored password decoded and the amount decimals just saved.
    EXPECT_EQ(again->txtMailPassword->text(), QStringLiteral("m@il pass"));
    EXPECT_EQ(again->cboAmountDecimals->currentText(), QStringLiteral("3"));
}

// Cancel after an edit, an address copy and a price-decimals change leaves the row, BarCode's 2
// and Warehouse 1 as they were.
TEST_F(CompanyFormTest, CancelWritesNothing)
{
    auto form = openForm();
    type(form->textBox(QStringLiteral("CompanyName")), QStringLiteral("New Name"));
    type(form->textBox(QStringLiteral("BillingAddress1")), QStringLiteral("1 Main St"));
    // The copy changes only the window's shipping boxes; ShippAddress1 must stay empty in the row.
    form->cmdCopyAddress->click();
    form->cboPriceDecimals->setCurrentIndex(5);
    form->cmdCancel->click();
    EXPECT_EQ(stored(QStringLiteral("CompanyName")), QStringLiteral("Old Name"));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT ShippAddress1 FROM Company")).isEmptyOrNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT BarCode FROM Company")).toInteger(), 2);
    EXPECT_NE(scalar(QStringLiteral("SELECT WarehouseName FROM Warehouse WHERE PKey=1")).toText(),
        QStringLiteral("New Name"));
}

// cmdCopyAddress copies BillingAddress1 to 5 onto ShippAddress1 to 5, and Save stores the copies,
// down to the fifth line.
TEST_F(CompanyFormTest, CopyTakesAllFiveAddressLines)
{
    auto form = openForm();
    for (int line = 1; line <= 5; ++line)
        type(form->textBox(QStringLiteral("BillingAddress%1").arg(line)), QStringLiteral("Line %1").arg(line));
    form->cmdCopyAddress->click();
    for (int line = 1; line <= 5; ++line)
        EXPECT_EQ(form->textBox(QStringLiteral("ShippAddress%1").arg(line))->text(), QStringLiteral("Line %1").arg(line));
    form->cmdSave->click();
    EXPECT_EQ(stored(QStringLiteral("ShippAddress5")), QStringLiteral("Line 5"));
}

// Opening alone writes, even when the form is cancelled. An SMTP of only blanks becomes the
// registry server, an empty TaxHead becomes the current schema version text, and gSmtpServer is
// set. BarCode 4 is left as it is.
TEST_F(CompanyFormTest, ABlankMailServerIsStoredAtOpenAndTheDecimalsStay)
{
    run(QStringLiteral("UPDATE Company SET SMTP='  ',TaxHead='',BarCode=4"));
    auto form = openForm();
    form->cmdCancel->click();
    EXPECT_EQ(stored(QStringLiteral("SMTP")), QStringLiteral("smtp.example.com"));
    EXPECT_EQ(stored(QStringLiteral("TaxHead")), tiz::schema::SchemaVersion::current().toText());
    EXPECT_EQ(scalar(QStringLiteral("SELECT BarCode FROM Company")).toInteger(), 4);
    EXPECT_EQ(Module1::gSmtpServer, QStringLiteral("smtp.example.com"));
}

// With authentication off at load, both login boxes are disabled; ticking the box enables both.
TEST_F(CompanyFormTest, TheMailLoginIsEnabledOnlyWithAuthentication)
{
    auto form = openForm();
    EXPECT_FALSE(form->textBox(QStringLiteral("PaymentTerm"))->isEnabled());
    EXPECT_FALSE(form->txtMailPassword->isEnabled());
    form->chkDefaultEmail->click();
    EXPECT_TRUE(form->textBox(QStringLiteral("PaymentTerm"))->isEnabled());
    EXPECT_TRUE(form->txtMailPassword->isEnabled());
}

// With no Company row, the form opens with 2 price places and Cancel adds no row. Only Save
// inserts the row, numbered "01" and given the registry server.
TEST_F(CompanyFormTest, AnEmptyTableGetsItsRowOnlyBySave)
{
    run(QStringLiteral("DELETE FROM Company"));
    auto form = openForm();
    EXPECT_EQ(form->cboPriceDecimals->currentText(), QStringLiteral("2"));
    form->cmdCancel->click();
    EXPECT_EQ(count(QStringLiteral("Company")), 0);

    auto second = openForm();
    type(second->textBox(QStringLiteral("CompanyName")), QStringLiteral("Fresh"));
    second->cmdSave->click();
    EXPECT_EQ(count(QStringLiteral("Company")), 1);
    EXPECT_EQ(stored(QStringLiteral("CompanyNomer")), QStringLiteral("01"));
    EXPECT_EQ(stored(QStringLiteral("SMTP")), QStringLiteral("smtp.example.com"));
}

// A password that cannot take its stored form (here non-Latin letters) makes Save refuse with a
// message. Nothing is written, so DefaultEmail stays false even though the box was ticked.
TEST_F(CompanyFormTest, AMailPasswordThatCannotBeStoredIsRefused)
{
    auto form = openForm();
    form->chkDefaultEmail->click();
    type(form->txtMailPassword, QStringLiteral("пароль"));
    form->cmdSave->click();
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("cannot be stored")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DefaultEmail FROM Company")), Value(false));
}

// What a document billed and a payment received are never rewritten by a
// setting: Save refuses fewer amount decimals while a stored document or
// payment holds more places, before anything changes, naming how many; it
// takes more places always, and fewer where every stored amount fits them.
// A shop of 4,500 invoices of 1.25 (one paid, by a payment of 1.25 with a
// deposit of 0.50), their company at 2 places.
TEST_F(CompanyFormTest, FewerAmountDecimalsAreRefusedWhileStoredAmountsHoldMorePlaces)
{
    // This count is the document number named in both refusal messages below.
    constexpr int kInvoices = 4500;
    {
        // The setup writes run while a FixtureWrites is held; the block ends before any form
        // opens.
        const tiz::test::FixtureWrites fixture;
        run(QStringLiteral("INSERT INTO Customer (CustomerKey, CustomNomer, FullName) VALUES (1, 'C1', 'Carla')"));
        // The recursive CTE counts k from 1 to 4500, so each INSERT ... SELECT writes all rows in
        // one statement, numbered I1 to I4500.
        const QString invoices =
            QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < %1) ").arg(kInvoices);
        run(QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Status, SubTotal, Total, "
                           "BalanceDue) ")
            + invoices + QStringLiteral("SELECT k, 'I' || k, 0, 1, 0, 1.25, 1.25, 1.25 FROM n"));
        run(QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, Quantity, UnitPrice, Extention, ItemType) ") + invoices
            + QStringLiteral("SELECT 'I' || k, 1, 1.25, 1.25, 2 FROM n"));
        // Invoice 1 is the paid one. Its balance goes to 0, and P1 applies 1.25 to it with 0.50 on
        // deposit, so the payment's PaidAmount is 1.25 + 0.50 = 1.75.
        run(QStringLiteral("UPDATE Invoice SET BalanceDue = 0 WHERE InvKey = 1"));
        run(QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer, Total, Deposit, PaidAmount, Status) "
                           "VALUES ('P1', 1, 1.25, 0.5, 1.75, 0)"));
        run(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount, Status) "
                           "VALUES ('P1', 'Invoice', 1, 'I1', 1.25, 0)"));
    }
    // Every figure of the stored documents and payments, in key order.
    const auto storedFigures = [this] {
        // Each table with its key for ordering and a blank-separated list of its money columns.
        const struct
        {
            const char *table;
            const char *key;
            const char *columns;
        } tables[] = {
            { "Invoice", "InvKey", "SubTotal Total BalanceDue" },
            { "InvoiceDetail", "InvDetKey", "Extention" },
            { "Payment", "PaymentKey", "Total Deposit PaidAmount" },
            { "PaymentDetail", "PayDetKey", "PaidAmount" },
        };
        QStringList figures;
        // Each column adds a "table.column" label followed by its values in key order, so a change
        // to any value or row shows up when compared with `before`.
        for (const auto &t : tables)
            for (const QString &name : QString::fromLatin1(t.columns).split(QLatin1Char(' ')))
                figures << QStringLiteral("%1.%2").arg(QLatin1String(t.table), name)
                        << column(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                      .arg(name, QLatin1String(t.table), QLatin1String(t.key)));
        return figures;
    };
    const QStringList before = storedFigures();
    // The steps run in order against the same data. Lowering to 1 and then 0 is refused, because
    // 1.25 holds two places, so all 4500 invoices and P1 are named. Raising to 3 and then lowering
    // back to 2 both save, because 1.25 fits 2 places. The messages also differ in "place" for 1
    // against "places" for 0.
    const struct
    {
        int decimals;
        const char *refusal;  // empty: saved
        int stored;           // the decimals stored after the save
    } steps[] = {
        { 1,
          "The amount decimals were not lowered to 1: 4500 documents and 1 payment hold amounts with more than 1 "
          "decimal place, and what a document billed or a payment received is never rewritten. Nothing was "
          "saved: the amount decimals stay at 2.",
          2 },
        { 0,
          "The amount decimals were not lowered to 0: 4500 documents and 1 payment hold amounts with more than 0 "
          "decimal places, and what a document billed or a payment received is never rewritten. Nothing was "
          "saved: the amount decimals stay at 2.",
          2 },
        { 3, "", 3 },
        { 2, "", 2 },
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.decimals);
        // Counting the messages before the step lets a refusal be checked to add exactly one
        // message, and a save to add none.
        const qsizetype told = responder.messages().size();
        auto form = openForm();
        type(form->textBox(QStringLiteral("CompanyName")), QStringLiteral("New Name %1").arg(step.decimals));
        // The amount list is searched by its item data, the place count, not by position.
        form->cboAmountDecimals->setCurrentIndex(form->cboAmountDecimals->findData(step.decimals));
        form->cmdSave->click();
        EXPECT_EQ(scalar(QStringLiteral("SELECT DataProvider FROM Company")).toInteger(), step.stored);
        // Whether refused or saved, no stored document or payment figure changes.
        EXPECT_EQ(storedFigures(), before);
        // An empty refusal text marks a step that saves.
        if (*step.refusal) {
            // ASSERT stops the step here if no message came, so lastPrompt is never compared
            // against an earlier step's prompt.
            ASSERT_EQ(responder.messages().size(), told + 1);
            EXPECT_EQ(responder.lastPrompt(), QLatin1String(step.refusal));
            EXPECT_NE(form->result(), QDialog::Accepted);
            // The window keeps what was typed; nothing of it is stored.
            EXPECT_TRUE(form->cmdSave->isEnabled());
            EXPECT_EQ(form->textBox(QStringLiteral("CompanyName"))->text(), QStringLiteral("New Name %1").arg(step.decimals));
            EXPECT_EQ(form->cboAmountDecimals->currentData().toInt(), step.decimals);
            EXPECT_NE(stored(QStringLiteral("CompanyName")), QStringLiteral("New Name %1").arg(step.decimals));
        } else {
            EXPECT_EQ(responder.messages().size(), told);
            // On failure the last prompt is printed, which shows an unexpected refusal's text.
            EXPECT_EQ(form->result(), QDialog::Accepted) << responder.lastPrompt().toStdString();
            EXPECT_EQ(stored(QStringLiteral("CompanyName")), QStringLiteral("New Name %1").arg(step.decimals));
            EXPECT_EQ(Module1::gAmountDecimals, step.decimals);
        }
    }
    // Set back in the same window after the refusal, the rest of the change is saved.
    auto form = openForm();
    type(form->textBox(QStringLiteral("CompanyName")), QStringLiteral("Whole Units"));
    form->cboAmountDecimals->setCurrentIndex(form->cboAmountDecimals->findData(0));
    form->cmdSave->click();
    EXPECT_NE(form->result(), QDialog::Accepted);
    // After the refusal at 0 in this window, choosing 2 again lets the second Save store the name
    // that was typed before the refusal.
    form->cboAmountDecimals->setCurrentIndex(form->cboAmountDecimals->findData(2));
    form->cmdSave->click();
    EXPECT_EQ(form->result(), QDialog::Accepted) << responder.lastPrompt().toStdString();
    EXPECT_EQ(stored(QStringLiteral("CompanyName")), QStringLiteral("Whole Units"));
    EXPECT_EQ(storedFigures(), before);
}

// The count of what holds more places reads every stored document and
// payment: it runs in a window whose Stop ends it, the server waited on as
// long as it takes. Stopped, nothing is saved and the window keeps what was
// typed; let run, the count refuses the lowering.
TEST_F(CompanyFormTest, TheCountOfFewerDecimalsShowsAWindowWhoseStopSavesNothing)
{
    {
        // Only one invoice holds 1.25, so the finished count names 1 document and 0 payments.
        const tiz::test::FixtureWrites fixture;
        run(QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Status, SubTotal, Total, "
                           "BalanceDue) VALUES (1, 'I1', 0, 1, 0, 1.25, 1.25, 1.25)"));
    }
    // The first pass stops the count and the second lets it finish. Each pass opens a fresh form,
    // and the row stays at 2 either way.
    for (const bool stop : { true, false }) {
        SCOPED_TRACE(stop);
        auto form = openForm();
        type(form->textBox(QStringLiteral("CompanyName")), QStringLiteral("Whole Units"));
        form->cboAmountDecimals->setCurrentIndex(form->cboAmountDecimals->findData(0));
        // WorkWatch records the windows opened and the reports made by long work. The callback's
        // return value, true on the first pass, is what stops the count.
        tiz::test::WorkWatch watch([stop](WorkProgress &) { return stop; });
        form->cmdSave->click();
        // The count runs in exactly one window, frmDecimalsCount, with one report that names the
        // target number of places.
        EXPECT_EQ(watch.windows, QStringList { QStringLiteral("frmDecimalsCount") });
        EXPECT_EQ(watch.reports, QStringList { QStringLiteral("Our Company: Counting the documents and payments "
                                                              "holding amounts with more than 0 decimal places.") });
        // The stopped count and the finished count show different messages, but neither one saves;
        // the checks below hold for both.
        EXPECT_EQ(responder.lastPrompt(),
                  stop ? QStringLiteral("The count of the documents and payments was stopped. Nothing was saved: the "
                                        "amount decimals stay at 2.")
                       : QStringLiteral("The amount decimals were not lowered to 0: 1 document and 0 payments hold "
                                        "amounts with more than 0 decimal places, and what a document billed or a "
                                        "payment received is never rewritten. Nothing was saved: the amount decimals "
                                        "stay at 2."));
        EXPECT_NE(form->result(), QDialog::Accepted);
        EXPECT_EQ(form->textBox(QStringLiteral("CompanyName"))->text(), QStringLiteral("Whole Units"));
        EXPECT_NE(stored(QStringLiteral("CompanyName")), QStringLiteral("Whole Units"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT DataProvider FROM Company")).toInteger(), 2);
    }
}

// The count of what holds more places is one statement: the refusal takes
// the same round trips for 10 invoices or 600.
TEST_F(CompanyFormTest, TheRefusalOfFewerDecimalsTakesTheSameRoundTripsForTenOrSixHundredInvoices)
{
    // Replaces all documents and payments with `invoices` of each. Every invoice has a balance of
    // 1.25 and every payment a total of 1.25, so lowering to 0 is refused and the message names
    // the same count for documents and payments.
    const auto tripsRefusing = [this](int invoices) -> std::int64_t {
        {
            const tiz::test::FixtureWrites fixture;
            for (const char *table : { "Invoice", "InvoiceDetail", "Payment", "PaymentDetail" })
                run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
            const QString series =
                QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < %1) ")
                    .arg(invoices);
            run(QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Status, SubTotal, Total, "
                               "BalanceDue) ")
                + series + QStringLiteral("SELECT k, 'I' || k, 0, 1, 0, 2.5, 2.5, 1.25 FROM n"));
            run(QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, Quantity, UnitPrice, Extention, ItemType) ")
                + series + QStringLiteral("SELECT 'I' || k, 2, 1.25, 2.5, 2 FROM n"));
            run(QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer, Total, Deposit, PaidAmount, Status) ")
                + series + QStringLiteral("SELECT 'P' || k, 1, 1.25, 0, 1.25, 0 FROM n"));
            run(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount, "
                               "Status) ")
                + series + QStringLiteral("SELECT 'P' || k, 'Invoice', k, 'I' || k, 1.25, 0 FROM n"));
        }
        auto form = openForm();
        form->cboAmountDecimals->setCurrentIndex(form->cboAmountDecimals->findData(0));
        // Only the round trips made by the Save click are counted.
        const std::int64_t before = db().roundTrips();
        form->cmdSave->click();
        const std::int64_t trips = db().roundTrips() - before;
        EXPECT_NE(form->result(), QDialog::Accepted);
        EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("%1 documents and %1 payments").arg(invoices)))
            << responder.lastPrompt().toStdString();
        // The refused save rewrote no invoice; every one keeps its 2.5 total.
        EXPECT_EQ(count(QStringLiteral("Invoice WHERE Total = 2.5")), invoices);
        return trips;
    };
    // This call's trip count is discarded, so only repeat runs are compared.
    tripsRefusing(10);  // the statements' first use on this connection
    const std::int64_t few = tripsRefusing(10);
    // 600 invoices must take exactly as many trips as 10, so the count cannot be running one query
    // per row.
    EXPECT_EQ(tripsRefusing(600), few);
}

// Money paid to vendors is never rewritten either: at 3 places, a vendor
// payment of 2.005 and nothing else stored refuses 2 places, naming it;
// so does a vendor payment of 2.01 whose applications hold 1.005 each. A
// vendor payment of 2.01 applied 1.00 + 1.01 lets the decimals down.
TEST_F(CompanyFormTest, FewerAmountDecimalsAreRefusedWhileAVendorPaymentHoldsMorePlaces)
{
    const struct
    {
        const char *what;
        double total;
        std::vector<double> applied;
        bool refused;
    } cases[] = {
        { "a vendor payment of 2.005 alone", 2.005, {}, true },
        { "a vendor payment of 2.01 applied 1.005 + 1.005", 2.01, { 1.005, 1.005 }, true },
        { "a vendor payment of 2.01 applied 1.00 + 1.01", 2.01, { 1.00, 1.01 }, false },
    };
    // Each case clears the vendor tables and resets the decimals to 3, so what an earlier case
    // stored has no effect.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        {
            const tiz::test::FixtureWrites fixture;
            for (const char *table : { "PaymentVen", "PaymentDetailVen" })
                run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
            run(QStringLiteral("UPDATE Company SET DataProvider = 3"));
            // The payment's Total and PaidAmount both take the case's total, bound through the two
            // ? parameters.
            run(QStringLiteral("INSERT INTO PaymentVen (PaymentNomer, Customer, Total, Deposit, PaidAmount, Status) "
                               "VALUES ('V1', 1, ?, 0, ?, 0)"),
                { c.total, c.total });
            // Each applied amount becomes one PaymentDetailVen row. The first case adds none, so
            // only its 2.005 total can hold the third place.
            for (const double applied : c.applied)
                run(QStringLiteral("INSERT INTO PaymentDetailVen (PaymentNomer, Payment, InvKey, PaidAmount, Status) "
                                   "VALUES ('V1', 'Receive', 1, ?, 0)"),
                    { applied });
        }
        const QStringList before = column(QStringLiteral("SELECT Total FROM PaymentVen"))
                                   + column(QStringLiteral("SELECT PaidAmount FROM PaymentDetailVen ORDER BY PayDetKey"));
        const qsizetype told = responder.messages().size();
        auto form = openForm();
        form->cboAmountDecimals->setCurrentIndex(form->cboAmountDecimals->findData(2));
        form->cmdSave->click();
        if (c.refused) {
            ASSERT_EQ(responder.messages().size(), told + 1);
            // Vendor payments are counted with the payments: 0 documents and 1 payment, with the
            // decimals staying at 3.
            EXPECT_EQ(responder.lastPrompt(),
                      QStringLiteral("The amount decimals were not lowered to 2: 0 documents and 1 payment hold "
                                     "amounts with more than 2 decimal places, and what a document billed or a "
                                     "payment received is never rewritten. Nothing was saved: the amount decimals "
                                     "stay at 3."));
            EXPECT_NE(form->result(), QDialog::Accepted);
            EXPECT_EQ(scalar(QStringLiteral("SELECT DataProvider FROM Company")).toInteger(), 3);
        } else {
            EXPECT_EQ(responder.messages().size(), told) << responder.lastPrompt().toStdString();
            EXPECT_EQ(form->result(), QDialog::Accepted);
            EXPECT_EQ(scalar(QStringLiteral("SELECT DataProvider FROM Company")).toInteger(), 2);
        }
        // No vendor figure is rewritten, whether the lowering was refused or saved.
        EXPECT_EQ(column(QStringLiteral("SELECT Total FROM PaymentVen"))
                      + column(QStringLiteral("SELECT PaidAmount FROM PaymentDetailVen ORDER BY PayDetKey")),
                  before);
    }
}
