/*
 * Restores and saves a widget's placement through the registry store keys MainLeft, MainTop,
 * MainWidth and MainHeight, which hold twips. Each test opens its own TemporaryAppFolder before it
 * touches the store or a widget. The cases cover a first start with no values, stored values too
 * large for the screen, a round trip, a minimised save, and unreadable text.
 */
#include "platform/registry/registrystore.h"
#include "shell/windowplacement.h"
#include "support/temporaryappfolder.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

using tiz::registry::RegistryStore;
using tiz::shell::WindowPlacement;

namespace {

// Twips are 1/1440 of an inch. 640 px at 96 dpi gives 640 * 1440 / 96 = 9600 twips.
double twips(const QWidget &window, int pixels)
{
    return pixels * 1440.0 / window.logicalDpiX();
}

// The client area and the likely frame lie inside the screen's free area.
void expectInsideTheScreen(const QWidget &window)
{
    // The widget is never shown, so pos() and size() are compared with the primary screen's
    // available geometry.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect placed(window.pos(), window.size());
    EXPECT_TRUE(available.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                            << placed.height();
}

TEST(WindowPlacement, AFirstStartTakesTheScreensRoomNotAStrip)
{
    tiz::test::TemporaryAppFolder folder;
    QWidget window;
    WindowPlacement::restore(window);
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    // The integer arithmetic means a 1920-pixel-wide area needs a width of at least 1728.
    EXPECT_GE(window.width(), available.width() * 9 / 10);
    EXPECT_GE(window.height(), available.height() * 9 / 10);
    expectInsideTheScreen(window);
}

TEST(WindowPlacement, AStoredPlacementLargerThanTheScreenShrinksToFit)
{
    tiz::test::TemporaryAppFolder folder;
    // 30000 twips for left and top and 60000 for width and height are about 2083 px and 4167 px at
    // 96 dpi. Restore must pull the window inside the screen while keeping it at least 400 by 300.
    for (const char *key : { "MainLeft", "MainTop" })
        ASSERT_TRUE(RegistryStore::setValue(QString::fromLatin1(key), "30000"));
    for (const char *key : { "MainWidth", "MainHeight" })
        ASSERT_TRUE(RegistryStore::setValue(QString::fromLatin1(key), "60000"));
    QWidget window;
    WindowPlacement::restore(window);
    expectInsideTheScreen(window);
    EXPECT_GE(window.width(), 400);
    EXPECT_GE(window.height(), 300);
}

TEST(WindowPlacement, ASavedPlacementComesBack)
{
    tiz::test::TemporaryAppFolder folder;
    QWidget first;
    first.resize(640, 410);
    first.move(33, 57);
    ASSERT_TRUE(WindowPlacement::save(first));
    // The stored width is text that is read back as a double, so a tolerance of 0.01 is allowed.
    EXPECT_NEAR(RegistryStore::value("MainWidth", "").toDouble(), twips(first, 640), 0.01);

    QWidget second;
    WindowPlacement::restore(second);
    EXPECT_EQ(second.size(), QSize(640, 410));
    EXPECT_EQ(second.pos(), QPoint(33, 57));
}

TEST(WindowPlacement, AMinimisedWindowKeepsThePreviousPlacement)
{
    tiz::test::TemporaryAppFolder folder;
    // Only MainWidth is stored. A save while the window is minimised still returns true, but it
    // leaves "9000" as it was and writes no MainTop, which the "none" default shows.
    ASSERT_TRUE(RegistryStore::setValue("MainWidth", "9000"));
    QWidget window;
    window.resize(300, 200);
    window.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(WindowPlacement::save(window));
    EXPECT_EQ(RegistryStore::value("MainWidth", ""), "9000");
    EXPECT_EQ(RegistryStore::value("MainTop", "none"), "none");
}

TEST(WindowPlacement, UnreadableValuesFallBackToTheDefaults)
{
    tiz::test::TemporaryAppFolder folder;
    // "wide" cannot be read as a number, so restore falls back to the first-start size of nearly
    // the whole screen.
    ASSERT_TRUE(RegistryStore::setValue("MainWidth", "wide"));
    QWidget window;
    WindowPlacement::restore(window);
    EXPECT_GE(window.width(), QGuiApplication::primaryScreen()->availableGeometry().width() * 9 / 10);
    expectInsideTheScreen(window);
}

} // namespace
