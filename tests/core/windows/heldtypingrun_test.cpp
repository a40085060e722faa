#include "core/windows/held/heldtypingrun.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <vector>

namespace {

using tiz::core::HeldTypingRun;
using namespace std::chrono_literals;

// The moment a person needs to see a window come in front: shorter, the
// rest of a word typed before he saw it reaches it; longer, keys he types
// at what he sees are lost.
TEST(HeldTypingRun, TheShippedMomentIsTheOneAPersonNeedsToSeeTheWindow)
{
    EXPECT_GE(HeldTypingRun::kMomentToSee, 300ms);
    EXPECT_LE(HeldTypingRun::kMomentToSee, 400ms);
}

// Keys by the display's time: before the window brought back is shown,
// every key belongs to the run; once shown, every key stamped within the
// moment to see it, however fast or slow the typing; the first after the
// moment ends the run, and the keys after it reach the window too.
TEST(HeldTypingRun, KeysTypedBeforeTheWindowCouldBeSeenBelongToTheRunAndNoneAfter)
{
    const std::uint32_t moment = std::uint32_t(HeldTypingRun::kMomentToSee.count());
    struct Case
    {
        const char *name;
        std::vector<std::uint32_t> beforeShown;
        std::uint32_t shown;
        std::vector<std::uint32_t> keys;
        std::vector<bool> taken;
    };
    const Case cases[] = {
        { "a word typed on, quickly",
          { 5000, 5080, 5160 },
          5200,
          { 5240, 5320, 5200 + moment - 1, 5200 + moment, 5600 },
          { true, true, true, false, false } },
        { "typed on without a pause for seconds", {}, 5000, { 5100, 5200, 5300, 5400, 5500, 6000 },
          { true, true, true, false, false, false } },
        { "a key read late, stamped before the window was shown", { 4000 }, 5000, { 4990, 5000 + moment },
          { true, false } },
        { "the first key typed long after", {}, 5000, { 9000, 5010 }, { false, false } },
        { "across the wrap of the display's clock", {}, 0xFFFFFF00u, { 0xFFFFFF80u, 0x20u, 0xFFFFFF00u + moment },
          { true, true, false } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HeldTypingRun run;
        run.start();
        EXPECT_TRUE(run.waitsToBeShown());
        for (const std::uint32_t key : c.beforeShown)
            EXPECT_TRUE(run.takes(key)) << "a key before the window was shown, at " << key;
        run.shownAt(c.shown);
        EXPECT_FALSE(run.waitsToBeShown());
        for (size_t i = 0; i < c.keys.size(); ++i) {
            EXPECT_EQ(run.takes(c.keys[i]), c.taken[i]) << "key " << i << " at " << c.keys[i];
        }
    }
}

TEST(HeldTypingRun, TheFirstShowingCountsAndANewKeyOnAHeldWindowWaitsAgain)
{
    HeldTypingRun run;
    run.start();
    run.shownAt(1000);
    run.shownAt(3000);
    EXPECT_EQ(run.shownTime(), 1000u);
    EXPECT_FALSE(run.takes(1000 + 400));

    run.start();
    EXPECT_EQ(run.shownTime(), std::nullopt);
    EXPECT_TRUE(run.takes(9000)) << "the window that holds the program is not shown again yet";
    run.shownAt(9100);
    EXPECT_TRUE(run.takes(9200));
}

TEST(HeldTypingRun, AClickOrEndingEveryRunEndsIt)
{
    HeldTypingRun clicked;
    EXPECT_FALSE(clicked.takes(10)) << "no run before a key on a held window";
    EXPECT_FALSE(clicked.waitsToBeShown());
    clicked.start();
    clicked.end();
    EXPECT_FALSE(clicked.takes(20));
    EXPECT_FALSE(clicked.waitsToBeShown());
    clicked.start();
    EXPECT_TRUE(clicked.takes(40)) << "a new key on a held window starts a new run";

    HeldTypingRun ended;
    ended.start();
    ended.shownAt(10);
    HeldTypingRun::endRuns();
    EXPECT_FALSE(ended.takes(20));
    EXPECT_EQ(ended.shownTime(), std::nullopt);
    ended.start();
    EXPECT_TRUE(ended.takes(40)) << "a run begun after the end of every run";
}

}  // namespace
