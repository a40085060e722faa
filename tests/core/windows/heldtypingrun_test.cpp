#include "core/windows/held/heldtypingrun.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using tiz::core::HeldTypingRun;
using tiz::core::KeyStroke;
using namespace std::chrono_literals;

// The pause a person makes to look at the window brought back: shorter than
// a word's keys at a clerk's pace (200 ms a key, a hand's unevenness on
// top), and the rest of the word reaches the window; longer than the moment
// a user takes to look up and type on (0.7 s after his stray key), and the
// keys he types at what he sees are lost.
TEST(HeldTypingRun, TheShippedPauseIsLongerThanAWordsKeysAndShorterThanALook)
{
    EXPECT_GE(HeldTypingRun::kPauseToLook, 350ms);
    EXPECT_LE(HeldTypingRun::kPauseToLook, 600ms);
}

const std::uint32_t kPause = std::uint32_t(HeldTypingRun::kPauseToLook.count());

// A step of the user's typing and the program's showing, by the display's
// time: a key on the held window, the window brought back shown, or a key on
// the window in front, with whether the run takes (drops) it.
struct Step
{
    enum Kind { OnHeld, Shown, InFront } kind;
    std::uint8_t code;
    bool press;
    std::uint32_t time;
    bool taken;
};

Step held(std::uint8_t code, bool press, std::uint32_t time)
{
    return { Step::OnHeld, code, press, time, true };
}
Step shown(std::uint32_t time)
{
    return { Step::Shown, 0, false, time, false };
}
Step dropped(std::uint8_t code, bool press, std::uint32_t time)
{
    return { Step::InFront, code, press, time, true };
}
Step arrives(std::uint8_t code, bool press, std::uint32_t time)
{
    return { Step::InFront, code, press, time, false };
}

// A key typed in front: its press and release, `held` milliseconds apart.
void type(std::vector<Step> &steps, std::uint8_t code, std::uint32_t at, bool taken, std::uint32_t heldFor = 60)
{
    steps.push_back(taken ? dropped(code, true, at) : arrives(code, true, at));
    steps.push_back(taken ? dropped(code, false, at + heldFor) : arrives(code, false, at + heldFor));
}

struct Case
{
    std::string name;
    std::vector<Step> steps;
};

void play(HeldTypingRun &run, const Case &c)
{
    SCOPED_TRACE(c.name);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step &step = c.steps[i];
        const KeyStroke key { step.code, step.press, step.time };
        switch (step.kind) {
        case Step::OnHeld:
            run.typedOnHeld(key);
            break;
        case Step::Shown:
            run.shownAt(step.time);
            break;
        case Step::InFront:
            EXPECT_EQ(run.takes(key), step.taken) << "step " << i << ": key " << int(step.code)
                                                  << (step.press ? " pressed" : " released") << " at " << step.time;
            break;
        }
    }
}

// A word of `letters` keys typed on at `pace` ms a key from `from`, each
// dropped or not.
void word(std::vector<Step> &steps, std::uint32_t from, int letters, std::uint32_t pace, bool taken)
{
    for (int i = 0; i < letters; ++i)
        type(steps, std::uint8_t(30 + i), from + std::uint32_t(i) * pace, taken, std::min<std::uint32_t>(60, pace / 2));
}

std::vector<Case> typingCases()
{
    std::vector<Case> cases;
    // The word's first key on the held window; the window brought back is
    // shown at 50 ms.
    for (const std::uint32_t pace : { 80u, 120u, 200u }) {
        Case c { "a word typed on at " + std::to_string(pace) + " ms a key, for seconds", {} };
        c.steps = { held(40, true, 0), shown(50), held(40, false, 60) };
        word(c.steps, pace, 20, pace, true);
        // The last key's release, then his pause.
        const std::uint32_t lastRelease = 20 * pace + std::min<std::uint32_t>(60, pace / 2);
        type(c.steps, 50, lastRelease + kPause - 1, true);
        type(c.steps, 51, lastRelease + kPause - 1 + 60 + kPause, false);
        type(c.steps, 52, lastRelease + kPause - 1 + 60 + kPause + 100, false);
        cases.push_back(c);
    }
    {
        Case c { "a question brought back late takes no key in the moment it appears", {} };
        c.steps = { held(40, true, 0), held(40, false, 60), shown(1500) };
        type(c.steps, 41, 1500 + 100, true);  // "y", as the question appears
        type(c.steps, 42, 1500 + 100 + 60 + kPause, false);
        cases.push_back(c);
    }
    {
        Case c { "the first key typed long after the window was shown", {} };
        c.steps = { held(40, true, 0), held(40, false, 60), shown(70) };
        type(c.steps, 41, 70 + kPause, false);
        type(c.steps, 42, 70 + kPause + 80, false);
        cases.push_back(c);
    }
    {
        // As X sends an auto-repeat: a release and a press of one time.
        Case c { "a key held down on the held window, its repeats as releases and presses", {} };
        c.steps = { held(41, true, 0), shown(50) };
        for (std::uint32_t t = 660; t <= 1500; t += 40) {
            c.steps.push_back(dropped(41, false, t));
            c.steps.push_back(dropped(41, true, t));
        }
        c.steps.push_back(dropped(41, false, 1520));
        type(c.steps, 42, 1520 + kPause, false);
        cases.push_back(c);
    }
    {
        Case c { "a key held down, its repeats as presses alone", {} };
        c.steps = { held(41, true, 0), shown(50) };
        for (std::uint32_t t = 660; t <= 2000; t += 40)
            c.steps.push_back(dropped(41, true, t));
        c.steps.push_back(dropped(41, false, 2010));
        type(c.steps, 42, 2010 + kPause - 1, true);
        type(c.steps, 43, 2010 + kPause - 1 + 60 + kPause, false);
        cases.push_back(c);
    }
    {
        Case c { "a key held down without repeats, long past the pause", {} };
        c.steps = { held(41, true, 0), shown(50) };
        type(c.steps, 42, 3000, true);  // typed while it is still down
        c.steps.push_back(dropped(41, false, 4000));
        type(c.steps, 43, 4000 + kPause, false);
        cases.push_back(c);
    }
    {
        Case c { "a scanner's burst 0.3 s after a stray key, and another after a pause", {} };
        c.steps = { held(40, true, 0), held(40, false, 50), shown(90) };
        for (std::uint32_t i = 0; i < 20; ++i)
            type(c.steps, std::uint8_t(10 + i % 10), 300 + i * 8, true, 3);
        const std::uint32_t burstEnd = 300 + 19 * 8 + 3;
        for (std::uint32_t i = 0; i < 20; ++i)
            type(c.steps, std::uint8_t(10 + i % 10), burstEnd + kPause + i * 8, false, 3);
        cases.push_back(c);
    }
    {
        Case c { "a release of a key pressed before the run is none of it", {} };
        c.steps = { held(40, true, 0), shown(50), arrives(77, false, 60), held(40, false, 70) };
        type(c.steps, 41, 70 + kPause, false);
        cases.push_back(c);
    }
    {
        Case c { "keys read late, stamped before the window was shown", {} };
        c.steps = { held(40, true, 4000), held(40, false, 4050), shown(5000) };
        type(c.steps, 41, 4500, true);
        type(c.steps, 42, 5000 + kPause, false);
        cases.push_back(c);
    }
    {
        Case c { "across the wrap of the display's clock", {} };
        c.steps = { held(40, true, 0xFFFFFF00u), shown(0xFFFFFF20u), held(40, false, 0xFFFFFF40u) };
        type(c.steps, 41, 0xFFFFFFC0u, true);
        type(c.steps, 42, 0x40u, true);
        type(c.steps, 43, 0x40u + 60 + kPause, false);
        cases.push_back(c);
    }
    return cases;
}

TEST(HeldTypingRun, KeysTypedWithoutAPauseBelongToTheRunAndTheFirstAfterThePauseEndsIt)
{
    for (const Case &c : typingCases()) {
        HeldTypingRun run;
        play(run, c);
        EXPECT_FALSE(run.running()) << c.name << ": the run goes on after the pause";
    }
}

TEST(HeldTypingRun, ANewKeyOnAHeldWindowWaitsForTheWindowToBeShownAgain)
{
    HeldTypingRun run;
    run.typedOnHeld({ 40, true, 1000 });
    run.typedOnHeld({ 40, false, 1050 });
    run.shownAt(1100);
    run.shownAt(3000);
    EXPECT_EQ(run.shownTime(), 1100u) << "the first showing counts";
    EXPECT_EQ(run.pauseCountsFrom(), 1100u);

    run.typedOnHeld({ 41, true, 9000 });
    EXPECT_TRUE(run.waitsToBeShown());
    EXPECT_EQ(run.shownTime(), std::nullopt);
    EXPECT_TRUE(run.takes({ 41, false, 9050 }));
    EXPECT_TRUE(run.takes({ 42, true, 9000 + 5 * kPause })) << "the window that holds the program is not shown again";
    EXPECT_TRUE(run.takes({ 42, false, 9000 + 5 * kPause + 50 }));
    run.shownAt(9000 + 5 * kPause + 100);
    EXPECT_TRUE(run.takes({ 43, true, 9000 + 5 * kPause + 200 }));
    EXPECT_TRUE(run.takes({ 43, false, 9000 + 5 * kPause + 250 }));
    EXPECT_EQ(run.pauseCountsFrom(), 9000 + 5 * kPause + 250);
    EXPECT_FALSE(run.takes({ 44, true, 9000 + 6 * kPause + 250 }));
}

TEST(HeldTypingRun, AKeyWhoseReleaseWentElsewhereIsForgottenOnceTheDisplaySaysItIsUp)
{
    HeldTypingRun run;
    run.typedOnHeld({ 40, true, 0 });
    run.shownAt(50);
    EXPECT_EQ(run.pauseCountsFrom(), std::nullopt) << "a key of the run is down";
    EXPECT_TRUE(run.takes({ 41, true, 5000 }));
    EXPECT_TRUE(run.takes({ 41, false, 5060 }));
    std::bitset<256> down;
    down.set(77);
    run.keepDownOnly(down);
    EXPECT_TRUE(run.keysDown().none());
    EXPECT_EQ(run.pauseCountsFrom(), 5060u);
    EXPECT_FALSE(run.takes({ 42, true, 5060 + kPause }));
}

TEST(HeldTypingRun, AClickOrEndingEveryRunEndsIt)
{
    HeldTypingRun clicked;
    EXPECT_FALSE(clicked.takes({ 41, true, 10 })) << "no run before a key on a held window";
    EXPECT_FALSE(clicked.waitsToBeShown());
    clicked.typedOnHeld({ 40, true, 15 });
    clicked.end();
    EXPECT_FALSE(clicked.takes({ 41, true, 20 }));
    EXPECT_FALSE(clicked.takes({ 40, false, 25 })) << "the release of a key of a run ended";
    EXPECT_FALSE(clicked.waitsToBeShown());
    clicked.typedOnHeld({ 40, true, 30 });
    EXPECT_TRUE(clicked.takes({ 41, true, 40 })) << "a new key on a held window starts a new run";

    HeldTypingRun ended;
    ended.typedOnHeld({ 40, true, 0 });
    ended.shownAt(10);
    HeldTypingRun::endRuns();
    EXPECT_FALSE(ended.running());
    EXPECT_FALSE(ended.takes({ 41, true, 20 }));
    EXPECT_EQ(ended.shownTime(), std::nullopt);
    ended.typedOnHeld({ 40, true, 30 });
    EXPECT_TRUE(ended.takes({ 41, true, 40 })) << "a run begun after the end of every run";
}

}  // namespace
