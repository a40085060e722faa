// Keys in a label's box: what each does to the text and the caret, and
// which keys the box leaves to the window's shortcuts.
#include "templates/designer/editing/labeltyping.h"

#include <gtest/gtest.h>

using namespace tiz::templates;

namespace {

// These are the shift-state values this file passes to LabelTyping alongside each key code and its
// typed text.
constexpr int kCtrl = 2;
constexpr int kShift = 1;

// Each case first checks that takes claims the key, then checks apply's changed result and the
// text and caret after it. Line breaks are stored as "\r\n", and Backspace, Delete, Left and Right
// treat the pair as one step: a caret at 3 after "A\r\n" goes to 1. A caret of 9 in a
// two-character text is pulled back to 2 before inserting, which leaves it at 3.
TEST(LabelTyping, KeysEditTheTextAtTheCaret)
{
    struct Case
    {
        const char *what;
        const char *text;
        int caret;
        int key;
        int shift;
        const char *typed;
        const char *after;
        int caretAfter;
        bool changed;
    };
    const Case cases[] = {
        {"a letter goes in at the caret", "Tota", 2, 'X', kShift, "X", "ToXta", 3, true},
        {"a space", "AB", 1, 32, 0, " ", "A B", 2, true},
        {"Backspace takes the character before", "Total", 5, 8, 0, "\b", "Tota", 4, true},
        {"Backspace at the start", "Total", 0, 8, 0, "\b", "Total", 0, false},
        {"Backspace takes a line break whole", "A\r\nB", 3, 8, 0, "\b", "AB", 1, true},
        {"Delete takes the character after", "Total", 0, 46, 0, "", "otal", 0, true},
        {"Delete at the end", "Total", 5, 46, 0, "", "Total", 5, false},
        {"Delete takes a line break whole", "A\r\nB", 1, 46, 0, "", "AB", 1, true},
        {"Return starts a new line", "AB", 1, 13, 0, "\r", "A\r\nB", 3, true},
        {"Left steps over a line break", "A\r\nB", 3, 37, 0, "", "A\r\nB", 1, false},
        {"Right steps over a line break", "A\r\nB", 1, 39, 0, "", "A\r\nB", 3, false},
        {"Home", "Total", 3, 36, 0, "", "Total", 0, false},
        {"End", "Total", 1, 35, 0, "", "Total", 5, false},
        {"a caret past the end is kept inside", "AB", 9, 'C', kShift, "C", "ABC", 3, true},
    };
    for (const Case &c : cases) {
        QString text = QString::fromLatin1(c.text);
        int caret = c.caret;
        // Every key in this table must be claimed, including Home and End, which move the caret
        // but report no change.
        EXPECT_TRUE(LabelTyping::takes(c.key, c.shift, QString::fromLatin1(c.typed))) << c.what;
        EXPECT_EQ(LabelTyping::apply(text, caret, c.key, c.shift, QString::fromLatin1(c.typed)), c.changed) << c.what;
        EXPECT_EQ(text, QString::fromLatin1(c.after)) << c.what;
        EXPECT_EQ(caret, c.caretAfter) << c.what;
    }
}

// These keys are refused by takes, and apply leaves both the text and the caret as they were, so
// they reach the window's shortcuts and focus handling.
TEST(LabelTyping, ShortcutsAndMovesBetweenControlsAreLeftToTheWindow)
{
    struct Case
    {
        int key;
        int shift;
        const char *typed;
    };
    // Ctrl+X, Ctrl+C, Ctrl+V, Tab, Escape, F1.
    const Case cases[] = {{'X', kCtrl, "\x18"}, {'C', kCtrl, "\x03"}, {'V', kCtrl, "\x16"},
                          {9, 0, "\t"},         {27, 0, "\x1b"},      {112, 0, ""}};
    for (const Case &c : cases) {
        QString text = QStringLiteral("Total");
        int caret = 2;
        EXPECT_FALSE(LabelTyping::takes(c.key, c.shift, QString::fromLatin1(c.typed))) << c.key;
        EXPECT_FALSE(LabelTyping::apply(text, caret, c.key, c.shift, QString::fromLatin1(c.typed))) << c.key;
        EXPECT_EQ(text, QStringLiteral("Total"));
        EXPECT_EQ(caret, 2);
    }
}

}  // namespace
