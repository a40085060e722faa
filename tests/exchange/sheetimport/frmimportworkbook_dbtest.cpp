// The import window over workbooks from outside, read by the reading
// program: a date computed by a formula reaches the grid as a date, an error
// cell is named by its error, and a damaged workbook is refused with its
// reason, leaving the company as it was.
#include "biffworkbook.h"
#include "exchange/sheetimport/frmimport.h"
#include "exchange/sheetimport/importkinds.h"
#include "exchange/sheetimport/sourcerowsmodel.h"

#include <QComboBox>
#include "support/builtsheetreader.h"
#include "support/companydatabasetest.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using tiz::test::BiffWorkbook;

class ImportWindowWorkbook : public tiz::test::CompanyDatabaseTest
{
protected:
    // Builds the window as the Product import opens it for a spreadsheet: the Product kind
    // supplies the key field, the seek query and the select text, and pbFileName names the
    // workbook; nothing is read until the caller calls load().
    std::unique_ptr<frmImport> window(const QString &path)
    {
        const auto *kind = tiz::sheetimport::findImportKind(QStringLiteral("Product"));
        auto import = std::make_unique<frmImport>(db());
        import->pbUpdXls = 1;
        import->pbRegim = QStringLiteral("Product");
        import->pbKeyField = QLatin1String(kind->keyField);
        import->pbSQLseek = QLatin1String(kind->seekSql);
        import->pbSQLstring = kind->selectOf(true);
        import->pbFileName = path;
        import->showSpreadsheetMode();
        return import;
    }
    // Picks a target for a column through the mapping list, as a click on
    // the column's heading does.
    static void mapColumn(frmImport &import, int column, const QString &target)
    {
        import.DataGrid1_HeadClick(column);
        // Combo1 is filled by the head click; findText gives -1 when the target is not offered,
        // which fails with the target's name instead of selecting nothing, though an ASSERT in
        // this void helper ends only the helper and the test goes on.
        const int at = import.Combo1->findText(target);
        ASSERT_GE(at, 0) << target.toStdString();
        import.Combo1->setCurrentIndex(at);
        import.Combo1_Validate();
    }
    // Lists every product as name|code|price, ordered by name, so a test compares the whole table
    // at once; a product without a code gives an empty middle field, as in A||1.
    QStringList products()
    {
        QStringList rows;
        tiz::db::Statement query = db().prepare(QStringLiteral(
            "SELECT ProductName, ProductCode, ListPrice FROM Product ORDER BY ProductName"));
        EXPECT_TRUE(query.exec());
        while (query.next())
            rows << query.value(0).toText() + QLatin1Char('|') + query.value(1).toText() + QLatin1Char('|')
                        + query.value(2).toText();
        return rows;
    }

    // Where each test writes its workbook.
    tiz::test::TemporaryAppFolder folder;
    // Answers the message boxes the window raises and records their prompts; answers must be
    // queued before the action that asks.
    tiz::test::ScriptedResponder responder;
};

// The cell format made here is what the grid relies on to show the formula's cached number as a
// date rather than as a plain number.
TEST_F(ImportWindowWorkbook, ADateFormulaReachesTheGridAsADate)
{
    BiffWorkbook book;
    const int date = book.addCellFormat(14);
    book.text(0, 0, "Code");
    book.text(0, 1, "Since");
    book.text(1, 0, "A1");
    // A formula cell whose stored result is 46082 in that format; the grid is expected to show it
    // as ISO date text, not as the number.
    book.numberFormula(1, 1, 46082, date);
    const QString path = folder.filePath(QStringLiteral("items.xls"));
    ASSERT_TRUE(BiffWorkbook::write(path, book.file()));
    // The window reads nothing yet; load() below does the reading and fills sourceRows().
    auto import = window(path);
    QString error;
    ASSERT_TRUE(import->load(&error)) << error.toStdString();
    const auto *rows = import->sourceRows();
    // The header row gives the column names, so the one data row is the only row of the grid.
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(rows->index(0, 1).data().toString(), QStringLiteral("2026-03-01"));
}

// An error cell of an .xls is named by its error, as the other workbooks
// name theirs, and its row is left out.
TEST_F(ImportWindowWorkbook, AnXlsErrorCellIsNamedByItsErrorAndItsRowLeftOut)
{
    // Three products at price 1; of the three sheet rows only C's price is a readable value.
    run(QStringLiteral("INSERT INTO Product (ProductName, FullName, ListPrice) VALUES ('A', 'A', 1)"));
    run(QStringLiteral("INSERT INTO Product (ProductName, FullName, ListPrice) VALUES ('B', 'B', 1)"));
    run(QStringLiteral("INSERT INTO Product (ProductName, FullName, ListPrice) VALUES ('C', 'C', 1)"));
    BiffWorkbook book;
    book.text(0, 0, "ProductName");
    book.text(0, 1, "ListPrice");
    book.text(1, 0, "A");
    // Row 2 holds a formula whose stored result is an error and row 3 a plain error cell; the
    // expected prompt names each by its error text.
    book.errorFormula(1, 1, 0x07);
    book.text(2, 0, "B");
    book.errorValue(2, 1, 0x2A);
    book.text(3, 0, "C");
    book.numberFormula(3, 1, 4.5);
    const QString path = folder.filePath(QStringLiteral("errors.xls"));
    ASSERT_TRUE(BiffWorkbook::write(path, book.file()));
    auto import = window(path);
    QString error;
    ASSERT_TRUE(import->load(&error)) << error.toStdString();
    mapColumn(*import, 0, QStringLiteral("ProductName"));
    mapColumn(*import, 1, QStringLiteral("ListPrice"));
    // The first message is answered Yes so the update goes ahead; every later one, such as the
    // closing report checked below, gets OK.
    responder.answerMessage(tiz::ui::vbYes);
    responder.setDefaultMessageAnswer(tiz::ui::vbOK);
    import->cmdImport_Click();
    ASSERT_FALSE(responder.messages().isEmpty());
    // Rows are counted as in the sheet, the header being row 1, so A and B are rows 2 and 3 and
    // only C's row is updated.
    EXPECT_EQ(responder.messages().last().prompt,
              QStringLiteral("Update 1 records. \n\nThese rows were left out: a value does not fit its column.\n"
                             "row 2, ListPrice: \"#DIV/0!\" is a formula whose result is an error\n"
                             "row 3, ListPrice: \"#N/A\" is an error value"));
    // A and B keep their price 1, C takes 4.5, and no product is added.
    EXPECT_EQ(products(), QStringList({ QStringLiteral("A||1"), QStringLiteral("B||1"), QStringLiteral("C||4.5") }));
}

TEST_F(ImportWindowWorkbook, ADamagedWorkbookIsRefusedWithItsReasonAndChangesNothing)
{
    const QStringList before = products();
    BiffWorkbook book;
    book.text(0, 0, "ProductName");
    book.text(1, 0, "Pear");
    QByteArray file = book.file();
    // The file is whole 512-byte blocks; counted from the block after the first, the block about
    // to be appended gets number loop, e.g. a 2048-byte file gives 3.
    const quint32 loop = quint32(file.size() / 512 - 1);
    for (int i = 0; i < 127; ++i)
        file += BiffWorkbook::le32(BiffWorkbook::kFree);
    file += BiffWorkbook::le32(loop);
    // The eight header bytes at 0x44 are overwritten with two little-endian words, the first
    // naming the appended block, so that reading reaches the block that names itself.
    file.replace(0x44, 8, BiffWorkbook::le32(loop) + BiffWorkbook::le32(0x00FFFFFF));
    const QString path = folder.filePath(QStringLiteral("loop.xls"));
    ASSERT_TRUE(BiffWorkbook::write(path, file));
    auto import = window(path);
    QString error;
    EXPECT_FALSE(import->load(&error));
    // The message carries the path and the damage found; the refused load leaves the grid empty
    // and the Product table as it was.
    EXPECT_EQ(error, QStringLiteral("The workbook '%1' is damaged: a chain of its sectors runs in a loop.").arg(path));
    EXPECT_EQ(import->sourceRows()->rowCount(), 0);
    EXPECT_EQ(products(), before);
}

}  // namespace
