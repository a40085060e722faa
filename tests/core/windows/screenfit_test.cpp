// A window is fitted to its screen as it is shown, before a window manager
// has framed it: its frame is then unknown, and the fit leaves room for a
// likely one; once framed, it is fitted with the frame it has. A window
// manager may frame a window after the platform reports it shown: the
// frame it then gets still lies inside the screen.
#include "core/windows/placement/screenfit.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <optional>

using tiz::core::ScreenFit;

namespace {

QRect availableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The least a title bar and a bottom border take.
constexpr int kSomeFrameHeight = 25;

TEST(ScreenFit, AWindowNotYetFramedLeavesRoomForTheFrameToCome)
{
    QDialog window;
    window.resize(600, availableArea().height());
    ASSERT_FALSE(ScreenFit::frameKnown(window));
    ScreenFit::fit(window);
    EXPECT_LE(window.height() + kSomeFrameHeight, availableArea().height());
    EXPECT_GE(window.y(), availableArea().top());
}

TEST(ScreenFit, AFramedWindowIsFittedWithTheFrameItHas)
{
    // Shown, the window has the frame this platform gives it, and a fit
    // uses the room that frame leaves: no more, no less.
    QDialog window;
    window.resize(600, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(ScreenFit::frameKnown(window));
    window.resize(600, availableArea().height() + 100);
    ScreenFit::fit(window);
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(availableArea().contains(frame)) << frame.y() << " " << frame.height();
    EXPECT_EQ(frame.height(), availableArea().height());
}

// The frame around a client area.
QRect framed(const QRect &client, const QMargins &frame)
{
    return client.marginsAdded(frame);
}

TEST(ScreenFit, AFrameIsKnownOnlyOnceReportedOrWhereNobodyFrames)
{
    using Report = ScreenFit::FrameReport;
    const QMargins openbox(1, 20, 1, 5);
    struct Case
    {
        const char *what;
        Report report;
        std::optional<QMargins> known;
    };
    const Case cases[] = {
        { "not created yet", { false, false, QMargins(), true }, std::nullopt },
        { "created, not on the screen yet", { true, false, QMargins(), true }, std::nullopt },
        { "on the screen, the window manager's frame not come yet", { true, true, QMargins(), true }, std::nullopt },
        { "framed", { true, true, openbox, true }, openbox },
        { "framed before it is exposed", { true, false, openbox, true }, openbox },
        { "on the screen of a platform without frames", { true, true, QMargins(), false }, QMargins() },
        { "created on a platform without frames, not exposed", { true, false, QMargins(), false }, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ScreenFit::knownFrame(c.report), c.known);
        EXPECT_EQ(ScreenFit::assumedFrame(c.report), c.known.value_or(ScreenFit::assumedFrame(Report {})));
    }
}

TEST(ScreenFit, AFrameThatComesAfterTheWindowIsShownIsInsideTheScreen)
{
    // A 400 x 639 window asked for at the top of a 1280 x 720 screen, shown
    // under a window manager that reports the frame (1, 20, 1, 5) only after
    // the window is on the screen: fitted when shown, when exposed, and
    // once the frame is there, its frame is inside the screen at each step.
    const QRect available(0, 0, 1280, 720);
    const QMargins openbox(1, 20, 1, 5);
    ScreenFit::FrameReport report;
    QRect client(0, 0, 400, 639);
    const auto fit = [&] {
        client = ScreenFit::fitted(client, available, ScreenFit::kLeastSize, ScreenFit::assumedFrame(report));
    };
    fit();
    report.created = true;
    fit();
    report.exposed = true;
    fit();
    EXPECT_TRUE(available.contains(framed(client, openbox))) << client.y();
    report.margins = openbox;
    fit();
    EXPECT_TRUE(available.contains(framed(client, openbox))) << client.y();
    EXPECT_EQ(client.size(), QSize(400, 639));

    // A window taller than the screen shrinks to leave room for the frame
    // still to come, and stays inside once it has come.
    client = QRect(0, 0, 400, 900);
    report = {};
    report.created = report.exposed = true;
    fit();
    EXPECT_TRUE(available.contains(framed(client, openbox)));
    report.margins = openbox;
    fit();
    EXPECT_TRUE(available.contains(framed(client, openbox)));
}

TEST(ScreenFit, AShownWindowKeepsItsPlaceWhereItFitsWithTheFrameItHas)
{
    // Fitted once shown, with the frame this platform gives it at once: a
    // window that fits with that frame stays where it is, with no room kept
    // for a frame still to come.
    const QPoint corner = availableArea().topLeft() + QPoint(50, 40);
    QDialog window;
    window.setGeometry(QRect(corner, QSize(500, 300)));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ScreenFit::fit(window);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.geometry(), QRect(corner, QSize(500, 300)));
}

TEST(ScreenFit, AWindowGivenTheRoomForALikelyFrameTakesTheRoomItsRealFrameLeaves)
{
    // Given the screen's room before it is framed, a window is short of the
    // screen by the likely frame; once shown with its real frame (none, on
    // this platform) it takes the room that frame leaves, in the direction
    // it took the room only.
    const auto room = [](QDialog &window) {
        return availableArea().size().shrunkBy(window.windowHandle()->frameMargins());
    };
    QDialog full;
    full.resize(ScreenFit::roomFor(full));
    QDialog tall;
    tall.resize(500, ScreenFit::roomFor(tall).height());
    ASSERT_LT(full.width(), availableArea().width());
    EXPECT_EQ(ScreenFit::roomTaken(full), Qt::Horizontal | Qt::Vertical);
    EXPECT_EQ(ScreenFit::roomTaken(tall), Qt::Vertical);
    for (QDialog *window : { &full, &tall }) {
        const Qt::Orientations taken = ScreenFit::roomTaken(*window);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(ScreenFit::frameKnown(*window));
        const std::optional<QRect> place = ScreenFit::fit(*window, {}, taken);
        ASSERT_TRUE(place.has_value());
        QCoreApplication::processEvents();
        EXPECT_EQ(window->height(), room(*window).height());
    }
    EXPECT_EQ(full.width(), room(full).width());
    EXPECT_EQ(tall.width(), 500);
}

}  // namespace
