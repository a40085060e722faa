// The commands of the lists that open other windows, clicked in shown
// lists: the company form for the company's own location, the items of a
// location, View Options, Print Label, the document lists' Balance, and the
// row that New leaves current.

#include "core/editors/recordeditors.h"
#include "core/files/urlopener.h"
#include "lists/documents/invoicelist1.h"
#include "lists/filter/filter.h"
#include "lists/masterdata/customerlist1.h"
#include "lists/pickers/customerlistn.h"
#include "listsdatabase.h"
#include "platform/grid/gridselectionmodel.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "preview/window/previewopener.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "templates/options/checkcaptionboxes.h"
#include "templates/options/frmlistoptions.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tiz;

namespace {

// Every test starts with three customers, Adams, Baker and Carter, each with the company "<name>
// Ltd", and answers modal dialogs through the scripted responder.
class ListWindowsDb : public tiz::test::ListsDatabaseTest
{
protected:
    void SetUp() override
    {
        ListsDatabaseTest::SetUp();
        for (const char *name : { "Adams", "Baker", "Carter" })
            run("INSERT INTO Customer (CustomNomer, FullName, CompanyName) VALUES (?, ?, ?)",
                { Value(name), Value(name), Value(QStringLiteral("%1 Ltd").arg(QLatin1String(name))) });
    }
    // Removes the editors and the preview opener a test may have installed; those handlers capture
    // the fixture and its requests list, which do not outlive the test.
    void TearDown() override
    {
        for (const char *editor : { "Company", "CustDet", "CustomData", "Invoice" })
            core::RecordEditors::install(QLatin1String(editor), {});
        preview::setTemplatePreviewOpener({});
    }

    // Loads the list of the given kind and shows it at 900×500, so the grid has a laid-out
    // viewport for visualRect and mouse clicks.
    std::unique_ptr<CustomerList1> open(const QString &regim)
    {
        auto list = std::make_unique<CustomerList1>();
        list->regim = regim;
        list->setConnection(&db());
        list->setFilter(&filter);
        filter.pbFilterIni = false;
        EXPECT_TRUE(list->LoadList()) << db().errors().value(0).description.toStdString();
        list->resize(900, 500);
        list->show();
        return list;
    }
    // Scans the column top to bottom and makes the first row whose text equals text current,
    // returning setCurrentRow's result; false when no row matches.
    static bool moveTo(tiz::db::Recordset &rows, int column, const QString &text)
    {
        for (int row = 0; row < rows.recordCount(); ++row)
            if (rows.valueAt(row, column).toText() == text)
                return rows.setCurrentRow(row);
        return false;
    }
    // Records what each editor was asked, answering with `result`.
    void record(const char *editor, core::EditorResult result = {})
    {
        // Each call of the editor appends its request to requests and returns the same result.
        core::RecordEditors::install(QLatin1String(editor), [this, result](const core::EditorRequest &request) {
            requests << request;
            return result;
        });
    }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder answers;
    Filter filter;
    QList<core::EditorRequest> requests;
};

TEST_F(ListWindowsDb, TheCompanyLocationOpensTheCompanyFormAndALocationItsItems)
{
    auto list = open("Warehouse");
    // The company's own location has the lowest key and must be 1; that is the row the Edit button
    // opens in the company form.
    const std::int64_t company = scalar("SELECT MIN(PKey) FROM Warehouse").toInteger();
    ASSERT_EQ(company, 1);
    run("INSERT INTO Warehouse (FullName) VALUES ('Shelf B')");
    const std::int64_t shelf = scalar("SELECT PKey FROM Warehouse WHERE FullName = 'Shelf B'").toInteger();
    // Refreshed so the list holds the new shelf before its rows are searched.
    list->cmdRefresh_Click();
    record("Company", { true });

    ASSERT_TRUE(list->rsList()->setCurrentRow(0));
    ASSERT_EQ(list->rsList()->value(0).toInteger(), 1);
    // Edit on the company's location goes to the Company editor, owned by the list, with no
    // message shown.
    list->button("cmdEdit")->click();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].editor, "Company");
    EXPECT_EQ(requests[0].owner, list.get());
    EXPECT_TRUE(answers.messages().isEmpty()) << answers.lastPrompt().toStdString();

    // Items on location, by the button and by a double-click on the row.
    QList<std::pair<QString, std::int32_t>> shown;
    // Queues one answer for the next modal dialog, so it is queued before each of the two
    // openings. It checks that the dialog is a loaded CustomerListN not in selection mode, records
    // its regim and location, and closes it with Rejected.
    auto answerItems = [&] {
        answers.answerModal([&shown](QDialog &dialog) {
            auto *items = qobject_cast<CustomerListN *>(&dialog);
            EXPECT_NE(items, nullptr);
            if (items) {
                EXPECT_TRUE(items->mbLoaded);
                EXPECT_FALSE(items->pbSelect);
                shown << std::pair { items->regim, items->pbLocation };
            }
            return int(QDialog::Rejected);
        });
    };
    ASSERT_TRUE(moveTo(*list->rsList(), 1, "Shelf B"));
    ASSERT_FALSE(list->button("cmdProduct")->isHidden());
    answerItems();
    list->button("cmdProduct")->click();
    answerItems();
    const int row = list->rsList()->currentRow();
    const QRect cell = list->DataGrid1->visualRect(list->DataGrid1->model()->index(row, 1));
    ASSERT_TRUE(cell.isValid());
    // A click selects the cell before the double-click on it; both need the grid shown so the cell
    // has a valid rect.
    QTest::mouseClick(list->DataGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->DataGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    // Both ways open the items of Shelf B as ProductW, with the shelf's key as the location.
    const QList<std::pair<QString, std::int32_t>> expected
        = { { "ProductW", std::int32_t(shelf) }, { "ProductW", std::int32_t(shelf) } };
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(answers.messages().isEmpty()) << answers.lastPrompt().toStdString();
}

TEST_F(ListWindowsDb, ViewOptionsStoreTheColumnsAndTheGridShowsThem)
{
    auto list = open("Customer");
    // Checks box 0 with the caption Client and unchecks box 1. Box i is grid column i + 1, so
    // column 1 is captioned Client and column 2 is hidden.
    answers.answerModal([](QDialog &dialog) {
        auto *options = qobject_cast<templates::frmListOptions *>(&dialog);
        EXPECT_NE(options, nullptr);
        if (!options)
            return int(QDialog::Rejected);
        EXPECT_EQ(options->pbRegim, "CustomerList");
        options->boxes().check(0)->setChecked(true);
        options->boxes().caption(0)->setText("Client");
        options->boxes().check(1)->setChecked(false);
        options->okClicked();
        return options->result();
    });
    list->button("cmdTemplate")->click();
    EXPECT_TRUE(answers.messages().isEmpty()) << answers.lastPrompt().toStdString();
    // The options are stored under the form name CustomerList, the regim the dialog was given.
    const QString stored
        = scalar("SELECT TemplateScreen FROM Template WHERE FormName = 'CustomerList'").toText();
    EXPECT_TRUE(stored.contains("Client")) << stored.toStdString();
    const auto *model = list->DataGrid1->recordsetModel();
    EXPECT_EQ(model->columnSettings(1).caption, "Client");
    EXPECT_TRUE(model->columnSettings(2).hidden);
    // Changing the columns leaves all three rows in the list.
    EXPECT_EQ(list->rsList()->recordCount(), 3);
}

TEST_F(ListWindowsDb, PrintLabelOpensTheLabelPreviewForTheMarkedRows)
{
    QList<preview::PrintRequest> printed;
    // Captures each print request in place of a preview window.
    preview::setTemplatePreviewOpener(
        [&printed](const preview::PrintRequest &request, preview::PreviewShow, QWidget *) { printed << request; });
    auto list = open("Customer");
    // Carter is marked before Adams; the request lists the marked rows in that order, not by name.
    ASSERT_TRUE(moveTo(*list->rsList(), 1, "Carter"));
    list->button("cmdSelect")->click();
    ASSERT_TRUE(moveTo(*list->rsList(), 1, "Adams"));
    list->button("cmdSelect")->click();
    list->button("cmdPrintLabel")->click();
    run("INSERT INTO Product (ProductName, FullName, ProdType) VALUES ('Lamp', 'Lamp', 2)");
    auto items = open("Product");
    ASSERT_TRUE(moveTo(*items->rsList(), 1, "Lamp"));
    // With nothing marked, the item list prints the current row: one record, keyed by Lamp's
    // ProductKey, under the kind Product.
    items->button("cmdPrintLabel")->click();

    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0].kind, "CustomerLabel");
    ASSERT_EQ(printed[0].records.size(), 2);
    EXPECT_EQ(printed[0].records[0].name, "Carter");
    EXPECT_EQ(printed[0].records[0].key,
              scalar("SELECT CustomerKey FROM Customer WHERE FullName = 'Carter'").toInteger());
    EXPECT_EQ(printed[0].records[1].name, "Adams");
    EXPECT_EQ(printed[1].kind, "Product");
    ASSERT_EQ(printed[1].records.size(), 1);
    EXPECT_EQ(printed[1].records[0].key, scalar("SELECT ProductKey FROM Product WHERE FullName = 'Lamp'").toInteger());
    EXPECT_TRUE(answers.messages().isEmpty()) << answers.lastPrompt().toStdString();
}

TEST_F(ListWindowsDb, NewLeavesTheSavedRecordCurrent)
{
    auto list = open("Customer");
    ASSERT_TRUE(moveTo(*list->rsList(), 1, "Carter"));
    // The editor saves "Aaron" (sorted first by name, inserted last by key).
    core::RecordEditors::install(QStringLiteral("CustDet"), [this](const core::EditorRequest &) {
        run("INSERT INTO Customer (CustomNomer, FullName, CompanyName) VALUES ('Z', 'Aaron', 'Aaron Ltd')");
        const auto key = std::int32_t(scalar("SELECT CustomerKey FROM Customer WHERE FullName = 'Aaron'").toInteger());
        return core::EditorResult { true, QStringLiteral("Aaron"), key };
    });
    // New starts on Carter; after the save the list has four rows and the current row is Aaron's,
    // wherever the save put it.
    list->button("cmdNew")->click();
    ASSERT_TRUE(list->rsList()->recordCount() == 4);
    EXPECT_EQ(list->rsList()->value(1).toText(), "Aaron");

    // A lookup list: the new location.
    auto locations = open("Warehouse");
    // The location form is answered by object name: the name box Text1(0) and cmdOK. textEdited is
    // emitted by hand because setText does not emit it, and the dialog's own result is returned.
    answers.answerModal([](QDialog &dialog) {
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("Text1(0)"));
        EXPECT_NE(name, nullptr);
        if (!name)
            return int(QDialog::Rejected);
        name->setText("Annex");
        Q_EMIT name->textEdited("Annex");
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"));
        EXPECT_NE(ok, nullptr);
        if (ok)
            ok->click();
        return dialog.result();
    });
    locations->button("cmdNew")->click();
    ASSERT_EQ(count("Warehouse WHERE FullName = 'Annex'"), 1);
    // After the save, the current row's column 1 is the new location's name.
    EXPECT_EQ(locations->rsList()->value(1).toText(), "Annex") << answers.lastPrompt().toStdString();
}

TEST_F(ListWindowsDb, DocumentNewLeavesTheSavedDocumentCurrentAndBalanceNamesTheList)
{
    const std::int64_t customer = scalar("SELECT CustomerKey FROM Customer WHERE FullName = 'Baker'").toInteger();
    // Two invoices for Baker; with the list sorted by number, the new 0000000 sorts above them.
    for (const char *number : { "0000001", "0000002" })
        run("INSERT INTO Invoice (InvNomer, Customer, Total, TxnType) VALUES (?, ?, 1, 0)",
            { Value(number), Value(customer) });
    auto list = std::make_unique<InvoiceList1>();
    list->regim = QStringLiteral("Invoice");
    list->setConnection(&db());
    list->setFilter(&filter);
    filter.pbFilterIni = false;
    ASSERT_TRUE(list->LoadList());
    list->show();
    list->DataGrid1_HeadClick(1);  // by number: the new document is not the last row
    ASSERT_TRUE(moveTo(*list->rsList(), 1, "0000002"));
    // The editor must be asked for a new document; it saves 0000000 and returns its key, which New
    // makes current.
    core::RecordEditors::install(QStringLiteral("Invoice"), [this, customer](const core::EditorRequest &request) {
        EXPECT_TRUE(request.isNew);
        run("INSERT INTO Invoice (InvNomer, Customer, Total, TxnType) VALUES ('0000000', ?, 5, 0)",
            { Value(customer) });
        const auto key = std::int32_t(scalar("SELECT InvKey FROM Invoice WHERE InvNomer = '0000000'").toInteger());
        return core::EditorResult { true, QStringLiteral("0000000"), key };
    });
    list->button("cmdNew")->click();
    EXPECT_EQ(list->rsList()->value(1).toText(), "0000000");

    // Balance: the party of the document, under the list name the balance
    // window knows (the main window's entry reaches it in this mode).
    record("CustomData");
    // The Balance command asks the CustomData editor for the current document's customer, under
    // the list name InvoiceList.
    list->cmdCustomerData_Click();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].regim, "InvoiceList");
    EXPECT_EQ(requests[0].key, customer);
}

} // namespace
