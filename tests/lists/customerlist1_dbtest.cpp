// The master-data list driven through its commands: load, columns, sort,
// filter, find, delete with checks, CSV export and the printed list.

#include "core/editors/recordeditors.h"
#include "core/settings/modini.h"
#include "core/windows/dialogs/find.h"
#include "lists/engine/listmode.h"
#include "lists/filter/filter.h"
#include "core/values/findoradd.h"
#include "lists/masterdata/customerlist1.h"
#include "lists/records/recorddeleter.h"
#include "listsdatabase.h"
#include "printedlisttext.h"
#include "platform/grid/gridselectionmodel.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "preview/options/printoptionsdialog.h"
#include "preview/window/previewopener.h"
#include "preview/window/previewwindow.h"
#include "support/scriptedresponder.h"
#include "support/testenv.h"
#include "support/temporaryappfolder.h"
#include "templates/labels/labelbc.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

using namespace tiz;

namespace {

// Fixture for the docked list. SetUp seeds four customers, open() builds a fresh CustomerList1 for
// a mode over the test's connection, and names() reads one column of the loaded rows in their
// current order. The temporary folder holds the settings file that each opening reads and writes,
// so a second open() in one test sees what the first stored. The responder answers the dialogs,
// messages and file prompts the commands raise, in the order they are queued.
class CustomerListDb : public tiz::test::ListsDatabaseTest
{
protected:
    void SetUp() override
    {
        ListsDatabaseTest::SetUp();
        // The names are already in alphabetical order, so insertion order, key order and name
        // order agree. The company names carry an apostrophe, an ampersand, a comma and a
        // non-ASCII letter, which the filter, CSV and printed-list tests look for.
        const char *names[][2] = { { "Adams", "O'Brien & Sons" }, { "Baker", "Baker's Dozen" },
            { "Carter", "Carter, Ltd" }, { "Dalton", "Café Nord" } };
        for (const auto &n : names)
            run("INSERT INTO Customer (CustomNomer, FullName, CompanyName) VALUES (?, ?, ?)",
                { Value(n[0]), Value(n[0]), Value(QString::fromUtf8(n[1])) });
    }

    // Every call makes a new list, so tests use it to check what an earlier list left in the
    // settings. All lists of one test share the fixture's single Filter. A failed LoadList is
    // reported with the first database error, but the list is still returned.
    std::unique_ptr<CustomerList1> open(const QString &regim)
    {
        auto list = std::make_unique<CustomerList1>();
        list->regim = regim;
        list->setConnection(&db());
        list->setFilter(&filter);
        // Set on each opening, after the filter is attached and before LoadList runs.
        filter.pbFilterIni = false;
        EXPECT_TRUE(list->LoadList()) << db().errors().value(0).description.toStdString();
        return list;
    }

    // Column 1 is the default because column 0 holds the hidden key. A list with no rows gives an
    // empty result.
    QStringList names(const CustomerList1 &list, int column = 1)
    {
        QStringList result;
        for (int row = 0; row < list.rsList()->recordCount(); ++row)
            result << list.rsList()->valueAt(row, column).toText();
        return result;
    }

    // Its settingsPath() is the file where the list's stored sort, filter criteria and captions
    // are written and read.
    tiz::test::TemporaryAppFolder folder;
    // Queued answers are used in the order the code asks. The recorded messages, prompts and
    // questions are inspected after each command.
    tiz::test::ScriptedResponder answers;
    Filter filter;
};

} // namespace

// A plain Customer load. Rows come in name order with the first one current, the key column is
// hidden, the first visible column is captioned Customer, and the buttons are shown or hidden for
// this mode.
TEST_F(CustomerListDb, LoadsTheModeWithItsButtonsAndColumns)
{
    auto list = open("Customer");
    // The tester checks the grid model's consistency for as long as it lives, and Fatal stops the
    // test at the first breach.
    QAbstractItemModelTester tester(
        list->DataGrid1->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(list->mbLoaded);
    EXPECT_EQ(list->windowTitle(), "Customers");
    EXPECT_EQ(list->mbListName, "CustomerList");
    EXPECT_EQ(names(*list), (QStringList { "Adams", "Baker", "Carter", "Dalton" }));
    EXPECT_EQ(list->rsList()->currentRow(), 0);
    const auto *model = list->DataGrid1->recordsetModel();
    EXPECT_TRUE(model->columnSettings(0).hidden); // the key
    EXPECT_EQ(model->columnSettings(1).caption, "Customer");
    EXPECT_FALSE(list->button("cmdStatement")->isHidden());
    EXPECT_TRUE(list->button("cmdPrint2")->isHidden());
    EXPECT_TRUE(list->button("cmdProduct")->isHidden());
    EXPECT_EQ(list->button("cmdSelect")->toolTip(), "Select customers for print,F5");
}

// Each header click sorts by that column and a repeat click reverses it. The result is stored, so
// the next list opens in that order.
TEST_F(CustomerListDb, HeaderClicksSortAndAreKeptForTheNextOpening)
{
    auto list = open("Customer");
    list->DataGrid1_HeadClick(1); // FullName, ascending
    EXPECT_EQ(names(*list), (QStringList { "Adams", "Baker", "Carter", "Dalton" }));
    list->DataGrid1_HeadClick(1); // the same column: descending
    EXPECT_EQ(names(*list), (QStringList { "Dalton", "Carter", "Baker", "Adams" }));
    // This is a new list, so the descending order here can only come from the stored settings.
    auto again = open("Customer");
    EXPECT_EQ(names(*again), (QStringList { "Dalton", "Carter", "Baker", "Adams" }));
    // A sort field the view lacks orders by the key instead of failing.
    ASSERT_TRUE(
        modINI::PutProfileValue(folder.settingsPath(), "CustomerList", "SortString", "Gone"));
    // Keys were given in insertion order, Adams to Dalton. Ordering by the key, still descending,
    // therefore gives the same Dalton-first list.
    auto fallback = open("Customer");
    EXPECT_TRUE(fallback->mbLoaded);
    EXPECT_EQ(names(*fallback), (QStringList { "Dalton", "Carter", "Baker", "Adams" }));
}

// The responder fills the Filter dialog as a user would: name criterion on, Like, the text 's,
// then OK. Of the four company names only Baker's Dozen holds 's, so one row stays.
TEST_F(CustomerListDb, TheFilterDialogNarrowsTheRowsAndIsReappliedOnOpening)
{
    auto list = open("Customer");
    answers.answerModal([](QDialog &dialog) {
        auto &f = static_cast<Filter &>(dialog);
        f.chkName->setChecked(true);
        f.cmbName->setCurrentText("Like");
        f.txtName->setText("'s");
        f.cmdOK->click();
        return int(QDialog::Accepted);
    });
    list->cmdFilter_Click();
    EXPECT_EQ(names(*list), (QStringList { "Baker" }));
    EXPECT_FALSE(list->mbFilterCondition.isEmpty());
    // The Filter button turns green (0, 192, 0) while a condition is in force.
    EXPECT_EQ(list->button("cmdFilter")->palette().color(QPalette::Button), QColor(0, 0xC0, 0));
    // The same criteria come back on a fresh list without the dialog being answered again.
    auto again = open("Customer");
    EXPECT_EQ(names(*again), (QStringList { "Baker" }));
}

// Find starts at the row after the current one and does not wrap. café matches Café Nord on row 3
// despite the capital, but a search for adams from row 1 has only row 0, which lies before it.
TEST_F(CustomerListDb, FindSearchesForwardFromTheNextRow)
{
    auto list = open("Customer");
    // This only queues the dialog answer; the following cmdFind_Click shows the dialog and uses
    // the answer.
    const auto find = [this](const QString &text) {
        answers.answerModal([text](QDialog &dialog) {
            auto &f = static_cast<Find &>(dialog);
            f.txtFind->setText(text);
            f.cmdFind->click();
            return int(QDialog::Accepted);
        });
    };
    find("café");
    list->cmdFind_Click();
    EXPECT_EQ(list->rsList()->currentRow(), 3);
    // Only the row before the start holds it: nothing found, the row stays.
    list->rsList()->setCurrentRow(1);
    find("adams");
    list->cmdFind_Click();
    EXPECT_EQ(list->rsList()->currentRow(), 1);
    EXPECT_EQ(answers.lastPrompt(), "No match found");
}

// Three deletes in a row. Adams has a payment, so the Yes to the question is followed by an OK to
// a refusal naming the payment, and all four rows stay. Baker is then kept by No and deleted by
// Yes.
TEST_F(CustomerListDb, DeleteAsksChecksAndRemovesTheRow)
{
    run("INSERT INTO Payment (PaymentNomer, Date, Customer) VALUES ('P-1', ?, "
        "(SELECT CustomerKey FROM Customer WHERE FullName = 'Adams'))",
        { Value(QDate(2024, 5, 6)) });
    auto list = open("Customer");
    list->rsList()->setCurrentRow(0);
    // Answers are queued in the order asked: Yes to the confirmation, then OK to the refusal.
    answers.answerMessage(ui::vbYes);
    answers.answerMessage(ui::vbOK);
    list->cmdDelete_Click();
    ASSERT_GE(answers.messages().size(), 2);
    EXPECT_EQ(answers.messages()[0].title, "Delete Adams");
    // The refusal names the blocking document by its kind and number.
    EXPECT_TRUE(answers.messages()[1].prompt.contains("Payment # P-1"));
    EXPECT_EQ(list->rsList()->recordCount(), 4);

    // Row 1 is Baker. Nothing moves the current row after the No, so the Yes round deletes Baker.
    list->rsList()->setCurrentRow(1);
    answers.answerMessage(ui::vbNo);
    list->cmdDelete_Click();
    EXPECT_EQ(count("Customer WHERE FullName = 'Baker'"), 1);

    answers.answerMessage(ui::vbYes);
    list->cmdDelete_Click();
    EXPECT_EQ(count("Customer WHERE FullName = 'Baker'"), 0);
    // The deleted row leaves the list as well as the table, and the remaining order is kept.
    EXPECT_EQ(names(*list), (QStringList { "Adams", "Carter", "Dalton" }));
}

// A tax code an item names stays: the delete is refused naming the items,
// and goes through once no item names it.
TEST_F(CustomerListDb, DeletingATaxCodeAnItemNamesIsRefusedNamingTheItems)
{
    // insert() returns the new row's key from the PKey column of SalesTaxCode, and the products
    // then store that key as their TaxCode.
    const qint64 code = insert("INSERT INTO SalesTaxCode (TaxCode, Description) VALUES ('TX', 'Taxed')", {},
                               "SalesTaxCode", "PKey");
    for (const char *item : { "Lamp", "Bolt" })
        run("INSERT INTO Product (ProductName, FullName, TaxCode) VALUES (?, ?, ?)",
            { Value(item), Value(item), Value(code) });
    // The CustomerTax mode lists tax codes. Its row order is not relied on, hence selectCode
    // below.
    auto list = open("CustomerTax");
    // Scans every row for the code TX, leaves the last match current, and returns whether the
    // current row now holds it. It runs before each delete, so the second attempt starts from the
    // TX row whatever the first attempt left current.
    const auto selectCode = [&list] {
        const int column = list->rsList()->fieldIndex("TaxCode");
        for (int row = 0; row < list->rsList()->recordCount(); ++row)
            if (list->rsList()->valueAt(row, column).toText() == "TX")
                list->rsList()->setCurrentRow(row);
        return list->rsList()->value("TaxCode").toText() == "TX";
    };
    ASSERT_TRUE(selectCode());
    answers.answerMessage(ui::vbYes);
    answers.answerMessage(ui::vbOK);
    list->cmdDelete_Click();
    ASSERT_GE(answers.messages().size(), 2);
    // After a CRLF, each item name is preceded by a space and followed by a semicolon: Lamp, then
    // Bolt.
    EXPECT_EQ(answers.messages()[1].prompt,
              "You can not delete this tax code. This tax code is used in such Items: \r\n Lamp;  Bolt; ");
    EXPECT_EQ(count("SalesTaxCode WHERE PKey = ?", { Value(code) }), 1);
    // The refused delete leaves the products untouched; both still hold the code's key.
    EXPECT_EQ(column("SELECT TaxCode FROM Product ORDER BY ProductKey"), (QStringList { QString::number(code), QString::number(code) }));

    // Once no product names the code, the second delete needs only the Yes, and no refusal
    // follows.
    run("UPDATE Product SET TaxCode = 0");
    ASSERT_TRUE(selectCode());
    answers.answerMessage(ui::vbYes);
    list->cmdDelete_Click();
    EXPECT_EQ(count("SalesTaxCode WHERE PKey = ?", { Value(code) }), 0);
}

// The location made is stored under the company location's internal name
// and listed as Our Company.
TEST_F(CustomerListDb, TheLocationListIsNeverEmptyAndKeepsTheCompanyLocation)
{
    // With the table emptied, loading the list makes the company location, stored as _Company and
    // shown as Our Company.
    run("DELETE FROM Warehouse");
    auto list = open("Warehouse");
    EXPECT_EQ(names(*list), QStringList { "Our Company" });
    EXPECT_EQ(count("Warehouse WHERE FullName = '_Company'"), 1);
}

// The company's own location is listed as the company is named, and as Our
// Company while it has no name.
TEST_F(CustomerListDb, TheLocationListNamesTheCompanysLocationAsTheCompanyIsNamed)
{
    // PKey 1 is taken as the company's location. North is added as a second, ordinary location and
    // is listed after it.
    run("INSERT INTO Warehouse (WarehouseName, FullName, Inactive) VALUES ('North', 'North', 0)");
    for (const char *name : { "", "Acme & Sons" }) {
        SCOPED_TRACE(name);
        // The empty string's first character is zero, so the first pass stores a null
        // WarehouseName and expects Our Company. The second pass stores and expects Acme & Sons.
        run("UPDATE Warehouse SET WarehouseName = ? WHERE PKey = 1", { *name ? Value(name) : Value::null() });
        EXPECT_EQ(names(*open("Warehouse")),
                  (QStringList { *name ? QString::fromUtf8(name) : QStringLiteral("Our Company"), "North" }));
    }
}

// The company's location is made once: by the first of two clerks opening
// the list of a company without locations.
TEST_F(CustomerListDb, TwoClerksOpeningTheEmptyLocationListMakeTheCompanyLocationOnce)
{
    // Two connections to the same emptied database each load the list. Both show the one company
    // location and the table holds one row, so the second load added no other.
    run("DELETE FROM Warehouse");
    // openAnother() gives a second connection, standing for the other clerk. The second list is
    // built by hand because open() always uses db().
    auto otherClerk = database.openAnother();
    ASSERT_TRUE(otherClerk && otherClerk->isOpen());
    auto first = open("Warehouse");
    auto second = std::make_unique<CustomerList1>();
    second->regim = "Warehouse";
    second->setConnection(otherClerk.get());
    second->setFilter(&filter);
    ASSERT_TRUE(second->LoadList()) << otherClerk->errors().value(0).description.toStdString();
    EXPECT_EQ(names(*first), QStringList { "Our Company" });
    EXPECT_EQ(names(*second), QStringList { "Our Company" });
    EXPECT_EQ(count("Warehouse"), 1);

    // Opened again, the list finds the location there and adds none.
    auto again = open("Warehouse");
    EXPECT_EQ(names(*again), QStringList { "Our Company" });
    // After three loads there is still one row, under the internal name.
    EXPECT_EQ(column("SELECT FullName FROM Warehouse"), QStringList { "_Company" });
}

// A company left with no location at all gets its own back under key 1,
// where every line of no location is stored, however far the table's
// numbering stands (past locations deleted, or never drawn); a location
// added next, by the documents' Quick Add, is numbered past it.
TEST_F(CustomerListDb, TheCompanyLocationMadeForAnEmptyListIsKeyOne)
{
    // Two rounds: in one, the table's numbering has already moved past deleted rows; in the other,
    // it is reset as if never used. Each time the company location must come back as key 1, and a
    // location added afterwards must get a key above 1.
    for (const bool numberingDrawn : { true, false }) {
        SCOPED_TRACE(numberingDrawn ? "numbering past deleted rows" : "numbering never drawn");
        // Drawing one key and then deleting everything leaves the table empty with its numbering
        // advanced.
        run("INSERT INTO Warehouse (FullName) VALUES ('Gone')");
        run("DELETE FROM Warehouse");
        if (!numberingDrawn)
            run(test::onPostgres() ? "SELECT setval(pg_get_serial_sequence('warehouse', 'pkey'), 1, false)"
                                   : "DELETE FROM sqlite_sequence WHERE name = 'Warehouse'");
        auto list = open("Warehouse");
        EXPECT_EQ(names(*list), QStringList { "Our Company" });
        EXPECT_EQ(column("SELECT PKey FROM Warehouse"), QStringList { "1" });
        EXPECT_EQ(scalar("SELECT FullName FROM Warehouse WHERE PKey = 1").toText(), "_Company");

        // GetOrAddLocation adds Shelf and returns its key. A key of 1 would clash with the company
        // location, so it must be greater. On failure the connection's errors are printed.
        const std::int32_t shelf = Module1::GetOrAddLocation(db(), "Shelf");
        EXPECT_GT(shelf, 1) << test::errorsOf(db()).toStdString();
        EXPECT_EQ(scalar("SELECT FullName FROM Warehouse WHERE PKey = ?", { Value(shelf) }).toText(), "Shelf");
        // Refresh reloads the list, picking up the row added outside it.
        list->cmdRefresh_Click();
        EXPECT_EQ(names(*list), (QStringList { "Our Company", "Shelf" }));
    }
}

// The company's own location is never deleted: Delete refuses it before
// asking, saying why, and so does the deleter every road of a list's delete
// goes through.
TEST_F(CustomerListDb, TheCompanysLocationIsNotDeleted)
{
    // Row 0 of the fixture's location list is key 1, the company location. Only one answer is
    // queued, because Delete must show the refusal without asking the Yes/No question.
    auto list = open("Warehouse");
    ASSERT_TRUE(list->rsList()->setCurrentRow(0));
    ASSERT_EQ(list->rsList()->value(0).toInteger(), 1);
    answers.answerMessage(ui::vbOK);
    list->cmdDelete_Click();
    // Exactly one message, so no confirmation came before the refusal.
    ASSERT_EQ(answers.messages().size(), 1);
    const QString refusal = answers.messages()[0].prompt;
    EXPECT_EQ(refusal, "You can not delete this Location. It is the company's own location, where every line "
                       "without a location of its own stands.");
    EXPECT_EQ(count("Warehouse WHERE PKey = 1 AND FullName = '_Company'"), 1);
    EXPECT_EQ(names(*list), QStringList { "Our Company" });

    // The deleter, called directly with key 1 and the Warehouse list mode, gives the same refusal
    // without the list window.
    const lists::RecordDeleter::Result result
        = lists::RecordDeleter::remove(db(), *lists::findListMode("Warehouse"), 1);
    EXPECT_EQ(result.outcome, lists::RecordDeleter::Outcome::Refused);
    EXPECT_EQ(result.message, refusal);
    EXPECT_EQ(count("Warehouse WHERE PKey = 1"), 1);
}

// Export writes every customer row, header first, to the path given in answer to the file prompt.
TEST_F(CustomerListDb, ExportWritesTheWholeTableAsCsv)
{
    auto list = open("Customer");
    const QString path = folder.filePath("CustomerList.csv");
    answers.answerFile(path);
    list->mnuExport_Click();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray csv = file.readAll();
    EXPECT_TRUE(csv.startsWith("CustomerKey,")) << csv.left(80).toStdString();
    // A value holding a comma is written in double quotes.
    EXPECT_TRUE(csv.contains(",\"Carter, Ltd\","));
    // Non-ASCII text is written as UTF-8.
    EXPECT_TRUE(csv.contains(QString::fromUtf8("Café Nord").toUtf8()));
    // Five line ends: the header plus four customers, each line ending in CRLF.
    EXPECT_EQ(csv.count("\r\n"), 5);
    file.close();

    // An existing file is replaced only after Yes.
    answers.answerFile(path);
    answers.answerMessage(ui::vbNo);
    // Shrinking the file to three bytes gives it a size that any rewrite would change. A size of 3
    // afterwards therefore shows the No left the file alone.
    QFile::resize(path, 3);
    list->mnuExport_Click();
    EXPECT_EQ(QFileInfo(path).size(), 3);
    // Exactly one question was asked.
    EXPECT_EQ(answers.questions(), QStringList { "Are you sure you want to replace existing file?" });
}

// The printed list holds the title, a column caption, a company name with an apostrophe and an
// ampersand, and the page footer. The preview shown on the way holds a single page.
TEST_F(CustomerListDb, ThePrintedListIsPreviewedAndGoesToThePrinterChosen)
{
    auto list = open("Customer");
    const QString printed = test::printedListText(answers, folder.filePath("printed.pdf"),
        [&] { list->cmdPrint_Click(); },
        [](preview::PreviewWindow &window) { EXPECT_EQ(window.PageCount(), 1); });
    EXPECT_TRUE(printed.contains("Customers"));
    EXPECT_TRUE(printed.contains("Company Name"));
    EXPECT_TRUE(printed.contains("O'Brien & Sons"));
    EXPECT_TRUE(printed.contains("Page 1 of 1"));
}

// Select toggles the mark on the current row. Marking moves to the next row and unmarking stays
// put: marking row 1 makes row 2 current, and unmarking row 1 leaves row 1 current.
TEST_F(CustomerListDb, MarksToggleAndMoveOn)
{
    auto list = open("Customer");
    list->rsList()->setCurrentRow(1);
    list->cmdSelect_Click();
    EXPECT_TRUE(list->DataGrid1->marks()->isRowMarked(1));
    EXPECT_EQ(list->rsList()->currentRow(), 2);
    list->rsList()->setCurrentRow(1);
    list->cmdSelect_Click();
    EXPECT_FALSE(list->DataGrid1->marks()->isRowMarked(1));
    EXPECT_EQ(list->rsList()->currentRow(), 1);
}

// With no customer editor installed, New shows a message instead of opening one.
TEST_F(CustomerListDb, CommandsWithoutTheirWindowSaySo)
{
    auto list = open("Customer");
    answers.answerMessage(ui::vbOK);
    list->cmdNew_Click();
    EXPECT_EQ(answers.lastPrompt(), "The customer editor is not available yet.");
}

// The stored criterion, balance above 5 and enabled, sits in the CustomerList section that the
// list reads on opening.
TEST_F(CustomerListDb, CriteriaTheListCannotApplyAreReportedAndTheRowsShown)
{
    // The customer list's rows carry no BalanceDue.
    ASSERT_TRUE(modINI::PutProfileValue(folder.settingsPath(), "CustomerList", "chkBalance", "1"));
    ASSERT_TRUE(modINI::PutProfileValue(folder.settingsPath(), "CustomerList", "cmbBalance", ">"));
    ASSERT_TRUE(modINI::PutProfileValue(folder.settingsPath(), "CustomerList", "txtBalance", "5"));
    // A default answer is used because the number of messages the load raises is not fixed; each
    // one is answered with OK.
    answers.setDefaultMessageAnswer(ui::vbOK);
    auto list = open("Customer");
    // At least one message reports the criterion. The list still loads, with no filter condition
    // and every row.
    EXPECT_FALSE(answers.messages().isEmpty());
    EXPECT_TRUE(list->mbLoaded);
    EXPECT_TRUE(list->mbFilterCondition.isEmpty());
    EXPECT_EQ(list->rsList()->recordCount(), 4);
}

// Activation writes the statement captions into the mode's section only where they are missing.
// The first activation writes Label2; the second leaves the changed value in place.
TEST_F(CustomerListDb, ActivationWritesTheStatementCaptionsOnce)
{
    auto list = open("Vendor");
    list->Form_Activate();
    EXPECT_EQ(modINI::GetProfileValue(folder.settingsPath(), "Vendor", "Label2", "-"),
        "Begining balance:"); // the settings file trims blanks
    ASSERT_TRUE(modINI::PutProfileValue(folder.settingsPath(), "Vendor", "Label2", "Opening: "));
    list->Form_Activate();
    EXPECT_EQ(modINI::GetProfileValue(folder.settingsPath(), "Vendor", "Label2", "-"), "Opening:");
}

// "Statement" asks for the period and opens the statements of the marked
// rows, or of the current one, without waiting; a day that is no date is
// named and opens nothing.
TEST_F(CustomerListDb, StatementOpensThePreviewOfTheChosenRowsForThePeriod)
{
    // The opener records each request instead of showing a preview, so the test sees what would
    // have opened.
    QList<preview::PrintRequest> opened;
    preview::setStatementPreviewOpener(
        [&opened](const preview::PrintRequest &request, QWidget *) { opened << request; });
    auto list = open("Customer");
    // The Filter dialog serves as the period prompt. Each answer starts on 03/01/24, ends on the
    // day given, and calls cmdOK_Click directly.
    const auto answerPeriod = [this](const char *to) {
        answers.answerModal([to](QDialog &shown) {
            auto &dialog = dynamic_cast<Filter &>(shown);
            dialog.txtDateFrom->setText("03/01/24");
            dialog.txtDateTo->setText(QLatin1String(to));
            dialog.cmdOK_Click();
            return int(QDialog::Accepted);
        });
    };
    // Column 0 holds the row's key.
    const auto keyOf = [&list](int row) { return std::int32_t(list->rsList()->valueAt(row, 0).toInteger()); };

    // With no marks, only the current row, row 2, goes into the request, with its key and the name
    // from column 1.
    list->rsList()->setCurrentRow(2);
    answerPeriod("03/31/24");
    list->cmdStatement_Click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].kind, "Customer");
    ASSERT_EQ(opened[0].records.size(), 1);
    EXPECT_EQ(opened[0].records[0].key, keyOf(2));
    EXPECT_EQ(opened[0].records[0].name, list->rsList()->valueAt(2, 1).toText());
    EXPECT_EQ(opened[0].dateFrom, "03/01/24");
    EXPECT_EQ(opened[0].dateTo, "03/31/24");

    // With marks, the marked rows 0 and 3 go in, in row order, and the current row is not added.
    list->DataGrid1->marks()->clearMarks();
    list->DataGrid1->marks()->markRow(0);
    list->DataGrid1->marks()->markRow(3);
    answerPeriod("03/31/24");
    list->cmdStatement_Click();
    ASSERT_EQ(opened.size(), 2);
    ASSERT_EQ(opened[1].records.size(), 2);
    EXPECT_EQ(opened[1].records[0].key, keyOf(0));
    EXPECT_EQ(opened[1].records[1].key, keyOf(3));

    // An end day that is not a date gets a message and adds no request, so the count stays at two.
    answerPeriod("no date");
    answers.answerMessage(ui::vbOK);
    list->cmdStatement_Click();
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(answers.lastPrompt(), "Enter the first and the last day of the statement period as dates.");
    // Uninstalls the recording opener so it does not outlive the local list it appends to.
    preview::setStatementPreviewOpener({});
}

// The options button opens the statement options of the list's kind.
TEST_F(CustomerListDb, OptionsOpenTheStatementOptions)
{
    // For both Customer and Vendor lists the options dialog has the same title, and its section is
    // named after the kind. The responder rejects the dialog after reading them.
    for (const char *kind : { "Customer", "Vendor" }) {
        SCOPED_TRACE(kind);
        auto list = open(kind);
        QString title, section;
        answers.answerModal([&title, &section](QDialog &shown) {
            auto &dialog = dynamic_cast<preview::PrintOptionsDialog &>(shown);
            title = dialog.windowTitle();
            section = dialog.section();
            return int(QDialog::Rejected);
        });
        list->cmdOptions_Click();
        EXPECT_EQ(title, "Statement Options");
        EXPECT_EQ(section, QLatin1String(kind));
    }
}

// Balance sends the current row to the installed CustomData editor. The regim differs by mode (a
// vendor list sends PaymentVen), the key is that row's key, and only an item carries a summary
// preset.
TEST_F(CustomerListDb, BalanceOpensTheSummaryForTheCurrentRow)
{
    run("INSERT INTO Vendor (VendorNomer, FullName, CompanyName) VALUES ('Yard', 'Yard', 'Yard Inc')");
    run("INSERT INTO Product (ProductName, FullName, InvDescription, ProdType) VALUES ('Lamp', 'Lamp', 'Desk lamp', 2)");
    QList<core::EditorRequest> requests;
    // The handler records each request and returns an empty result, standing in for the window.
    core::RecordEditors::install(QStringLiteral("CustomData"), [&requests](const core::EditorRequest &request) {
        requests << request;
        return core::EditorResult {};
    });
    struct Case
    {
        const char *mode;
        const char *regim;
        const char *keySql;
    };
    const Case cases[] = {
        { "Customer", "Customer", "SELECT CustomerKey FROM Customer WHERE FullName = 'Adams'" },
        { "Vendor", "PaymentVen", "SELECT VendorKey FROM Vendor WHERE FullName = 'Yard'" },
        { "Product", "Product", "SELECT ProductKey FROM Product WHERE FullName = 'Lamp'" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        // Cleared each round, so after the loop requests[0] is the Product round's request.
        requests.clear();
        auto list = open(c.mode);
        list->rsList()->setCurrentRow(0);
        list->cmdCustomerData_Click();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].editor, "CustomData");
        EXPECT_EQ(requests[0].regim, c.regim);
        EXPECT_EQ(requests[0].key, scalar(c.keySql).toInteger());
        EXPECT_EQ(requests[0].summary.has_value(), QLatin1String(c.mode) == QLatin1String("Product"));
    }
    // The item's captions and what the row holds go with it.
    const core::SummaryPreset &texts = *requests[0].summary;
    EXPECT_EQ(texts.nameValue, "Desk lamp");
    EXPECT_EQ(texts.numberCaption, "Product Code");
    EXPECT_EQ(texts.numberValue, "Lamp");
    EXPECT_EQ(texts.balanceCaption, "On Hand");
    EXPECT_EQ(texts.balanceValue, "0");
    EXPECT_EQ(texts.paymentCaption, "Last Receiver");
    EXPECT_EQ(texts.phoneCaption, "Last POrder");

    // Past the end of the list nothing opens; without the window, it says so.
    auto list = open("Customer");
    // moveLast then moveNext leaves the recordset past its last row, with no current record.
    list->rsList()->moveLast();
    list->rsList()->moveNext();
    ASSERT_TRUE(list->rsList()->isEOF());
    requests.clear();
    list->cmdCustomerData_Click();
    EXPECT_TRUE(requests.isEmpty());
    // Installing an empty handler removes the editor, so the same click now shows the
    // not-available message.
    core::RecordEditors::install(QStringLiteral("CustomData"), {});
    list->rsList()->setCurrentRow(0);
    answers.answerMessage(ui::vbOK);
    list->cmdCustomerData_Click();
    EXPECT_EQ(answers.lastPrompt(), "The balance window is not available yet.");
}

// The label command passes three texts to the label wizard. For a customer or vendor these are its
// number, its company name and address, and its phone. For an item they are its code and its
// two-decimal price.
TEST_F(CustomerListDb, TheLabelCommandOpensTheLabelWizardForTheCurrentRow)
{
    run("UPDATE Customer SET BillingAddress1 = '7 Oak Lane', BillingAddress2 = 'Springfield', Phone1 = '555-0101' "
        "WHERE FullName = 'Adams'");
    run("INSERT INTO Vendor (VendorNomer, FullName, CompanyName, BillingAddress1, Phone1) "
        "VALUES ('Yard', 'Yard', 'Yard Inc', '9 Elm Road', '555-0202')");
    run("INSERT INTO Product (ProductName, FullName, InvDescription, ProdType, SalesPrice) "
        "VALUES ('Lamp', 'Lamp', 'Desk lamp', 2, 7.5)");
    struct Case
    {
        const char *mode;
        QStringList texts;  // code, description, price as passed
    };
    // The address text is four lines, each ending in CRLF: company, first address line, second
    // address line and an empty fourth. Yard has no second line, so two empty lines close it.
    const Case cases[] = {
        { "Customer",
            { "Adams", QString::fromUtf8("O'Brien & Sons\r\n7 Oak Lane\r\nSpringfield\r\n\r\n"), "555-0101" } },
        { "Vendor", { "Yard", "Yard Inc\r\n9 Elm Road\r\n\r\n\r\n", "555-0202" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        auto list = open(c.mode);
        list->rsList()->setCurrentRow(0);
        QStringList seen;
        // The responder reads the three fields the command set, then rejects the wizard.
        answers.answerModal([&seen](QDialog &shown) {
            auto &wizard = dynamic_cast<tiz::templates::LabelBC &>(shown);
            seen << wizard.pbProductCode << wizard.pbInvDescription << wizard.pbSalesPrice;
            return int(QDialog::Rejected);
        });
        list->cmdViewInv_Click();
        EXPECT_EQ(seen, c.texts);
    }
    auto items = open(QStringLiteral("Product"));
    items->rsList()->setCurrentRow(0);
    QStringList seen;
    answers.answerModal([&seen](QDialog &shown) {
        auto &wizard = dynamic_cast<tiz::templates::LabelBC &>(shown);
        seen << wizard.pbProductCode << wizard.pbInvDescription << wizard.pbSalesPrice;
        return int(QDialog::Rejected);
    });
    items->cmdViewInv_Click();
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0], items->rsList()->valueAt(0, items->rsList()->fieldIndex(QStringLiteral("CustomNomer"))).toText());
    // The price is column 3 of the row with two decimals, so 7.5 would read 7.50 and must contain
    // a point.
    EXPECT_EQ(seen[2], QString::number(items->rsList()->valueAt(0, 3).toDouble(), 'f', 2));
    EXPECT_TRUE(seen[2].contains(u'.')) << seen.join(u'|').toStdString();
}
