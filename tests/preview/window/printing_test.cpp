// Printing pages: the range the print dialog's answer gives, a job to a
// printer that fails and then to one that works, and the margins the print
// options take from their boxes.

#include "controls/commondlg.h"
#include "preview/window/pageprinter.h"
#include "preview/window/pagesource.h"
#include "preview/window/printoptionsframe.h"
#include "preview/window/printrange.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::preview;

namespace {

// Seven pages of one fixed size. Each page number the printer asks for is appended to painted, so
// the test can check which pages were requested and in what order.
class NumberedPages : public PageSource
{
public:
    int pageCount() const override { return 7; }
    QSizeF pageSize() const override { return QSizeF(12240, 15840); }
    void paintPage(QPainter &painter, int page, double) override
    {
        painter.drawText(QPointF(100, 100), QStringLiteral("Sheet %1").arg(page));
        painted << page;
    }
    QList<int> painted;
};

// Reads a PDF's page count from the "Pages:" line that the pdfinfo tool prints; mid(6) skips the
// six characters of that label. The result is -1 when no such line comes back, for example when
// the tool cannot run or cannot read the file.
int pdfPages(const QString &path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished();
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

TEST(PrintRange, FromTheDialogsAnswer)
{
    using D = CommonDlg;
    struct Case
    {
        long flags;
        int from, to, count;
        std::optional<std::pair<int, int>> range;
    };
    const Case cases[] = {
        {D::PD_NOSELECTION, 1, 7, 7, std::pair{1, 7}},
        {D::PD_NOSELECTION | D::PD_PAGENUMS, 5, 2, 7, std::pair{2, 5}},
        {D::PD_PAGENUMS, 3, 99, 7, std::pair{3, 7}},
        {D::PD_PAGENUMS, 9, 12, 7, std::nullopt},  // beyond the last page
        {D::PD_PAGENUMS | D::PD_COLLATE, 2, 4, 7, std::pair{2, 4}},
        {D::PD_NOSELECTION | D::PD_COLLATE | D::PD_PRINTTOFILE, 1, 1, 7, std::pair{1, 7}},
        {D::PD_NOSELECTION, 1, 1, 0, std::nullopt},  // nothing laid out
        {0, 1, 7, 7, std::nullopt},                  // cancelled
    };
    for (const Case &c : cases) {
        const auto range = PrintRangeFromDialog(c.flags, c.from, c.to, c.count);
        // This is an ASSERT so that c.range is only dereferenced below when both sides have a
        // value; the message names the failing case.
        ASSERT_EQ(range.has_value(), c.range.has_value()) << c.flags << " " << c.from << ".." << c.to;
        if (range) {
            EXPECT_EQ(range->from, c.range->first);
            EXPECT_EQ(range->to, c.range->second);
        }
    }
}

TEST(PrintPageRange, AFailingPrinterReportsAndAWorkingOnePrintsTheRange)
{
    QTemporaryDir folder;
    NumberedPages pages;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The output file sits in folders that do not exist, so the job must fail and report why in
    // error.
    printer.setOutputFileName(folder.filePath(QStringLiteral("missing/folder/out.pdf")));
    QString error;
    EXPECT_FALSE(PrintPageRange(printer, pages, 2, 5, error));
    EXPECT_FALSE(error.isEmpty());

    const QString path = folder.filePath(QStringLiteral("out.pdf"));
    printer.setOutputFileName(path);
    // Clearing error means any message streamed on failure comes from the second job only.
    error.clear();
    ASSERT_TRUE(PrintPageRange(printer, pages, 2, 5, error)) << error.toStdString();
    // Only 2..5 are listed, so the failed job before this one painted no pages into painted.
    EXPECT_EQ(pages.painted, (QList<int>{2, 3, 4, 5}));
    EXPECT_EQ(pdfPages(path), 4);  // no blank sheet after the last page
}

TEST(PrintOptions, MarginBoxesInMillimetres)
{
    struct Case
    {
        QString text;
        std::optional<double> twips;
    };
    const Case cases[] = {
        {QStringLiteral("0"), 113},  {QStringLiteral("1"), 113},   {QStringLiteral("2"), 113},
        {QStringLiteral("12.5"), 680}, {QStringLiteral("15"), 850}, {QStringLiteral("-4"), 113},
        {QStringLiteral("x"), std::nullopt}, {QString(), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PrintOptionsFrame::marginTwips(c.text), c.twips) << c.text.toStdString();

    PrintOptionsFrame frame;
    PrinterSettings current;
    current.topMargin = 850;
    // The left box shows 12 because the 700 in the right-margin sum below is the left margin, and
    // 700 / 56.7 ≈ 12.3. The right box is worked out from the page width 12240 and 9000 rather
    // than typed, which is why it is read-only.
    frame.fill(current, 12240, 9000);
    EXPECT_EQ(frame.txtTop->text(), QStringLiteral("15"));
    EXPECT_EQ(frame.txtLeft->text(), QStringLiteral("12"));
    EXPECT_EQ(frame.txtRight->text(), QStringLiteral("45"));  // (12240 - 700 - 9000) / 56.7
    EXPECT_TRUE(frame.txtRight->isReadOnly());
    frame.txtTop->setText(QStringLiteral("x"));
    frame.txtLeft->setText(QStringLiteral("1"));
    frame.optLandscape->setChecked(true);
    frame.chkWholeDoc->setChecked(true);
    const PrinterSettings chosen = frame.chosen(current);
    // Left "1" is raised to the 2 mm floor of 113 twips. The landscape button stores orientation
    // 2.
    EXPECT_EQ(chosen.topMargin, 850);  // no number: kept
    EXPECT_EQ(chosen.leftMargin, 113);
    EXPECT_EQ(chosen.orientation, 2);
    EXPECT_TRUE(chosen.wholeDoc);
}

}  // namespace
