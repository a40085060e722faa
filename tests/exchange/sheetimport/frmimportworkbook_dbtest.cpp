// The import window over workbooks from outside, read by the reading
// program: a date computed by a formula reaches the grid as a date, and a
// damaged workbook is refused with its reason, leaving the company as it was.
#include "biffworkbook.h"
#include "exchange/sheetimport/frmimport.h"
#include "exchange/sheetimport/importkinds.h"
#include "exchange/sheetimport/sourcerowsmodel.h"
#include "support/builtsheetreader.h"
#include "support/companydatabasetest.h"
#include "support/temporaryappfolder.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using tiz::test::BiffWorkbook;

class ImportWindowWorkbook : public tiz::test::CompanyDatabaseTest
{
protected:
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

    tiz::test::TemporaryAppFolder folder;
};

TEST_F(ImportWindowWorkbook, ADateFormulaReachesTheGridAsADate)
{
    BiffWorkbook book;
    const int date = book.addCellFormat(14);
    book.text(0, 0, "Code");
    book.text(0, 1, "Since");
    book.text(1, 0, "A1");
    book.numberFormula(1, 1, 46082, date);
    const QString path = folder.filePath(QStringLiteral("items.xls"));
    ASSERT_TRUE(BiffWorkbook::write(path, book.file()));
    auto import = window(path);
    QString error;
    ASSERT_TRUE(import->load(&error)) << error.toStdString();
    const auto *rows = import->sourceRows();
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(rows->index(0, 1).data().toString(), QStringLiteral("2026-03-01"));
}

TEST_F(ImportWindowWorkbook, ADamagedWorkbookIsRefusedWithItsReasonAndChangesNothing)
{
    const QStringList before = products();
    BiffWorkbook book;
    book.text(0, 0, "ProductName");
    book.text(1, 0, "Pear");
    QByteArray file = book.file();
    const quint32 loop = quint32(file.size() / 512 - 1);
    for (int i = 0; i < 127; ++i)
        file += BiffWorkbook::le32(BiffWorkbook::kFree);
    file += BiffWorkbook::le32(loop);
    file.replace(0x44, 8, BiffWorkbook::le32(loop) + BiffWorkbook::le32(0x00FFFFFF));
    const QString path = folder.filePath(QStringLiteral("loop.xls"));
    ASSERT_TRUE(BiffWorkbook::write(path, file));
    auto import = window(path);
    QString error;
    EXPECT_FALSE(import->load(&error));
    EXPECT_EQ(error, QStringLiteral("The workbook '%1' is damaged: a chain of its sectors runs in a loop.").arg(path));
    EXPECT_EQ(import->sourceRows()->rowCount(), 0);
    EXPECT_EQ(products(), before);
}

}  // namespace
