// A window is fitted to its screen as it is shown, before a window manager
// has framed it: its frame is then unknown, and the fit leaves room for a
// likely one; once framed, it is fitted with the frame it has.
#include "core/windows/screenfit.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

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

}  // namespace
