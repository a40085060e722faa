// Label sheets printed to PDF through the print dialog: every label of the
// sheet, cropped from the page, scans as the code it was made from.

#include "../../templates/barcodes/barcodepeers.h"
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

// Builds a three-label sheet in two columns with fixed label and bar sizes. The test scales these
// sizes at 1440 a inch, so they are twips, and the sheet uses a single font. One clsBarCode
// encoder supplies strDataToEncode, pbDataCodeN and TypeOfBarCode from the given code, type and
// check flag.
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
    // The chained assignment gives the price and code fonts a copy of the description font.
    sheet.priceFont = sheet.codeFont = sheet.descriptionFont;
    clsBarCode encoder;
    // BarEncode must run first, because pbDataCode is read from the same encoder only after it has
    // been filled.
    sheet.strDataToEncode = encoder.BarEncode(code, type, check, false);
    sheet.pbDataCodeN = encoder.pbDataCode;
    sheet.TypeOfBarCode = type;
    return sheet;
}

TEST(LabelSheetPrintTest, EveryLabelOfThePrintedSheetScansAsItsCode)
{
    // The responder stands in for the user at every modal dialog and message box opened while
    // printing.
    test::ScriptedResponder responder;
    QTemporaryDir folder;
    // Each case gives the code, the bar code type number, the check flag and the text zbarimg must
    // report. The report differs from the input where the printed code carries added digits: for
    // type 5, 12 digits go in and 13 come back.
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
        // An empty pattern means the encoder refused the data, and then no bars would be tested.
        ASSERT_FALSE(sheet.strDataToEncode.isEmpty());
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        // All three labels must fit on the single Letter page.
        LabelSheetPreview window(sheet, printer);
        ASSERT_EQ(window.PageCount(), 1);
        const QString pdf = QDir(folder.path()).filePath(QStringLiteral("sheet.pdf"));
        // Answers the print dialog in place of a user: it sends the dialog's printer to the PDF
        // file, asks for all pages and accepts.
        responder.answerModal([pdf](QDialog &shown) {
            QPrinter *target = dynamic_cast<QPrintDialog &>(shown).printer();
            target->setOutputFileName(pdf);
            target->setPrintRange(QPrinter::AllPages);
            return int(QDialog::Accepted);
        });
        window.cmdPrint->click();
        // Any message shown during printing fails the case, and its text is printed with the
        // failure.
        ASSERT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
        const QString stem = QDir(folder.path()).filePath(QStringLiteral("sheet"));
        // pdftoppm renders the page at 300 dpi, and -singlefile makes it write stem.png without a
        // page number.
        ASSERT_EQ(test::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"),
                                                              QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                                              pdf, stem})
                      .exitCode,
                  0);
        const QImage page(stem + QStringLiteral(".png"));
        ASSERT_FALSE(page.isNull());
        // Three labels: two in the first row, one in the second.
        const double perTwip = 300.0 / 1440.0;
        // Corners are 284 twips apart across and down. pitchX is 4820, so the second label starts
        // at 5520, 700 twips, about 1150, 146 pixels.
        const double pitchX = 284 + sheet.mbLWidth, pitchY = 284 + sheet.mbLHeight;
        const QPointF corners[] = {{700, 700}, {700 + pitchX, 700}, {700, 700 + pitchY}};
        for (const QPointF &corner : corners) {
            // Crops one label: 4536 by 2268 twips become about 945 by 473 pixels, rounded outward
            // by toAlignedRect.
            const QImage label = page.copy(QRectF(corner * perTwip, QSizeF(sheet.mbLWidth, sheet.mbLHeight) * perTwip)
                                               .toAlignedRect());
            const QString png = QDir(folder.path()).filePath(QStringLiteral("label.png"));
            ASSERT_TRUE(label.save(png));
            // --raw and -q make zbarimg print only the decoded text. The two settings lower zbar's
            // minimum lengths for Code 39 and interleaved 2 of 5, so short codes are still read.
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
        // The fourth slot, beside the third label, must have no pixel darker than grey 200. The
        // loops stop at the first dark pixel.
        bool blank = true;
        const QImage grey = empty.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < grey.height() && blank; ++y)
            for (int x = 0; x < grey.width() && blank; ++x)
                blank = qGray(grey.pixel(x, y)) > 200;
        EXPECT_TRUE(blank);
    }
}

// The bars of the printed sheet read back module by module, against the
// modules zint makes of the same data.
TEST(LabelSheetPrintTest, PrintedBarsOfCode25MsiAndPostnetMatchZint)
{
    test::ScriptedResponder responder;
    QTemporaryDir folder;
    // Each type number is paired with the zint symbology and version options whose modules it must
    // match.
    const QString code25 = QStringLiteral("--barcode=C25IND"), msi = QStringLiteral("--barcode=MSI_PLESSEY");
    const struct
    {
        const char *code;
        int type;
        QStringList zint;
    } cases[] = {
        {"12345", 2, {code25, QStringLiteral("--vers=1")}},
        {"80523", 7, {msi, QStringLiteral("--vers=2")}},
        {"123456789", 8, {QStringLiteral("--barcode=POSTNET")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        templates::LabelSheetSpec sheet = sheetFor(QLatin1String(c.code), c.type, true);
        // With one label, the last page holds exactly one bar code item to sample from.
        sheet.quantity = QStringLiteral("1");
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        LabelSheetPreview window(sheet, printer);
        const QString pdf = QDir(folder.path()).filePath(QStringLiteral("bars.pdf"));
        responder.answerModal([pdf](QDialog &shown) {
            QPrinter *target = dynamic_cast<QPrintDialog &>(shown).printer();
            target->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
        window.cmdPrint->click();
        ASSERT_EQ(window.labelPages().lastPage().barCodes().size(), 1u);
        // The laid-out bar code gives the left and top, in twips, where sampling starts.
        const print::PageBarCodeItem bars = window.labelPages().lastPage().barCodes()[0];
        const QString stem = QDir(folder.path()).filePath(QStringLiteral("bars"));
        // The corner of the page that holds the label.
        ASSERT_EQ(test::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"),
                                                              QStringLiteral("-W"), QStringLiteral("2400"),
                                                              QStringLiteral("-H"), QStringLiteral("1600"),
                                                              QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                                              pdf, stem})
                      .exitCode,
                  0);
        const QImage page = QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(page.isNull());
        // 600/1440 is about 0.417 pixels a twip, so the 2400 by 1600 crop covers 5760 by 3840
        // twips. The next two checks require that to reach past the label's far corner at 5236 by
        // 2968.
        const double perTwip = 600.0 / 1440.0;
        ASSERT_GT(page.width() / perTwip, 700 + sheet.mbLWidth);
        ASSERT_GT(page.height() / perTwip, 700 + sheet.mbLHeight);
        const bool postnet = c.type == 8;
        // For POSTNET, each character of the pattern counts as two module slots, and readRow
        // samples only the even ones.
        const qsizetype count = postnet ? 2 * sheet.strDataToEncode.size() : sheet.strDataToEncode.size();
        // The module width is floored. For example, a 50-slot pattern in the 3402-twip bar box
        // gives floor(68.04) = 68 twips.
        const double module = std::floor(double(sheet.mbBWidth) / double(count));
        // Modules (POSTNET: every other one, the bars) sampled at their middles.
        auto readRow = [&](double fraction) {
            // The sample row uses the sheet's bar height: 0.5 is the middle, while POSTNET is read
            // at 0.2 and at 0.8 of it.
            const int y = int((bars.top + sheet.mbBHeight * fraction) * perTwip);
            QString read;
            for (qsizetype k = 0; k < count; k += postnet ? 2 : 1) {
                const int x = int((bars.left + (double(k) + 0.5) * module) * perTwip);
                // A sample darker than grey 128 reads as a dark module.
                read += qGray(page.pixel(x, y)) < 128 ? u'1' : u'0';
            }
            return read;
        };
        // Only zint's first module row is compared.
        const QStringList rows = test::zintRows(c.zint + QStringList{QStringLiteral("--data=") + QLatin1String(c.code)});
        ASSERT_FALSE(rows.isEmpty());
        if (postnet) {
            QString full;
            // Keeps the even positions of zint's row to match the even slots readRow samples, then
            // trims to the pattern length.
            for (qsizetype i = 0; i < rows.front().size(); i += 2)
                full += rows.front()[i];
            EXPECT_EQ(readRow(0.2), full.left(sheet.strDataToEncode.size()));
            // Low on the bar box every sampled bar must be dark. High up only some are, and that
            // row must match zint's.
            EXPECT_EQ(readRow(0.8), QString(sheet.strDataToEncode.size(), u'1'));
        } else {
            // Both sides pass through the same test::withoutLightEnds before they are compared.
            EXPECT_EQ(test::withoutLightEnds(readRow(0.5)), test::withoutLightEnds(rows.front()));
        }
    }
}

}  // namespace
