// Label sheets printed to PDF through the print dialog: every label of the
// sheet, cropped from the page, scans as the code it was made from.

#include "../../templates/barcodepeers.h"
#include "controls/commondlg.h"
#include "preview/labels/labelsheetpreview.h"
#include "support/scriptedresponder.h"

#include <QImage>
#include <QPrintDialog>
#include <QPushButton>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::preview;

namespace {

templates::LabelSheetSpec sheetFor(const QString &code, int type, bool check)
{
    templates::LabelSheetSpec sheet;
    sheet.quantity = QStringLiteral("3");
    sheet.twoColumns = true;
    sheet.mbMargin = 5;
    sheet.mbLWidth = 4536;
    sheet.mbLHeight = 2268;
    sheet.mbBWidth = 3402;
    sheet.mbBHeight = 1134;
    sheet.description = QStringLiteral("Item");
    sheet.price = QStringLiteral("1.00");
    sheet.descriptionFont = print::PrintFont{QStringLiteral("Arial"), 8};
    sheet.priceFont = sheet.codeFont = sheet.descriptionFont;
    clsBarCode encoder;
    sheet.strDataToEncode = encoder.BarEncode(code, type, check, false);
    sheet.pbDataCodeN = encoder.pbDataCode;
    sheet.TypeOfBarCode = type;
    return sheet;
}

TEST(LabelSheetPrintTest, EveryLabelOfThePrintedSheetScansAsItsCode)
{
    test::ScriptedResponder responder;
    QTemporaryDir folder;
    const struct
    {
        const char *code;
        int type;
        bool check;
        const char *read;
    } cases[] = {
        {"ABC-1", 3, false, "ABC-1"},
        {"Tiz 1042", 1, true, "Tiz 1042"},
        {"590123412345", 5, true, "5901234123457"},
        {"9638507", 4, true, "96385074"},
        {"03600029145", 9, true, "0036000291452"},
        {"12345678", 6, false, "12345678"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const templates::LabelSheetSpec sheet = sheetFor(QLatin1String(c.code), c.type, c.check);
        ASSERT_FALSE(sheet.strDataToEncode.isEmpty());
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        LabelSheetPreview window(sheet, printer);
        ASSERT_EQ(window.PageCount(), 1);
        const QString pdf = QDir(folder.path()).filePath(QStringLiteral("sheet.pdf"));
        responder.answerModal([pdf](QDialog &shown) {
            QPrinter *target = dynamic_cast<QPrintDialog &>(shown).printer();
            target->setOutputFileName(pdf);
            target->setPrintRange(QPrinter::AllPages);
            return int(QDialog::Accepted);
        });
        window.cmdPrint->click();
        ASSERT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
        const QString stem = QDir(folder.path()).filePath(QStringLiteral("sheet"));
        ASSERT_EQ(test::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"),
                                                              QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                                              pdf, stem})
                      .exitCode,
                  0);
        const QImage page(stem + QStringLiteral(".png"));
        ASSERT_FALSE(page.isNull());
        // Three labels: two in the first row, one in the second.
        const double perTwip = 300.0 / 1440.0;
        const double pitchX = 284 + sheet.mbLWidth, pitchY = 284 + sheet.mbLHeight;
        const QPointF corners[] = {{700, 700}, {700 + pitchX, 700}, {700, 700 + pitchY}};
        for (const QPointF &corner : corners) {
            const QImage label = page.copy(QRectF(corner * perTwip, QSizeF(sheet.mbLWidth, sheet.mbLHeight) * perTwip)
                                               .toAlignedRect());
            const QString png = QDir(folder.path()).filePath(QStringLiteral("label.png"));
            ASSERT_TRUE(label.save(png));
            const test::ToolRun scan = test::runTool(
                QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"),
                                            QStringLiteral("-Scode39.min-length=1"), QStringLiteral("-Si25.min-length=4"),
                                            png});
            EXPECT_EQ(scan.output.trimmed(), QLatin1String(c.read)) << corner.x() << "," << corner.y();
        }
        // No label beyond the three.
        const QImage empty = page.copy(QRectF(QPointF(700 + pitchX, 700 + pitchY) * perTwip,
                                              QSizeF(sheet.mbLWidth, sheet.mbLHeight) * perTwip)
                                           .toAlignedRect());
        bool blank = true;
        const QImage grey = empty.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < grey.height() && blank; ++y)
            for (int x = 0; x < grey.width() && blank; ++x)
                blank = qGray(grey.pixel(x, y)) > 200;
        EXPECT_TRUE(blank);
    }
}

}  // namespace
