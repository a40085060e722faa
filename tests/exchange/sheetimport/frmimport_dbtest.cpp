// The import window driven as a user drives it: text files appended,
// workbooks mapped, added and updated, on both engines.
#include "controls/statusline.h"
#include "exchange/sheetimport/frmimport.h"
#include "exchange/sheetimport/importkinds.h"
#include "exchange/sheetimport/sourcerowsmodel.h"
#include "support/builtsheetreader.h"
#include "support/companydatabasetest.h"
#include "support/lockwatch.h"
#include "support/receivingclerk/receivingclerk.h"
#include "support/refusingtrigger.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "support/testenv.h"
#include "support/workwatch.h"
#include "exchange/sheetimport/child/childsheetsource.h"
#include "exchange/sheetimport/importchanges.h"
#include "platform/db/transaction.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QFile>
#include <QScopeGuard>
#include "support/qstringprinter.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

using tiz::Value;
using tiz::sheetimport::findImportKind;
using tiz::ui::vbNo;
using tiz::ui::vbOK;
using tiz::ui::vbYes;

class ImportWindow : public tiz::test::CompanyDatabaseTest
{
protected:
    // A window of the given mode over a file holding `text`.
    std::unique_ptr<frmImport> open(const char *regim, bool spreadsheet, const QByteArray &text,
                                    const char *file = "rows.csv")
    {
        // Writing the file first means load() below finds it in place. Tests that open a second
        // window pass another name, so each window reads its own file.
        folder.writeFile(QString::fromLatin1(file), text);
        auto window = prepare(regim, spreadsheet, folder.filePath(QString::fromLatin1(file)));
        QString error;
        // A failed load is reported, but the window is still returned, so the test goes on and its
        // later expectations show what the empty grid led to.
        EXPECT_TRUE(window->load(&error)) << error.toStdString();
        return window;
    }
    // A window of the given mode over the file, not loaded yet.
    std::unique_ptr<frmImport> prepare(const char *regim, bool spreadsheet, const QString &path)
    {
        // The import kind named by regim supplies the key field, the seek query and both select
        // queries. Every pb setting is filled from it here, so a test picks only the mode and the
        // file. prepare() never loads, so tests that expect load() to fail call it themselves and
        // inspect the error.
        const auto *kind = findImportKind(QString::fromLatin1(regim));
        auto window = std::make_unique<frmImport>(db());
        // pbUpdXls is 1 in workbook mode and 0 in text mode, and selectOf(spreadsheet) picks the
        // select that matches the same mode.
        window->pbUpdXls = spreadsheet ? 1 : 0;
        window->pbRegim = QString::fromLatin1(regim);
        window->pbKeyField = QLatin1String(kind->keyField);
        window->pbSQLseek = QLatin1String(kind->seekSql);
        window->pbSQLstring = kind->selectOf(spreadsheet);
        window->pbFileName = path;
        if (spreadsheet)
            window->showSpreadsheetMode();
        return window;
    }
    // The grid's cells, row by row, as text.
    static std::vector<QStringList> gridRows(const frmImport &window)
    {
        // Reads through the source-rows model, the data the grid shows, so the result does not
        // depend on column widths or scrolling. Each row has columnCount() entries, with empty
        // strings where a source line was short.
        std::vector<QStringList> rows;
        const auto *model = window.sourceRows();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < model->columnCount(); ++c)
                row << model->index(r, c).data().toString();
            rows.push_back(row);
        }
        return rows;
    }
    // Picks a target for a column through the mapping list.
    static void mapColumn(frmImport &window, int column, const QString &target)
    {
        // Clicking a heading is what opens the Combo1 list for that column, and Combo1_Validate
        // commits the chosen target. A failed ASSERT here returns from mapColumn alone, and the
        // calling test keeps running with the mapping unchanged.
        window.DataGrid1_HeadClick(column);
        ASSERT_TRUE(window.Combo1->isVisibleTo(&window));
        // findText gives -1 for a target the list does not offer, as FullName is not offered in
        // text mode.
        const int at = window.Combo1->findText(target);
        ASSERT_GE(at, 0) << target.toStdString();
        window.Combo1->setCurrentIndex(at);
        window.Combo1_Validate();
    }
    // Every row of the query, its columns' texts joined by "|".
    QStringList values(const QString &sql)
    {
        QStringList rows;
        // Each row's values are joined with "|". An empty middle column gives, for example,
        // "C1||First".
        tiz::db::Statement query = db().prepare(sql);
        EXPECT_TRUE(query.exec()) << sql.toStdString();
        while (query.next()) {
            QStringList row;
            for (int c = 0; c < query.columnCount(); ++c)
                row << query.value(c).toText();
            rows << row.join(QLatin1Char('|'));
        }
        return rows;
    }
    // Zips the parts given as name/text pairs into the folder's file.
    QString writeWorkbook(const char *file, const QStringList &parts)
    {
        // The script takes the zip's path as sys.argv[1] and then name/content pairs. parts
        // therefore needs an even count, so that sys.argv[i + 1] exists for every name.
        static const char *writer = "import sys, zipfile\n"
                                    "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as book:\n"
                                    "    for i in range(2, len(sys.argv), 2):\n"
                                    "        book.writestr(sys.argv[i], sys.argv[i + 1])\n";
        const QString path = folder.filePath(QString::fromLatin1(file));
        QProcess python;
        // With -c, the arguments after the script become sys.argv[1] onwards: the path first, then
        // the parts.
        python.start(QStringLiteral("/usr/bin/python3"), QStringList { QStringLiteral("-c"), QString::fromLatin1(writer), path } + parts);
        // A timeout of 60 s or a nonzero exit fails the expectation. Standard error is printed, so
        // a script error shows.
        EXPECT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0) << python.readAllStandardError().toStdString();
        return path;
    }
    // Every column of the item named `name` but its own key, by column
    // name, as text ("<null>" for Null).
    std::map<QString, QString> itemColumns(const QString &name)
    {
        std::map<QString, QString> columns;
        // The item is looked up by name, so `name` must match exactly one row: the first next()
        // must succeed and the second must not.
        tiz::db::Statement query = db().prepare(QStringLiteral("SELECT * FROM Product WHERE ProductName = ?"));
        EXPECT_TRUE(query.exec({ name }));
        EXPECT_TRUE(query.next()) << name.toStdString();
        for (int c = 0; c < query.columnCount(); ++c) {
            const QString column = query.column(c).name;
            // ProductKey is skipped because every item gets its own key, which would make two
            // items' maps differ. Names are lowered to match the lower-case keys of the tests'
            // expected maps.
            if (column.compare(QStringLiteral("ProductKey"), Qt::CaseInsensitive) != 0)
                columns[column.toLower()] = query.value(c).isNull() ? QStringLiteral("<null>") : query.value(c).toText();
        }
        EXPECT_FALSE(query.next()) << name.toStdString();
        return columns;
    }
    // Empty while no message has been shown. Otherwise it is the prompt of the latest message in
    // the whole test, not only of the last window.
    QString lastMessage() const { return responder.messages().isEmpty() ? QString() : responder.messages().last().prompt; }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder responder;
};

TEST_F(ImportWindow, ATextFileFillsTheGridByTheSplitRules)
{
    // The first line gives three columns; extra fields are dropped, a quoted
    // comma stays in its field, a short last line leaves empty cells.
    auto window = open("Product", false,
                       "a,b,c\n"
                       "P1,\"desc, one\",C1,extra,more\n"
                       "P2,,C2\n"
                       "\"P3\nx\",\"say \"\"hi\"\"\",C3\n"
                       "P4\n");
    // The tester checks the model's consistency again on every later change, including the refresh
    // below.
    QAbstractItemModelTester tester(window->sourceRows());
    // The headings are the Product kind's targets, not the file's a,b,c titles.
    EXPECT_EQ(window->sourceRows()->headings(),
              QStringList({ QStringLiteral("ProductName"), QStringLiteral("InvDescription"), QStringLiteral("ProductCode") }));
    const std::vector<QStringList> expected = {
        { "P1", "desc, one", "C1" }, { "P2", "", "C2" }, { "P3\nx", "say \"hi\"", "C3" }, { "P4", "", "" } };
    EXPECT_EQ(gridRows(*window), expected);
    EXPECT_EQ(window->StatusBar1->Stext(), QStringLiteral("Click on the grid header for change column titles."));

    // A column given "Nothing" keeps its place on refresh; the short last
    // line no longer decides how many columns the grid has.
    mapColumn(*window, 1, QStringLiteral("Nothing"));
    // A start of 3 makes the grid begin at the P2 line, skipping the title line and P1.
    window->txtBegin->setText(QStringLiteral("3"));
    window->cmdRefresh_Click();
    EXPECT_EQ(window->sourceRows()->headings(),
              QStringList({ QStringLiteral("ProductName"), QStringLiteral("Nothing_1"), QStringLiteral("ProductCode") }));
    // lastColumn() is zero-based. It stays 2 for the three columns even though P4 gives only one
    // field.
    EXPECT_EQ(window->lastColumn(), 2);
    const std::vector<QStringList> fromThree = { { "P2", "", "C2" }, { "P3\nx", "say \"hi\"", "C3" }, { "P4", "", "" } };
    EXPECT_EQ(gridRows(*window), fromThree);

    // A start past the file's end leaves the grid with no rows instead of failing.
    window->txtBegin->setText(QStringLiteral("99"));
    window->cmdRefresh_Click();
    EXPECT_EQ(window->sourceRows()->rowCount(), 0);
}

TEST_F(ImportWindow, ATitleTakenByAnotherColumnLeavesIt)
{
    auto window = open("Product", false, "a,b,c\nP1,D1,C1\n");
    // ProductName was held by column 0. Giving it to column 2 sets column 0 to "Nothing", so one
    // column holds a target at a time.
    mapColumn(*window, 2, QStringLiteral("ProductName"));
    EXPECT_EQ(window->sourceRows()->headings(),
              QStringList({ QStringLiteral("Nothing"), QStringLiteral("InvDescription"), QStringLiteral("ProductName") }));
    // FullName is the run's own fill-in in this mode.
    EXPECT_EQ(window->Combo1->findText(QStringLiteral("FullName")), -1);
}

TEST_F(ImportWindow, TheSpreadsheetMappingTakesTheKindsDefaultsAndIsKeptByPosition)
{
    // Spreadsheet mode matches file titles to targets: "Code" and "List Price" get ProductCode and
    // ListPrice, while "Name" matches none and shows its title alone.
    auto window = open("Product", true, "Code,Name,List Price\nA,Apple,2\n");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Update information about Products from Excel file"));
    EXPECT_EQ(window->sourceRows()->headings(),
              QStringList({ QStringLiteral("Code -> ProductCode"), QStringLiteral("Name"),
                            QStringLiteral("List Price -> ListPrice") }));
    // Giving ProductCode to another column clears it here.
    mapColumn(*window, 1, QStringLiteral("ProductCode"));
    // The cleared column's entry is an empty string, not "Nothing". Its heading then shows the
    // bare title, while an explicit Nothing shows "-> Nothing".
    EXPECT_EQ(window->mapping().entries(), QStringList({ QString(), QStringLiteral("ProductCode"), QStringLiteral("ListPrice") }));
    EXPECT_EQ(window->sourceRows()->headings().at(0), QStringLiteral("Code"));
    mapColumn(*window, 0, QStringLiteral("Nothing"));
    EXPECT_EQ(window->sourceRows()->headings().at(0), QStringLiteral("Code -> Nothing"));
    // Closing writes the mapping to Pradmoor.ini in the temporary folder, and "Field 0=" shows
    // that column 0's entry was stored.
    window->cmdClose_Click();
    EXPECT_TRUE(QString::fromUtf8(folder.readFile(QStringLiteral("Pradmoor.ini"))).contains(QStringLiteral("Field 0=")));

    // The new file's titles match no target, yet the stored mapping is applied by position: column
    // 0 gets Nothing, 1 gets ProductCode and 2 gets ListPrice.
    auto again = open("Product", true, "Other,Columns,Here\nA,B,C\n", "other.csv");
    EXPECT_EQ(again->mapping().entries(), QStringList({ QStringLiteral("Nothing"), QStringLiteral("ProductCode"), QStringLiteral("ListPrice") }));
    EXPECT_EQ(again->sourceRows()->headings(),
              QStringList({ QStringLiteral("Other -> Nothing"), QStringLiteral("Columns -> ProductCode"),
                            QStringLiteral("Here -> ListPrice") }));
}

TEST_F(ImportWindow, AddAddsNewKeysAndUpdatesKnownOnesTheSameKeyTwiceAddsThenUpdates)
{
    // A exists before the run, so its row is an update, while B's first row adds it.
    run(QStringLiteral("INSERT INTO Product (ProductName, FullName, SalesPrice) VALUES ('A', 'A', 1)"));
    // The rows are: ca/A, which updates A; cb/B, which adds B; cb2/B, which updates the B just
    // added; and a last row with no key.
    auto window = open("Product", true, "Code,Name,Price,Info\nca,A,10,\ncb,B,20,bought\ncb2,B,21,\n,,5,\n");
    mapColumn(*window, 1, QStringLiteral("ProductName"));
    mapColumn(*window, 2, QStringLiteral("SalesPrice"));
    mapColumn(*window, 3, QStringLiteral("PODescription"));
    // The first message, the Update question, gets Yes, and every later one gets OK. The summary
    // is therefore the second and last message.
    responder.answerMessage(vbYes);
    responder.setDefaultMessageAnswer(vbOK);
    window->cmdAdd_Click();
    ASSERT_EQ(responder.messages().size(), 2);
    EXPECT_EQ(responder.messages().at(0).title, QStringLiteral("Update"));
    // The question lists the mapped targets other than the key ProductName, in column order. Code
    // was given ProductCode by default.
    EXPECT_EQ(responder.messages().at(0).prompt,
              QStringLiteral("Update information about Products from Excel file in the feilds: \n"
                             "ProductCode; SalesPrice; PODescription; \n Continue?"));
    // One add (B) and two updates (A, then B again). Product still holds 2 rows, so the keyless
    // row stored nothing.
    EXPECT_EQ(lastMessage(), QStringLiteral("Add 1 records. \nUpdate 2 records: , A, B"));
    // pbAdd matches the summary's Add count here, not adds plus updates.
    EXPECT_EQ(window->pbAdd, 1);
    EXPECT_EQ(count(QStringLiteral("Product")), 2);
    const QStringList a = values(QStringLiteral("SELECT ProductCode, SalesPrice, FullName FROM Product WHERE ProductName = 'A'"));
    EXPECT_EQ(a, QStringList({ QStringLiteral("ca|10|A") })) << a.join(QLatin1Char(';')).toStdString();
    // B: added by the second row, updated by the third; its sales
    // description came from the purchase one, its full name from its name.
    const QStringList b = values(QStringLiteral("SELECT ProductCode, SalesPrice, FullName, "
                                                "PODescription, InvDescription FROM Product WHERE ProductName = 'B'"));
    EXPECT_EQ(b, QStringList({ QStringLiteral("cb2|21|B|bought|bought") })) << b.join(QLatin1Char(';')).toStdString();
}

// An item the import adds is an inventory part, on either road in: its
// kind, the values its row gives and the fill-ins are stored, and every
// other column holds what the table gives an item stored with its name alone.
TEST_F(ImportWindow, AnAddedItemIsAnInventoryPartWithTheValuesOfItsRow)
{
    // One way of adding an item. `given` holds the columns and texts that this road must store.
    struct Road
    {
        const char *what;
        bool spreadsheet;
        QByteArray file;
        std::map<QString, QString> given;  // lower-case column: text
    };
    const Road roads[] = {
        { "Add Products from a workbook", true, "Code,Name,Price\nW-2,Gadget,12.5\n",
          { { "productcode", "W-2" }, { "productname", "Gadget" }, { "salesprice", "12.5" }, { "fullname", "Gadget" } } },
        { "Import from a text file", false, "name,d,code\nWidget,Blue widget,W-1\n",
          { { "productname", "Widget" }, { "invdescription", "Blue widget" }, { "productcode", "W-1" },
            { "podescription", "Blue widget" }, { "fullname", "Widget" } } },
    };
    // Bare is stored with its name alone, so its other columns show what the table gives by
    // default. Each road's expectation starts from them.
    run(QStringLiteral("INSERT INTO Product (ProductName) VALUES ('Bare')"));
    const std::map<QString, QString> bare = itemColumns(QStringLiteral("Bare"));
    for (const Road &road : roads) {
        SCOPED_TRACE(road.what);
        // Each road writes its own file name, so the second road never reads the first road's
        // file.
        auto window = open("Product", road.spreadsheet, road.file, road.spreadsheet ? "items.csv" : "items.txt");
        responder.answerMessage(vbYes);
        responder.setDefaultMessageAnswer(vbOK);
        // In workbook mode Code is already ProductCode by default, so only Name and Price are
        // mapped. The text road keeps its kind's headings (ProductName, InvDescription,
        // ProductCode) and runs through cmdImport_Click.
        if (road.spreadsheet) {
            mapColumn(*window, 1, QStringLiteral("ProductName"));
            mapColumn(*window, 2, QStringLiteral("SalesPrice"));
            window->cmdAdd_Click();
        } else {
            window->cmdImport_Click();
        }
        ASSERT_EQ(window->pbAdd, 1) << lastMessage().toStdString();
        std::map<QString, QString> expected = bare;
        for (const auto &[column, text] : road.given)
            expected[column] = text;
        // ProdType is set after the given values because both roads store 2, whatever Bare holds.
        expected[QStringLiteral("prodtype")] = QStringLiteral("2");
        const std::map<QString, QString> stored = itemColumns(road.given.at(QStringLiteral("productname")));
        for (const auto &[column, text] : expected)
            EXPECT_EQ(stored.count(column) ? stored.at(column) : QStringLiteral("<missing>"), text) << column.toStdString();
        EXPECT_EQ(stored.size(), expected.size());
    }
}

TEST_F(ImportWindow, AddWithoutAKeyColumnOrARefusedQuestionChangesNothing)
{
    // Only Code is mapped (to ProductCode, by default) and Name is not, so the run has no key
    // column.
    auto window = open("Product", true, "Code,Name\nca,A\n");
    // The first Add is answered No: only the question is shown and nothing runs.
    responder.answerMessage(vbNo);
    window->cmdAdd_Click();
    ASSERT_EQ(responder.messages().size(), 1);
    responder.answerMessage(vbYes);
    responder.answerMessage(vbOK);
    // With Yes, the run checks the mapping and refuses for want of ProductName. The OK answers
    // that refusal.
    window->cmdAdd_Click();
    EXPECT_EQ(lastMessage(), QStringLiteral("The update without destination column  'ProductName' is impossible"));
    EXPECT_EQ(count(QStringLiteral("Product")), 0);
    EXPECT_EQ(window->pbAdd, 0);
}

TEST_F(ImportWindow, AppendAddsNewKeysOnceAndLeavesTheRestRedInTheGrid)
{
    // C1 already exists, so the file's C1 row must stay out.
    run(QStringLiteral("INSERT INTO Customer (CustomNomer, FullName) VALUES ('C1', 'First')"));
    // O'Brien puts a quote inside a key. n1 differs from N1 only in case and is left out as a
    // repeat, and the empty key is left out as well.
    const QByteArray file = "no,name\nC1,Again\nO'Brien,Pat\nN1,New\nn1,Repeat\n,Blank\n";
    auto window = open("Customer", false, file);
    responder.answerMessage(vbYes);
    responder.setDefaultMessageAnswer(vbOK);
    window->cmdImport_Click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Append 2 records. Some lines are not added in the table. They have "
                                            "nonunique numbers. Try change CustomNomer and repeat import."));
    EXPECT_EQ(window->pbAdd, 2);
    // isRed marks the grid as holding the rows that were left out. Only those three stay, in file
    // order.
    EXPECT_TRUE(window->sourceRows()->isRed());
    const std::vector<QStringList> left = { { "C1", "Again" }, { "n1", "Repeat" }, { "", "Blank" } };
    EXPECT_EQ(gridRows(*window), left);
    // CompanyName takes the name column and FullName takes the number (O'Brien, N1), while C1
    // keeps its own First.
    EXPECT_EQ(values(QStringLiteral("SELECT CustomNomer, CompanyName, FullName FROM Customer ORDER BY CustomerKey")),
              QStringList({ QStringLiteral("C1||First"), QStringLiteral("O'Brien|Pat|O'Brien"), QStringLiteral("N1|New|N1") }));

    // The same file again changes nothing.
    auto second = open("Customer", false, file, "again.csv");
    responder.answerMessage(vbYes);
    second->cmdImport_Click();
    EXPECT_EQ(second->pbAdd, 0);
    EXPECT_EQ(count(QStringLiteral("Customer")), 3);
}

// A single row whose number is taken is warned of and stays red in the
// grid, first row or last; a file whose every row is added warns of none.
TEST_F(ImportWindow, AppendWarnsOfASingleRowLeftOut)
{
    run(QStringLiteral("INSERT INTO Vendor (VendorNomer, FullName) VALUES ('V1', 'V1')"));
    const struct
    {
        const char *file;
        const char *left;
    } cases[] = { { "no\nV1\nV2\n", "V1" }, { "no\nV3\nv1\n", "v1" }, { "no\nV1\n", "V1" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        auto window = open("Vendor", false, c.file);
        responder.answerMessage(vbYes);
        responder.setDefaultMessageAnswer(vbOK);
        window->cmdImport_Click();
        // The count in the text comes from pbAdd, so one expectation fits 1, 1 and 0 appended.
        EXPECT_EQ(lastMessage(), QStringLiteral("Append %1 records. Some lines are not added in the table. They have "
                                                "nonunique numbers. Try change VendorNomer and repeat import.")
                                     .arg(window->pbAdd));
        EXPECT_TRUE(window->sourceRows()->isRed());
        EXPECT_EQ(gridRows(*window), std::vector<QStringList>({ { QLatin1String(c.left) } }));
    }
    // With nothing left out, the summary ends after "records. " and the grid is emptied of the
    // stored row.
    auto whole = open("Vendor", false, "no\nV7\n", "whole.csv");
    responder.answerMessage(vbYes);
    whole->cmdImport_Click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Append 1 records. "));
    EXPECT_FALSE(whole->sourceRows()->isRed());
    EXPECT_EQ(whole->sourceRows()->rowCount(), 0);
}

// More mapped columns than the window shows: each mapping widens its
// column, the grid still scrolls to the last column's end, and the target
// list opens over the last heading inside the grid.
TEST_F(ImportWindow, TheLastOfManyMappedColumnsScrollsIntoViewWithItsList)
{
    QStringList names, values;
    // 14 columns titled "Column n", with one row of "value n".
    for (int c = 0; c < 14; ++c) {
        names << QStringLiteral("Column %1").arg(c);
        values << QStringLiteral("value %1").arg(c);
    }
    auto window = open("Product", true, (names.join(QLatin1Char(',')) + QLatin1Char('\n') + values.join(QLatin1Char(','))
                                         + QLatin1Char('\n')).toUtf8());
    // The window is kept small and is shown and processed, so the grid has real geometry for the
    // scroll and position checks below.
    window->resize(640, 360);
    window->show();
    QApplication::processEvents();
    // Targets repeat, so each later pick takes its target from the column that had it. The last
    // column gets one more mapping below.
    const char *const targets[] = { "ProductCode", "ProductName", "InvDescription", "PODescription", "SalesPrice",
                                    "ListPrice",   "FullName",    "SalesPrice",     "ListPrice",     "ProductCode",
                                    "PODescription", "InvDescription", "ProductName", "FullName" };
    const int last = names.size() - 1;
    for (int c = 0; c <= last; ++c)
        mapColumn(*window, c, QLatin1String(targets[c]));
    // Mapping the last column again gives it InvDescription, taken from column 11, and widens its
    // heading once more.
    mapColumn(*window, last, QStringLiteral("InvDescription"));
    ASSERT_EQ(window->sourceRows()->headings().at(last), QStringLiteral("Column 13 -> InvDescription"));
    QTableView *grid = window->DataGrid1;
    QHeaderView *header = grid->horizontalHeader();
    // If all the columns fit, scrolling would prove nothing, so this must hold for the rest.
    ASSERT_GT(header->length(), grid->viewport()->width()) << "the columns are wider than the window";
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    // At the scroll bar's maximum, the last section ends inside the viewport and starts at or
    // right of its left edge, so it is shown whole.
    EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), grid->viewport()->width());
    EXPECT_GE(header->sectionViewportPosition(last), 0);

    // Scrolled back to the start, the last column is off screen when its heading is clicked.
    grid->horizontalScrollBar()->setValue(0);
    window->DataGrid1_HeadClick(last);
    ASSERT_TRUE(window->Combo1->isVisible());
    const QRect list = window->Combo1->geometry();
    // This is the viewport's rectangle in window coordinates. The list must lie within it
    // horizontally and inside the window.
    const QRect shown(grid->viewport()->mapTo(window.get(), QPoint(0, 0)), grid->viewport()->size());
    EXPECT_GE(list.left(), shown.left());
    EXPECT_LE(list.right(), shown.right());
    EXPECT_LE(list.right(), window->width());
    // The list opens on the column's current target.
    EXPECT_EQ(window->Combo1->currentText(), QStringLiteral("InvDescription"));
    window->close();
}

TEST_F(ImportWindow, CellsThatDoNotFitAreListedOnceAndTheirRowsStay)
{
    // The fifth column maps to YourCost in text mode. "12abc" starts like a number, and "1,234.50"
    // (kept whole by its quotes) has a thousands comma, yet both count as not numbers.
    const QByteArray file = "name,d,code,po,cost\n"
                            "good,,,,4.25\n"
                            "bad1,,,,abc\n"
                            "bad2,,,,12abc\n"
                            "bad3,,,,\"1,234.50\"\n";
    auto window = open("Product", false, file);
    responder.answerMessage(vbYes);
    responder.setDefaultMessageAnswer(vbOK);
    window->cmdImport_Click();
    EXPECT_EQ(lastMessage(),
              QStringLiteral("Append 1 records. \n\n"
                             "These rows were left out: a value does not fit its column.\n"
                             "line 3, YourCost: \"abc\" is not a number\n"
                             "line 4, YourCost: \"12abc\" is not a number\n"
                             "line 5, YourCost: \"1,234.50\" is not a number"));
    EXPECT_EQ(values(QStringLiteral("SELECT ProductName, YourCost FROM Product")),
              QStringList({ QStringLiteral("good|4.25") }));
    // The three left-out rows stay in the grid, and the stored one is removed.
    EXPECT_EQ(window->sourceRows()->rowCount(), 3);
}

TEST_F(ImportWindow, AFormulaWithoutItsResultIsListedAndItsRowLeftOut)
{
    // A, B and C exist with ListPrice 1 and no cost given, so the run only updates.
    run(QStringLiteral("INSERT INTO Product (ProductName, FullName, ListPrice) VALUES ('A', 'A', 1)"));
    run(QStringLiteral("INSERT INTO Product (ProductName, FullName, ListPrice) VALUES ('B', 'B', 1)"));
    run(QStringLiteral("INSERT INTO Product (ProductName, FullName, ListPrice) VALUES ('C', 'C', 1)"));
    // As openpyxl writes a formula: an empty <v>, no result; C's price is
    // an error result.
    const QString rels = QStringLiteral(
        R"~(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/%1" Target="%2"/></Relationships>)~");
    // The parts are the package relations, the workbook with one sheet, its relations, and the
    // sheet. Row 2's List Price holds a formula with an empty value, and row 4's is typed t="e"
    // with an error value.
    const QString path = writeWorkbook(
        "items.xlsx",
        { QStringLiteral("_rels/.rels"), rels.arg(QStringLiteral("officeDocument"), QStringLiteral("xl/workbook.xml")),
          QStringLiteral("xl/workbook.xml"),
          QStringLiteral(R"~(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Items" sheetId="1" r:id="rId1"/></sheets></workbook>)~"),
          QStringLiteral("xl/_rels/workbook.xml.rels"), rels.arg(QStringLiteral("worksheet"), QStringLiteral("worksheets/sheet1.xml")),
          QStringLiteral("xl/worksheets/sheet1.xml"),
          QStringLiteral(R"~(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)~"
                         R"~(<row r="1"><c r="A1" t="inlineStr"><is><t>Name</t></is></c><c r="B1" t="inlineStr"><is><t>Cost</t></is></c><c r="C1" t="inlineStr"><is><t>List Price</t></is></c></row>)~"
                         R"~(<row r="2"><c r="A2" t="inlineStr"><is><t>A</t></is></c><c r="B2"><v>6.5</v></c><c r="C2"><f>B2*2</f><v></v></c></row>)~"
                         R"~(<row r="3"><c r="A3" t="inlineStr"><is><t>B</t></is></c><c r="B3"><v>9.5</v></c><c r="C3"><v>19</v></c></row>)~"
                         R"~(<row r="4"><c r="A4" t="inlineStr"><is><t>C</t></is></c><c r="B4"><v>0</v></c><c r="C4" t="e"><f>1/B4</f><v>#DIV/0!</v></c></row>)~"
                         "</sheetData></worksheet>") });
    // Preparing and loading separately lets a load error be printed.
    const auto opened = prepare("Product", true, path);
    frmImport &window = *opened;
    QString error;
    ASSERT_TRUE(window.load(&error)) << error.toStdString();
    mapColumn(window, 0, QStringLiteral("ProductName"));
    mapColumn(window, 1, QStringLiteral("YourCost"));
    // "List Price" gets ListPrice by default, so it is checked rather than mapped.
    ASSERT_EQ(window.mapping().entries().value(2), QStringLiteral("ListPrice"));
    responder.answerMessage(vbYes);
    responder.setDefaultMessageAnswer(vbOK);
    window.cmdImport_Click();
    // Workbook rows are named "row" with the sheet's row number, and a formula is quoted with a
    // leading "=". A and C are left whole, A's cost 6.5 included, and only B is updated.
    EXPECT_EQ(lastMessage(), QStringLiteral("Update 1 records. \n\nThese rows were left out: a value does not fit its column.\n"
                                            "row 2, List Price: \"=B2*2\" is a formula whose result the file does not hold\n"
                                            "row 4, List Price: \"#DIV/0!\" is a formula whose result is an error"));
    EXPECT_EQ(values(QStringLiteral("SELECT ProductName, YourCost, ListPrice FROM Product ORDER BY ProductName")),
              QStringList({ QStringLiteral("A|0|1"), QStringLiteral("B|9.5|19"), QStringLiteral("C|0|1") }));

    // A price typed over the formula in the grid is read.
    auto *rows = window.sourceRows();
    QAbstractItemModelTester tester(rows);
    // Typing 13 in A's List Price cell replaces the formula for the next run. A is still the
    // grid's first row.
    ASSERT_TRUE(rows->setData(rows->index(0, 2), QStringLiteral("13")));
    responder.answerMessage(vbYes);
    window.cmdImport_Click();
    // Update 2 counts A and B again, while C stays out for its error.
    EXPECT_EQ(lastMessage(), QStringLiteral("Update 2 records. \n\nThese rows were left out: a value does not fit its column.\n"
                                            "row 4, List Price: \"#DIV/0!\" is a formula whose result is an error"));
    EXPECT_EQ(values(QStringLiteral("SELECT ProductName, YourCost, ListPrice FROM Product ORDER BY ProductName")),
              QStringList({ QStringLiteral("A|6.5|13"), QStringLiteral("B|9.5|19"), QStringLiteral("C|0|1") }));
}

// A memo cell longer than a company's server backup holds of one value (33
// MB of backslashes, each written as two there) is refused, naming its
// place and quoting only its start; the rest of the workbook is stored.
TEST_F(ImportWindow, AMemoCellLongerThanABackupHoldsIsRefusedAndItsRowLeftOut)
{
    // Long and Short both exist, so the run updates their Comments.
    run(QStringLiteral("INSERT INTO Product (ProductName, FullName, ListPrice) VALUES ('Long', 'Long', 1)"));
    run(QStringLiteral("INSERT INTO Product (ProductName, FullName, ListPrice) VALUES ('Short', 'Short', 1)"));
    // The 33 MiB cell (33 × 1024 × 1024 backslashes, one per '\\' in the Python source) is built
    // inside the script, not passed on its command line as writeWorkbook passes its parts. Written
    // twice over in a backup, it makes 66 MiB, past the 64 MB the message names.
    static const char *writer = R"~(
import sys, zipfile
rels = '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/%s" Target="%s"/></Relationships>'
cell = lambda text: '<c t="inlineStr"><is><t xml:space="preserve">%s</t></is></c>' % text
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as book:
    book.writestr('_rels/.rels', rels % ('officeDocument', 'xl/workbook.xml'))
    book.writestr('xl/workbook.xml', '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Items" sheetId="1" r:id="rId1"/></sheets></workbook>')
    book.writestr('xl/_rels/workbook.xml.rels', rels % ('worksheet', 'worksheets/sheet1.xml'))
    book.writestr('xl/worksheets/sheet1.xml', '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
        + '<row r="1">' + cell('Name') + cell('Notes') + '</row>'
        + '<row r="2">' + cell('Long') + cell('\\' * (33 * 1024 * 1024)) + '</row>'
        + '<row r="3">' + cell('Short') + cell('a\\b') + '</row></sheetData></worksheet>')
)~";
    const QString path = folder.filePath(QStringLiteral("memo.xlsx"));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QString::fromLatin1(writer), path });
    // Waits with no time limit while the large workbook is written.
    ASSERT_TRUE(python.waitForFinished(-1) && python.exitCode() == 0) << python.readAllStandardError().toStdString();

    const auto opened = prepare("Product", true, path);
    frmImport &window = *opened;
    QString error;
    ASSERT_TRUE(window.load(&error)) << error.toStdString();
    mapColumn(window, 0, QStringLiteral("ProductName"));
    // Notes maps to Comments, the column the long cell is meant for.
    mapColumn(window, 1, QStringLiteral("Comments"));
    responder.answerMessage(vbYes);
    responder.setDefaultMessageAnswer(vbOK);
    window.cmdImport_Click();
    // The message quotes only the cell's first 80 characters, then an ellipsis. Long keeps an
    // empty Comments, and Short's a\b is stored with its single backslash.
    EXPECT_EQ(lastMessage(), QStringLiteral("Update 1 records. \n\nThese rows were left out: a value does not fit its column.\n"
                                            "row 2, Notes: \"%1…\" is longer than the 64 MB a company's backup holds of one value")
                                 .arg(QString(80, QLatin1Char('\\'))));
    EXPECT_EQ(values(QStringLiteral("SELECT ProductName, Comments FROM Product ORDER BY ProductName")),
              QStringList({ QStringLiteral("Long|"), QStringLiteral("Short|a\\b") }));
}

TEST_F(ImportWindow, AWorkbookRefusedWhenItLoadsSaysWhyAndChangesNothing)
{
    run(QStringLiteral("INSERT INTO Product (ProductName, FullName, ListPrice) VALUES ('A', 'A', 1)"));
    // The package relation points to "../xl/workbook.xml", above the archive's root.
    const QString path = writeWorkbook(
        "climbs.xlsx",
        { QStringLiteral("_rels/.rels"),
          QStringLiteral(R"~(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="../xl/workbook.xml"/></Relationships>)~"),
          QStringLiteral("xl/workbook.xml"), QStringLiteral("<workbook/>") });
    const auto window = prepare("Product", true, path);
    QString error;
    // load() fails before any row is read, and the error names the file, the part and its target.
    EXPECT_FALSE(window->load(&error));
    EXPECT_EQ(error, QStringLiteral("The workbook '%1' cannot be read: its part '_rels/.rels' names '../xl/workbook.xml', "
                                    "outside the file.")
                         .arg(path));
    // Nothing in the table changed.
    EXPECT_EQ(values(QStringLiteral("SELECT ProductName, ListPrice FROM Product")), QStringList({ QStringLiteral("A|1") }));
}

TEST_F(ImportWindow, UpdateChangesKnownRowsOnlyCountsRepeatsAndCutsLongTexts)
{
    // Both items exist, and B is absent from the file, so it must keep its values.
    run(QStringLiteral("INSERT INTO Product (ProductName, FullName, SalesPrice, InvDescription) VALUES ('A', 'A', 5, 'old')"));
    run(QStringLiteral("INSERT INTO Product (ProductName, FullName, SalesPrice, InvDescription) VALUES ('B', 'B', 6, 'keep')"));
    // 300 characters, longer than ProductCode holds, so the text is cut and reported.
    const QString longText(300, QLatin1Char('x'));
    // The rows are A, then a (the same key ignoring case), Z (unknown, and an update does not add
    // it), and a row with no key.
    const QByteArray file = "Name,Price,Text\n"
                            "A,7," + longText.toUtf8() + "\n"
                            "Z,9,never\n"
                            "a,8,\n"
                            ",1,blank key\n";
    auto window = open("Product", true, file);
    mapColumn(*window, 0, QStringLiteral("ProductName"));
    mapColumn(*window, 1, QStringLiteral("SalesPrice"));
    mapColumn(*window, 2, QStringLiteral("ProductCode"));
    responder.answerMessage(vbYes);
    responder.setDefaultMessageAnswer(vbOK);
    window->cmdImport_Click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Update 2 records. \n\nThese texts were cut to the size of their column:\nline 2, Text"));
    EXPECT_EQ(window->pbAdd, 2);
    // The later row wins; its empty cell changes nothing: the code stays
    // the first row's, cut.
    EXPECT_EQ(values(QStringLiteral("SELECT ProductName, SalesPrice, InvDescription FROM Product ORDER BY ProductKey")),
              QStringList({ QStringLiteral("a|8|old"), QStringLiteral("B|6|keep") }));
    // Only a prefix of longText is stored, and its length depends on the column. The check is
    // therefore just non-empty and a prefix.
    const QString code = scalar(QStringLiteral("SELECT ProductCode FROM Product WHERE ProductName = 'a'")).toText();
    EXPECT_TRUE(!code.isEmpty() && longText.startsWith(code)) << code.toStdString();
    EXPECT_EQ(count(QStringLiteral("Product")), 2);
}

// An update changes only what its cells say: an empty price, cost or
// description leaves the item's own (a sales price of 0 before); a cell
// with 0 in it stores 0. A row the update adds takes the table's defaults.
TEST_F(ImportWindow, AnEmptyCellInAnUpdateChangesNothing)
{
    run(QStringLiteral("INSERT INTO Product (ProductName, FullName, SalesPrice, YourCost, InvDescription)"
                       " VALUES ('A', 'A', 5, 2.5, 'kept')"));
    run(QStringLiteral("INSERT INTO Product (ProductName, FullName, SalesPrice, YourCost, InvDescription)"
                       " VALUES ('B', 'B', 6, 3, 'kept too')"));
    // A has every cell empty. B has a price of 0, a cost of one space and a new text. C is unknown
    // and is added.
    auto window = open("Product", true, "Name,Price,Cost,Text\nA,,,\nB,0, ,new\nC,,,\n");
    mapColumn(*window, 0, QStringLiteral("ProductName"));
    mapColumn(*window, 1, QStringLiteral("SalesPrice"));
    mapColumn(*window, 2, QStringLiteral("YourCost"));
    mapColumn(*window, 3, QStringLiteral("InvDescription"));
    responder.answerMessage(vbYes);
    responder.setDefaultMessageAnswer(vbOK);
    window->cmdAdd_Click();
    // A keeps 5, 2.5 and kept. B's 0 is stored and its blank cost leaves 3. C gets 0, 0 and an
    // empty description.
    EXPECT_EQ(values(QStringLiteral("SELECT ProductName, SalesPrice, YourCost, InvDescription FROM Product"
                                    " ORDER BY ProductKey")),
              QStringList({ QStringLiteral("A|5|2.5|kept"), QStringLiteral("B|0|3|new"), QStringLiteral("C|0|0|") }));
}

// An update that maps the key column alone would write nothing: it is
// refused before it runs, and the rows stay as they were.
TEST_F(ImportWindow, AnUpdateOfTheKeyColumnAloneIsRefusedBeforeItRuns)
{
    run(QStringLiteral("INSERT INTO Product (ProductName, FullName, SalesPrice) VALUES ('A', 'A', 5)"));
    auto window = open("Product", true, "Name,Price\nA,7\n");
    mapColumn(*window, 0, QStringLiteral("ProductName"));
    // Mapping Price to Nothing leaves only the key mapped.
    mapColumn(*window, 1, QStringLiteral("Nothing"));
    responder.answerMessage(vbYes);
    responder.setDefaultMessageAnswer(vbOK);
    window->cmdImport_Click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Only the column 'ProductName' is mapped: the update has nothing to write. "
                                            "Map the columns to update."));
    EXPECT_EQ(window->pbAdd, 0);
    EXPECT_EQ(values(QStringLiteral("SELECT ProductName, SalesPrice FROM Product")), QStringList({ QStringLiteral("A|5") }));
}

// A NUL character cannot be stored: its row is left out and named, key
// column or another, and the rest is imported.
TEST_F(ImportWindow, ANulCharacterLeavesOutItsRowNamingIt)
{
    // The explicit length keeps the NULs, where a plain C string would end at the first one: 8 + 7
    // + 8 + 2 + 8 + 8 = 41 bytes. "C\0" "3" is split so the escape is not read as \03.
    const QByteArray file = QByteArray("no,name\nC1,One\nC2,T\0wo\nC\0" "3,Three\nC4,Four\n", 41);
    auto window = open("Customer", false, file);
    responder.answerMessage(vbYes);
    responder.setDefaultMessageAnswer(vbOK);
    window->cmdImport_Click();
    EXPECT_EQ(lastMessage(),
              QStringLiteral("Append 2 records. \n\n"
                             "These rows were left out: a value does not fit its column.\n"
                             "line 3, CompanyName: \"T\uFFFDwo\" is a text holding a NUL character (code 0), which "
                             "cannot be stored\n"
                             "line 4, CustomNomer: \"C\uFFFD3\" is a text holding a NUL character (code 0), which "
                             "cannot be stored"));
    EXPECT_EQ(values(QStringLiteral("SELECT CustomNomer, CompanyName FROM Customer ORDER BY CustomerKey")),
              QStringList({ QStringLiteral("C1|One"), QStringLiteral("C4|Four") }));
    // The two left-out rows stay in the grid.
    EXPECT_EQ(window->sourceRows()->rowCount(), 2);
}

// The file's leading byte-order mark tells its encoding; one inside a line
// (files joined together) is dropped from the value it stands in.
TEST_F(ImportWindow, AByteOrderMarkInsideALineIsDroppedFromItsValue)
{
    // The literal is split after each mark, since a hex escape would otherwise take the following
    // "e" or "C" as another hex digit. The leading mark sets the encoding, and the two inside the
    // data vanish from "One" and "C2".
    auto window = open("Customer", false, "\xEF\xBB\xBFno,name\nC1,On\xEF\xBB\xBF" "e\n\xEF\xBB\xBF" "C2,Two\n");
    responder.answerMessage(vbYes);
    responder.setDefaultMessageAnswer(vbOK);
    window->cmdImport_Click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Append 2 records. "));
    EXPECT_EQ(values(QStringLiteral("SELECT CustomNomer, CompanyName FROM Customer ORDER BY CustomerKey")),
              QStringList({ QStringLiteral("C1|One"), QStringLiteral("C2|Two") }));
}

// The update gives Zed and the widget (10 in stock at 4.00) new costs while
// another clerk receives 10 widgets at 6.00 in her receiving window; on the server the update is
// held at Zed, which it reads first though its key comes after the
// widget's. It holds the widget from the head of its batch, so her receipt
// waits and costs the widget from the receipts after it, (40 + 60) / 20 =
// 5.00; written in the file's order, the update would hold nothing of the
// widget while it waits, and its 9.00 would land over her cost.
TEST_F(ImportWindow, AReceiptCostedDuringAnUpdateWaitsForIt)
{
    // Zed gets key 20 and Widget key 10. Zed is stored first and comes first in the file, but it
    // sorts after Widget by key.
    run(QStringLiteral("INSERT INTO Product (ProductKey, ProductName, FullName, YourCost, ProdType)"
                       " VALUES (20, 'Zed', 'Zed', 1, 2)"));
    run(QStringLiteral("INSERT INTO Product (ProductKey, ProductName, FullName, YourCost, ListPrice, SalesPrice, ProdType)"
                       " VALUES (10, 'Widget', 'Widget', 4, 4, 6, 2)"));
    // An earlier receipt of 10 widgets at 4.00, extension 40.
    run(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, ReceivPrice, Costs,"
                       " Extention, Status) VALUES ('R-0', 10, 10, 4, 4, 40, 0)"));
    tiz::test::ReceivingClerk clerk;
    // The clerk's window holds 10 widgets at 6.00 for key 10 before the update starts.
    ASSERT_TRUE(clerk.open(database, { { 10, QStringLiteral("Widget"), 10, 6 } }));
    auto window = open("Product", true, "Name,Cost\nZed,3\nWidget,9\n");
    mapColumn(*window, 0, QStringLiteral("ProductName"));
    mapColumn(*window, 1, QStringLiteral("YourCost"));
    responder.answerMessage(vbYes);
    responder.setDefaultMessageAnswer(vbOK);
    const auto update = [&] { window->cmdImport_Click(); };
    ::testing::AssertionResult received = ::testing::AssertionFailure() << "her receipt was never saved";
    if (tiz::test::onPostgres()) {
        // On Postgres the watch holds Zed's row from another session with a no-op UPDATE. It runs
        // the update beside it and saves the receipt, then reports whether the row was held,
        // whether the update waited there and whether the receipt waited for the update.
        const tiz::test::LockWatch::HeldStep seen = tiz::test::LockWatch(database).heldStepBeside(
            tiz::test::LockWatch::sessionOf(db()), clerk.session(),
            QStringLiteral("UPDATE Product SET Weight = Weight WHERE ProductKey = 20"), {}, update,
            [&] { received = clerk.save(); });
        ASSERT_TRUE(seen.rowHeld);
        ASSERT_TRUE(seen.stepWaited) << "the update never reached the held row";
        EXPECT_TRUE(seen.otherWaited) << "the other clerk's receipt never waited for the update";
    } else {
        // On the other engine the update and the receipt run one after the other. The receipt,
        // saved last, still costs Widget at (10 × 4 + 10 × 6) / 20 = 5.
        update();
        received = clerk.save();
    }
    ASSERT_TRUE(received);
    EXPECT_EQ(lastMessage(), QStringLiteral("Update 2 records. "));
    // Zed takes the file's 3, and Widget keeps the receipt's 5, not the file's 9.
    EXPECT_EQ(values(QStringLiteral("SELECT ProductName, YourCost FROM Product ORDER BY ProductKey")),
              QStringList({ QStringLiteral("Widget|5"), QStringLiteral("Zed|3") }));
}

TEST_F(ImportWindow, AFailureInTheBatchLeavesTheTableAndTheGridAsTheyWere)
{
    run(QStringLiteral("INSERT INTO Customer (CustomNomer, FullName) VALUES ('C0', 'C0')"));
    // The trigger refuses the insert of CustomNomer BAD, the middle one of three new rows.
    tiz::test::RefusingTrigger refuse(db(), QStringLiteral("Customer"), QStringLiteral("NEW.CustomNomer = 'BAD'"),
                                      QStringLiteral("INSERT"));
    ASSERT_TRUE(refuse.isReady());
    auto window = open("Customer", false, "no,name\nOK1,One\nBAD,Two\nOK2,Three\n");
    responder.answerMessage(vbYes);
    responder.answerMessage(vbOK);
    // The refusal ends the whole batch. OK1, sent before BAD, is not kept either, the table still
    // holds only C0, and the grid keeps all three rows with none red.
    window->cmdImport_Click();
    EXPECT_EQ(responder.messages().last().title, QStringLiteral("Error Message"));
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("insert refused"))) << lastMessage().toStdString();
    EXPECT_EQ(count(QStringLiteral("Customer")), 1);
    EXPECT_EQ(window->sourceRows()->rowCount(), 3);
    EXPECT_FALSE(window->sourceRows()->isRed());

    // Nothing was left pending: the next run stores each row once.
    ASSERT_TRUE(refuse.remove());
    responder.answerMessage(vbYes);
    responder.answerMessage(vbOK);
    window->cmdImport_Click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Append 3 records. "));
    EXPECT_EQ(values(QStringLiteral("SELECT CustomNomer FROM Customer ORDER BY CustomerKey")),
              QStringList({ QStringLiteral("C0"), QStringLiteral("OK1"), QStringLiteral("BAD"), QStringLiteral("OK2") }));
}

// A reading's bounds set for one test.
struct ReadingBounds
{
    // Sets the reading's cell limit for this object's lifetime. The destructor puts back the
    // SheetLimits default, even when an assertion ends the test early.
    explicit ReadingBounds(std::size_t cells) { tiz::sheetimport::ChildSheetSource::setSheetCellLimit(cells); }
    ~ReadingBounds() { tiz::sheetimport::ChildSheetSource::setSheetCellLimit(tiz::sheetimport::SheetLimits().sheetCells); }
};

TEST_F(ImportWindow, ATextFilePastTheReadingsBoundIsRefusedNamingIt)
{
    // Empty lines after a title cost their room as any line does; each of
    // the window's modes reads the file in the reading program.
    const ReadingBounds bounds(40);
    // One title line of two columns followed by 60 empty lines, which is meant to run past the
    // 40-cell bound through the empty lines alone.
    const QByteArray text = "no,name\n" + QByteArray(60, '\n');
    for (const bool spreadsheet : { false, true }) {
        SCOPED_TRACE(spreadsheet ? "spreadsheet mode" : "text mode");
        folder.writeFile(QStringLiteral("empty.csv"), text);
        auto window = prepare("Customer", spreadsheet, folder.filePath(QStringLiteral("empty.csv")));
        // The watch records the progress windows shown, and the reading must run through the one
        // named frmImportReading.
        tiz::test::WorkWatch watch;
        QString error;
        EXPECT_FALSE(window->load(&error));
        EXPECT_TRUE(error.contains(QStringLiteral("it holds more than 40 cells"))) << error.toStdString();
        EXPECT_EQ(window->sourceRows()->rowCount(), 0);
        EXPECT_TRUE(watch.windows.contains(QStringLiteral("frmImportReading"))) << watch.windows.join(u',').toStdString();
    }
    // Within the bound the same kind of file reads.
    folder.writeFile(QStringLiteral("few.csv"), "no,name\nC1,One\n\n\n");
    auto window = prepare("Customer", false, folder.filePath(QStringLiteral("few.csv")));
    QString error;
    EXPECT_TRUE(window->load(&error)) << error.toStdString();
    EXPECT_EQ(window->sourceRows()->rowCount(), 3);
}

// A text file of as many values as the reading reads, each a text of its
// own (42 MB), is kept whole: what this program keeps of a file admits
// every file within the cell limit. A file past what it keeps is refused
// as the text file it is, in either mode of the window.
TEST_F(ImportWindow, ATextFileOfTheMostValuesIsReadAndOnePastTheHoldIsCalledATextFile)
{
    constexpr int kColumns = 10;
    // rows × kColumns reaches the cell limit, rounded down to whole rows.
    const int rows = int(tiz::sheetimport::SheetLimits().sheetCells / kColumns);
    QByteArray text;
    // Each cell takes 11 bytes: "r", seven digits, "c", one digit and a comma or newline. Row 5,
    // column 3 gives "r0000005c3,".
    text.reserve(qsizetype(rows) * kColumns * 11);
    // Written in place: the file is built without a block of its own per value.
    char cell[16];
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kColumns; ++c)
            text.append(cell, std::snprintf(cell, sizeof cell, "r%07dc%d%c", r, c, c + 1 < kColumns ? ',' : '\n'));
    folder.writeFile(QStringLiteral("most.csv"), text);
    // The in-memory copy is released before the load, which reads the file.
    text.clear();
    text.squeeze();
    auto window = prepare("Customer", false, folder.filePath(QStringLiteral("most.csv")));
    QString error;
    ASSERT_TRUE(window->load(&error)) << error.toStdString();
    // The first record names the columns.
    ASSERT_EQ(window->sourceRows()->rowCount(), rows - 1);
    EXPECT_EQ(window->sourceRows()->index(rows - 2, kColumns - 1).data().toString(),
              QStringLiteral("r%1c%2").arg(rows - 1, 7, 10, QLatin1Char('0')).arg(kColumns - 1));
    // The large window is released before the second part.
    window.reset();

    // A hold of 1 MB for one text file. The guard sets it back to 0 when the test leaves, even
    // through a failed assertion.
    tiz::sheetimport::ChildSheetSource::setHoldLimitMegabytes(1);
    const auto holdBack = qScopeGuard([] { tiz::sheetimport::ChildSheetSource::setHoldLimitMegabytes(0); });
    const QString path = folder.filePath(QStringLiteral("long.csv"));
    // A single value of 1 MiB of x's already puts the file's values over the 1 MB hold.
    folder.writeFile(QStringLiteral("long.csv"), "no,name\nC1," + QByteArray(1024 * 1024, 'x') + "\n");
    for (const bool spreadsheet : { false, true }) {
        SCOPED_TRACE(spreadsheet ? "spreadsheet mode" : "text mode");
        auto refused = prepare("Customer", spreadsheet, path);
        EXPECT_FALSE(refused->load(&error));
        EXPECT_EQ(error, QStringLiteral("The text file '%1' cannot be read: its values hold more than the 1 MB the "
                                        "import keeps of one text file.")
                             .arg(path));
        EXPECT_EQ(refused->sourceRows()->rowCount(), 0);
    }
}

TEST_F(ImportWindow, StopWhileTheFileIsReadEndsTheReadingAndShowsNoRows)
{
    // A reading program that never answers: Stop, not the time limit, ends it.
    folder.writeFile(QStringLiteral("hang.sh"), "#!/bin/sh\nexec sleep 600\n");
    // Owner read and execute permissions, so the script can be started as the reading program.
    QFile::setPermissions(folder.filePath(QStringLiteral("hang.sh")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    tiz::sheetimport::ChildSheetSource::setReaderProgram(folder.filePath(QStringLiteral("hang.sh")));
    // The guard restores the built sheet reader when the test ends, so later tests read with it.
    const auto readerBack = qScopeGuard([] { tiz::testsupport::useBuiltSheetReader(); });
    folder.writeFile(QStringLiteral("rows.csv"), "no,name\nC1,One\n");
    for (const bool byEscape : { false, true }) {
        SCOPED_TRACE(byEscape ? "Escape" : "Stop");
        auto window = prepare("Customer", false, folder.filePath(QStringLiteral("rows.csv")));
        int reports = 0;
        // The second report comes while the reading program runs.
        tiz::test::WorkWatch watch([&reports](WorkProgress &) { return ++reports == 2; }, byEscape);
        QString error;
        EXPECT_FALSE(window->load(&error));
        EXPECT_TRUE(watch.stopChosen);
        // The error is the reading's own stopped text, and no rows are shown.
        EXPECT_EQ(error, tiz::sheetimport::ChildSheetSource::stoppedText());
        EXPECT_EQ(window->sourceRows()->rowCount(), 0);
    }
}

TEST_F(ImportWindow, StopDuringTheImportStoresNothing)
{
    run(QStringLiteral("INSERT INTO Customer (CustomNomer, FullName) VALUES ('C0', 'C0')"));
    // Stopped while the rows are read into changes, or while they are sent:
    // either way nothing of the run is stored and the grid keeps its rows.
    for (const QString &stopAt : { QStringLiteral("Import: Reading the rows."), QStringLiteral("Import: Storing the rows.") }) {
        SCOPED_TRACE(stopAt.toStdString());
        auto window = open("Customer", false, "no,name\nC1,One\nC2,Two\n");
        // Stops when the window named frmImportProgress shows the chosen label.
        tiz::test::WorkWatch watch([&stopAt](WorkProgress &progress) {
            return progress.objectName() == QStringLiteral("frmImportProgress")
                   && QStringLiteral("Import: ") + progress.Label1->text() == stopAt;
        });
        responder.answerMessage(vbYes);
        responder.answerMessage(vbOK);
        window->cmdImport_Click();
        EXPECT_TRUE(watch.stopChosen);
        // The summary is the import's stopped text. C0 alone stays, and the grid keeps both rows
        // with none red.
        EXPECT_EQ(lastMessage(), tiz::sheetimport::ImportChanges::stoppedText());
        EXPECT_EQ(values(QStringLiteral("SELECT CustomNomer FROM Customer ORDER BY CustomerKey")),
                  QStringList({ QStringLiteral("C0") }));
        EXPECT_EQ(window->sourceRows()->rowCount(), 2);
        EXPECT_FALSE(window->sourceRows()->isRed());
    }
    // Not stopped, the same run stores every row.
    auto window = open("Customer", false, "no,name\nC1,One\nC2,Two\n");
    // Without a callback the watch only records reports. The run must still pass through the
    // storing step.
    tiz::test::WorkWatch watch;
    responder.answerMessage(vbYes);
    responder.answerMessage(vbOK);
    window->cmdImport_Click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Append 2 records. "));
    EXPECT_TRUE(watch.reports.contains(QStringLiteral("Import: Storing the rows.")));
    EXPECT_EQ(values(QStringLiteral("SELECT CustomNomer FROM Customer ORDER BY CustomerKey")),
              QStringList({ QStringLiteral("C0"), QStringLiteral("C1"), QStringLiteral("C2") }));
}

}  // namespace
