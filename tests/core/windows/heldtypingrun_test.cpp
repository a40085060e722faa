#include "core/windows/held/heldtypingrun.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <vector>

namespace {

using tiz::core::HeldTypingRun;
using namespace std::chrono_literals;

class HeldTypingRunTest : public ::testing::Test
{
protected:
    void SetUp() override { HeldTypingRun::setPause(1000ms); }
    void TearDown() override { HeldTypingRun::setPause(m_pause); }

private:
    const std::chrono::milliseconds m_pause = HeldTypingRun::pause();
};

// The keys after the first, by the display's time: each within the pause
// of the one before belongs to the run; the first after a longer gap ends
// it, and so do the keys after that.
TEST_F(HeldTypingRunTest, KeysWithinThePauseOfTheLastBelongToTheRun)
{
    struct Case
    {
        const char *name;
        std::uint32_t start;
        std::vector<std::uint32_t> keys;
        std::vector<bool> taken;
    };
    const Case cases[] = {
        { "a word typed quickly", 5000, { 5120, 5240, 5360 }, { true, true, true } },
        { "slowly, but never a pause", 5000, { 6000, 7000, 8000 }, { true, true, true } },
        { "a pause, then on", 5000, { 5100, 6101, 6150 }, { true, false, false } },
        { "a pause at once", 5000, { 6001, 6050 }, { false, false } },
        { "across the wrap of the display's clock", 0xFFFFFF00u, { 0xFFFFFF80u, 0x20u, 0x500u }, { true, true, false } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HeldTypingRun run;
        run.start(c.start);
        for (size_t i = 0; i < c.keys.size(); ++i) {
            EXPECT_EQ(run.takes(c.keys[i]), c.taken[i]) << "key " << i;
        }
    }
}

TEST_F(HeldTypingRunTest, AClickOrEndingEveryRunEndsIt)
{
    HeldTypingRun clicked;
    EXPECT_FALSE(clicked.takes(10)) << "no run before a key on a held window";
    clicked.start(10);
    clicked.end();
    EXPECT_FALSE(clicked.takes(20));
    clicked.start(30);
    EXPECT_TRUE(clicked.takes(40)) << "a new key on a held window starts a new run";

    HeldTypingRun ended;
    ended.start(10);
    HeldTypingRun::endRuns();
    EXPECT_FALSE(ended.takes(20));
    ended.start(30);
    EXPECT_TRUE(ended.takes(40)) << "a run begun after the end of every run";
}

TEST_F(HeldTypingRunTest, ALongerPauseHoldsSlowerKeysTogether)
{
    HeldTypingRun run;
    HeldTypingRun::setPause(60s);
    run.start(0);
    EXPECT_TRUE(run.takes(59000));
    EXPECT_FALSE(run.takes(119001));
}

}  // namespace
