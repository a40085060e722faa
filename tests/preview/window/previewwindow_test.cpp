// The preview window over a page source, offscreen: zoom from the list and
// typed, the fit zooms, navigation and the page box, the page size and the
// page's place in its scroll area.

#include "preview/window/pagecanvas.h"
#include "preview/window/pagesource.h"
#include "preview/window/previewwindow.h"
#include "support/scriptedresponder.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::preview;

namespace {

// Letter pages that count how often they are painted.
class CountingPages : public PageSource
{
public:
    explicit CountingPages(int count) : m_count(count) {}
    int pageCount() const override { return m_count; }
    QSizeF pageSize() const override { return QSizeF(12240, 15840); }
    void paintPage(QPainter &painter, int page, double) override
    {
        ++paints;
        lastPage = page;
        painter.fillRect(QRect(0, 0, 10, 10), Qt::black);
    }
    int paints = 0;
    int lastPage = 0;

private:
    int m_count;
};

// Counts the presses of Print.
class PrintCountingWindow : public PreviewWindow
{
public:
    int prints = 0;

protected:
    void printCommand() override { ++prints; }
};

class PreviewWindowTest : public ::testing::Test
{
protected:
    void show(int pages)
    {
        source = std::make_unique<CountingPages>(pages);
        window.setPageSource(source.get());
    }
    void pressEnter(QWidget *widget)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
    }
    std::array<bool, 4> navigation() const
    {
        std::array<bool, 4> enabled{};
        for (int i = 0; i < 4; ++i)
            enabled[std::size_t(i)] = window.cmdNavigate[std::size_t(i)]->isEnabled();
        return enabled;
    }

    test::ScriptedResponder responder;
    PrintCountingWindow window;
    std::unique_ptr<CountingPages> source;
};

TEST_F(PreviewWindowTest, TypedZoomIsKeptWithinTenAndTwoHundred)
{
    show(3);
    struct Case
    {
        QString typed;
        double zoom;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("5"), 0.10, QStringLiteral("10")},
        {QStringLiteral("350"), 2.0, QStringLiteral("200")},
        {QStringLiteral("37.5"), 0.375, QStringLiteral("37.5")},
        {QStringLiteral("abc"), 0.375, QStringLiteral("abc")},  // no number: nothing changes
    };
    for (const Case &c : cases) {
        window.cboZoom->setCurrentText(c.typed);
        pressEnter(window.cboZoom->lineEdit());
        EXPECT_DOUBLE_EQ(window.ZoomFactor, c.zoom) << c.typed.toStdString();
        EXPECT_EQ(window.cboZoom->currentText(), c.shown);
    }
    // The page picture follows the zoom: 12240 twips at 15 a pixel, 37.5 %.
    EXPECT_EQ(window.canvas().image().width(), qRound(12240 / 15.0 * 0.375));
}

TEST_F(PreviewWindowTest, ZoomFromTheListAndTheFitZoomsByTheAreasShape)
{
    show(2);
    window.chooseZoom(QStringLiteral("50"));
    EXPECT_DOUBLE_EQ(window.ZoomFactor, 0.5);
    window.show();
    window.resize(1400, 500);  // wide: the height limits
    QApplication::processEvents();
    window.chooseZoom(QStringLiteral("Fit Page"));
    EXPECT_DOUBLE_EQ(window.ZoomFactor, window.FitHeightZoom());
    EXPECT_LT(window.FitHeightZoom(), window.FitWidthZoom());
    window.resize(400, 1400);  // tall and narrow: the width limits
    QApplication::processEvents();
    window.chooseZoom(QStringLiteral("Fit Page"));
    EXPECT_DOUBLE_EQ(window.ZoomFactor, window.FitWidthZoom());
    EXPECT_LT(window.FitWidthZoom(), window.FitHeightZoom());
    window.chooseZoom(QStringLiteral("Fit Height"));
    EXPECT_DOUBLE_EQ(window.ZoomFactor, window.FitHeightZoom());
}

TEST_F(PreviewWindowTest, NavigationButtonsAndThePageBox)
{
    struct Nav
    {
        int pages;
        int page;
        std::array<bool, 4> enabled;
    };
    const Nav cases[] = {
        {7, 1, {false, false, true, true}},
        {7, 4, {true, true, true, true}},
        {7, 7, {true, true, false, false}},
        {1, 1, {false, false, false, false}},
        {0, 1, {false, false, false, false}},  // no page: navigation is off
    };
    for (const Nav &c : cases) {
        show(c.pages);
        if (c.page > 1)
            window.enterPage(QString::number(c.page));
        EXPECT_EQ(window.CurrentPage, c.page);
        EXPECT_EQ(navigation(), c.enabled) << c.pages << " pages, page " << c.page;
    }
    EXPECT_FALSE(window.txtPage->isEnabled());

    show(7);
    window.navigate(3);
    EXPECT_EQ(window.CurrentPage, 7);
    EXPECT_EQ(source->lastPage, 7);
    window.navigate(1);
    EXPECT_EQ(window.txtPage->text(), QStringLiteral("6 / 7"));
    window.navigate(0);
    EXPECT_EQ(window.CurrentPage, 1);
    window.txtPage->setText(QStringLiteral("3 / 7"));
    pressEnter(window.txtPage);
    EXPECT_EQ(window.CurrentPage, 3);
    for (const char *typed : {"0", "-2", "8", "x"}) {
        window.txtPage->setText(QLatin1String(typed));
        pressEnter(window.txtPage);
        EXPECT_EQ(window.CurrentPage, 3) << typed;
        EXPECT_EQ(window.txtPage->text(), QStringLiteral("3 / 7")) << typed;
    }
}

TEST_F(PreviewWindowTest, ShowsTheLetterPageSize)
{
    show(1);
    EXPECT_EQ(window.lblRecord->text(), QStringLiteral("Record:"));
    EXPECT_EQ(window.lblPageSize->text(), QStringLiteral("21.59cm x 27.94cm"));
}

TEST_F(PreviewWindowTest, CentresASmallPageAndKeepsTheMarginGapsAroundALargeOne)
{
    show(2);
    window.resize(1200, 900);
    window.show();
    QApplication::processEvents();
    const int gap = qRound(700 / 15.0);
    QScrollArea &area = window.pageArea();

    window.chooseZoom(QStringLiteral("25"));
    QApplication::processEvents();
    const QRect small = window.canvas().geometry();
    const QRect viewport = area.viewport()->rect();
    EXPECT_NEAR(small.left(), (viewport.width() - small.width()) / 2, 1);
    EXPECT_FALSE(area.horizontalScrollBar()->isVisible() && area.horizontalScrollBar()->maximum() > 0);

    window.chooseZoom(QStringLiteral("200"));
    QApplication::processEvents();
    EXPECT_EQ(window.canvas().pageRect().left(), gap);
    EXPECT_EQ(window.canvas().pageRect().top(), gap);
    EXPECT_EQ(window.canvas().geometry().left(), 0);
    QScrollBar *bar = area.horizontalScrollBar();
    const int paints = source->paints;
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    // Scrolled to the end, the gap shows beside the page's right edge.
    const int pageRight = window.canvas().geometry().left() + window.canvas().pageRect().right();
    EXPECT_EQ(area.viewport()->width() - 1 - pageRight, gap);
    EXPECT_EQ(source->paints, paints);  // scrolling does not redraw the page
}

// Pages that are only printed (a printed list, a report) show Print and
// Exit alone; the windows that export, mail or set up pages show their own.
TEST_F(PreviewWindowTest, APrintedListOffersPrintAndExitAlone)
{
    show(1);
    for (QPushButton *shown : {window.cmdPrint, window.cmdClose})
        EXPECT_TRUE(shown->isVisibleTo(&window)) << shown->objectName().toStdString();
    for (QPushButton *absent : {window.cmdExport, window.cmdEmail, window.cmdPrintOptions})
        EXPECT_FALSE(absent->isVisibleTo(&window)) << absent->objectName().toStdString();
}

// Enter in the zoom box (the combo has the focus) and in the page box does
// its own work only: Print, the default button, is not pressed.
TEST_F(PreviewWindowTest, EnterInTheZoomAndPageBoxesDoesNotPrint)
{
    show(3);
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(window.cmdPrint->isDefault());
    window.cboZoom->setCurrentText(QStringLiteral("50"));
    pressEnter(window.cboZoom);
    EXPECT_DOUBLE_EQ(window.ZoomFactor, 0.5);
    window.txtPage->setText(QStringLiteral("2"));
    pressEnter(window.txtPage);
    EXPECT_EQ(window.CurrentPage, 2);
    EXPECT_EQ(window.prints, 0);
    // Enter elsewhere still presses the default button.
    pressEnter(window.cmdClose);
    EXPECT_EQ(window.prints, 1);
}

}  // namespace
