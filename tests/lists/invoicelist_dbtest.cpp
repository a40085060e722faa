// The document picker: picking through the registry of pickers (the chosen
// key, nothing on Close, Esc and the frame), the party's open documents by
// the views' counted rule, delete through the document list's deleter.

#include "core/editors/recordpickers.h"
#include "lists/filter/filter.h"
#include "lists/pickers/invoicelist.h"
#include "listsdatabase.h"
#include "platform/grid/gridview.h"
#include "platform/ui/dialogs.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

using namespace tiz;

namespace {

// Tests the document picker InvoiceList on a database seeded with two customers. Each customer has
// invoices of differing Status, each invoice has one detail line, and Adams also has a sales
// receipt. SetUp registers a picker named "InvoiceList" with core::RecordPickers that runs
// InvoiceList::pick on the test database and filter, and TearDown unregisters it. Tests either go
// through RecordPickers::pick with a request from request(), answering the modal through the
// responder, or build a picker directly with open(). open() sets the mode, the party (-1 for none)
// and pbSelect, then runs Form_Load. numbers() returns the listed numbers sorted, and select()
// finds a row by InvNomer.
class InvoiceListPickerDb : public tiz::test::ListsDatabaseTest
{
protected:
    void SetUp() override
    {
        ListsDatabaseTest::SetUp();
        for (const char *name : { "Adams", "Baker" })
            run("INSERT INTO Customer (CustomNomer, FullName, CompanyName) VALUES (?, ?, ?)",
                { Value(name), Value(name), Value(name) });
        adams = scalar("SELECT CustomerKey FROM Customer WHERE FullName = 'Adams'").toInteger();
        baker = scalar("SELECT CustomerKey FROM Customer WHERE FullName = 'Baker'").toInteger();
        // Adams: open, partly shipped, never given a status, cancelled; Baker: open.
        addInvoice("A-0", adams, Value(0));
        addInvoice("A-1", adams, Value(1));
        addInvoice("A-E", adams, Value::null());
        addInvoice("A-2", adams, Value(2));
        addInvoice("B-0", baker, Value(0));
        // A sales receipt (TxnType 1) for Adams with an open status, which the Invoice mode must
        // leave out.
        run("INSERT INTO Invoice (InvNomer, Customer, Status, TxnType) VALUES ('SR-1', ?, 0, 1)",
            { Value(adams) });
        filter.setConnection(&db());
        // The lambda captures this, so the registration is only valid while this fixture lives.
        core::RecordPickers::install("InvoiceList", [this](const core::PickerRequest &request) {
            // The filter's ini flag is reset on every pick, as open() does.
            filter.pbFilterIni = false;
            return InvoiceList::pick(request, &db(), &filter);
        });
    }
    // Installing an empty function removes the entry, so no later pick calls into a destroyed
    // fixture.
    void TearDown() override { core::RecordPickers::install("InvoiceList", {}); }

    void addInvoice(const char *number, long long customer, const Value &status)
    {
        run("INSERT INTO Invoice (InvNomer, Date, Customer, Total, Status, TxnType) VALUES (?, ?, "
            "?, 10, ?, 0)",
            { Value(number), Value(QDate(2024, 3, 1)), Value(customer), status });
        // After SetUp, InvoiceDetail holds five lines, one per invoice.
        run("INSERT INTO InvoiceDetail (InvNomer, Quantity) VALUES (?, 1)", { Value(number) });
    }
    long long keyOf(const char *number)
    {
        return scalar("SELECT InvKey FROM Invoice WHERE InvNomer = ?", { Value(number) })
            .toInteger();
    }
    std::unique_ptr<InvoiceList> open(const QString &regim, long long party = -1)
    {
        auto picker = std::make_unique<InvoiceList>();
        picker->regim = regim;
        // -1 means no party; the key is narrowed to 32 bits for the picker.
        picker->pbCustomer = std::int32_t(party);
        picker->pbSelect = true;
        picker->setConnection(&db());
        picker->setFilter(&filter);
        filter.pbFilterIni = false;
        // EXPECT, so a failed load still returns the picker; the message shows the first database
        // error.
        EXPECT_TRUE(picker->Form_Load()) << db().errors().value(0).description.toStdString();
        return picker;
    }
    static QStringList numbers(InvoiceList &picker)
    {
        QStringList result;
        const int column = picker.rsList()->fieldIndex("InvNomer");
        for (int row = 0; row < picker.rsList()->recordCount(); ++row)
            result << picker.rsList()->valueAt(row, column).toText();
        // Sorted, so tests compare what is listed regardless of the list's order.
        result.sort();
        return result;
    }
    static bool select(InvoiceList &picker, const QString &number)
    {
        const int column = picker.rsList()->fieldIndex("InvNomer");
        for (int row = 0; row < picker.rsList()->recordCount(); ++row) {
            if (picker.rsList()->valueAt(row, column).toText() == number)
                return picker.rsList()->setCurrentRow(row);
        }
        return false;
    }
    core::PickerRequest request(long long party = -1)
    {
        core::PickerRequest r;
        r.picker = "InvoiceList";
        r.regim = "Invoice";
        // The party travels in parent, narrowed like pbCustomer.
        r.parent = std::int32_t(party);
        return r;
    }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder answers;
    Filter filter;
    long long adams = 0;
    long long baker = 0;
};

} // namespace

TEST_F(InvoiceListPickerDb, PickingReturnsTheChosenKeyAndNothingOnCloseEscOrTheFrame)
{
    // The modal answer makes A-1 current and clicks Select; the dialog's result becomes the
    // modal's result.
    answers.answerModal([](QDialog &dialog) {
        auto &picker = static_cast<InvoiceList &>(dialog);
        QAbstractItemModelTester tester(
            picker.DataGrid1->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_TRUE(select(picker, "A-1"));
        picker.button("cmdSelect")->click();
        return dialog.result();
    });
    // The picker returns the chosen invoice's key.
    EXPECT_EQ(core::RecordPickers::pick(request(adams)), keyOf("A-1"));

    // Close, Esc and the frame: nothing chosen, even with a row current.
    const std::function<void(InvoiceList &)> cancels[] = {
        [](InvoiceList &p) { p.button("cmdClose")->click(); },
        [](InvoiceList &p) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&p, &esc);
        },
        [](InvoiceList &p) { p.close(); },
    };
    for (const auto &cancel : cancels) {
        // Each pass makes A-0 current first, so a nullopt shows that each way of cancelling
        // ignores the current row.
        answers.answerModal([&cancel](QDialog &dialog) {
            auto &picker = static_cast<InvoiceList &>(dialog);
            EXPECT_TRUE(select(picker, "A-0"));
            cancel(picker);
            return dialog.result();
        });
        EXPECT_EQ(core::RecordPickers::pick(request(adams)), std::nullopt);
    }

    // The frame also clears a key the caller set; Select on an empty list picks nothing.
    auto framed = open("Invoice");
    // A key set before close is reset to -1.
    framed->pbInvKey = 42;
    framed->close();
    EXPECT_EQ(framed->pbInvKey, -1);
    EXPECT_FALSE(framed->wasChosen());
    // Deleting every invoice leaves the list empty, so Select has no row to take.
    run("DELETE FROM Invoice");
    auto empty = open("Invoice");
    empty->cmdSelect_Click();
    EXPECT_EQ(empty->pbInvKey, -1);
    EXPECT_FALSE(empty->wasChosen());
}

TEST_F(InvoiceListPickerDb, APartyListsItsCountedDocumentsOnly)
{
    // Status 0, 1 and never set are open; 2 is not; other parties and other kinds stay out.
    auto limited = open("Invoice", adams);
    // With a party, A-2 (Status 2), Baker's B-0 and the receipt SR-1 stay out.
    EXPECT_EQ(numbers(*limited), QStringList({ "A-0", "A-1", "A-E" }));
    auto all = open("Invoice");
    // Without a party the status does not filter: A-2 is listed, though SR-1 still is not.
    EXPECT_EQ(numbers(*all), QStringList({ "A-0", "A-1", "A-2", "A-E", "B-0" }));

    // The views' modes read the same rule: a sales order without a status.
    run("INSERT INTO SOrder (InvNomer, Customer, Status) VALUES ('O-E', ?, NULL)",
        { Value(adams) });
    run("INSERT INTO SOrder (InvNomer, Customer, Status) VALUES ('O-2', ?, 2)", { Value(adams) });
    run("INSERT INTO SOrder (InvNomer, Customer, Status) VALUES ('O-B', ?, 0)", { Value(baker) });
    auto orders = open("Order", adams);
    // O-2 is out by status and O-B by party.
    EXPECT_EQ(numbers(*orders), QStringList({ "O-E" }));
    // The Order mode shows New, and the Transfer mode hides it.
    EXPECT_TRUE(orders->button("cmdNew")->isVisibleTo(orders.get()));
    auto transfers = open("Transfer");
    EXPECT_FALSE(transfers->button("cmdNew")->isVisibleTo(transfers.get()));
}

TEST_F(InvoiceListPickerDb, DeleteGoesThroughTheDocumentListsDeleter)
{
    auto picker = open("Invoice", adams);
    ASSERT_TRUE(select(*picker, "A-E"));
    // No keeps the invoice.
    answers.answerMessage(ui::vbNo);
    picker->cmdDelete_Click();
    EXPECT_EQ(count("Invoice WHERE InvNomer = 'A-E'"), 1);

    // The same row is still current, and Yes deletes it.
    answers.answerMessage(ui::vbYes);
    picker->cmdDelete_Click();
    EXPECT_EQ(count("Invoice WHERE InvNomer = 'A-E'"), 0);
    EXPECT_EQ(count("InvoiceDetail WHERE InvNomer = 'A-E'"), 0);
    // Five lines before, four after: only A-E's went.
    EXPECT_EQ(count("InvoiceDetail"), 4);
    // The picker drops the deleted invoice from its list.
    EXPECT_EQ(numbers(*picker), QStringList({ "A-0", "A-1" }));

    // Paid: refused with the payment named, nothing deleted.
    run("INSERT INTO Payment (PaymentNomer, Customer, PaidAmount) VALUES ('P-7', ?, 4)",
        { Value(adams) });
    run("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount) VALUES ('P-7', "
        "'Invoice', ?, 4)",
        { Value(keyOf("A-0")) });
    ASSERT_TRUE(select(*picker, "A-0"));
    // Yes confirms, and OK dismisses the refusal, which then is the last message.
    answers.answerMessage(ui::vbYes);
    answers.answerMessage(ui::vbOK);
    picker->cmdDelete_Click();
    ASSERT_FALSE(answers.messages().isEmpty());
    const QString refusal = answers.messages().last().prompt;
    EXPECT_TRUE(refusal.startsWith("You can not delete this invoice.")) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(" Payment # P-7 from: ")) << refusal.toStdString();
    EXPECT_EQ(count("Invoice WHERE InvNomer = 'A-0'"), 1);
    EXPECT_EQ(count("InvoiceDetail WHERE InvNomer = 'A-0'"), 1);
}
