#include "platform/registry/registrystore.h"
#include "shell/windowplacement.h"
#include "support/temporaryappfolder.h"

#include <QWidget>
#include <gtest/gtest.h>

using tiz::registry::RegistryStore;
using tiz::shell::WindowPlacement;

namespace {

double twips(const QWidget &window, int pixels)
{
    return pixels * 1440.0 / window.logicalDpiX();
}

TEST(WindowPlacement, WithoutStoredValuesTheDefaultsApply)
{
    tiz::test::TemporaryAppFolder folder;
    QWidget window;
    WindowPlacement::restore(window);
    EXPECT_NEAR(twips(window, window.width()), 10500, 15);
    EXPECT_NEAR(twips(window, window.height()), 6500, 15);
}

TEST(WindowPlacement, ASavedPlacementComesBack)
{
    tiz::test::TemporaryAppFolder folder;
    QWidget first;
    first.resize(640, 410);
    first.move(33, 57);
    ASSERT_TRUE(WindowPlacement::save(first));
    EXPECT_NEAR(RegistryStore::value("MainWidth", "").toDouble(), twips(first, 640), 0.01);

    QWidget second;
    WindowPlacement::restore(second);
    EXPECT_EQ(second.size(), QSize(640, 410));
    EXPECT_EQ(second.pos(), QPoint(33, 57));
}

TEST(WindowPlacement, AMinimisedWindowKeepsThePreviousPlacement)
{
    tiz::test::TemporaryAppFolder folder;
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
    ASSERT_TRUE(RegistryStore::setValue("MainWidth", "wide"));
    QWidget window;
    WindowPlacement::restore(window);
    EXPECT_NEAR(twips(window, window.width()), 10500, 15);
}

} // namespace
