/*
 * Checks the two pure helpers for the date boxes: where the date picker is placed against the
 * editor's frame, and which key codes open it instead of typing.
 */
#include "documents/frame/dateboxes.h"

#include <gtest/gtest.h>

using tiz::documents::datePickerPosition;
using tiz::documents::keyOpensDatePicker;

// The editor spans (100,100)-(899,699); the picker is 200 x 150.
TEST(DatePickerPosition, UnderTheBoxUnlessItWouldLeaveTheEditor)
{
    // Each row gives the date box and where the picker's top-left must land. The picker goes under
    // the box and is pushed back inside the editor when it would cross an edge. For "would pass
    // the bottom", the box bottom is 620, and 620 + 150 = 770 passes 700, so the picker goes above
    // the box at 600 - 150 = 450. For the right edge, 750 + 200 = 950 passes 900, so x becomes 900
    // - 200 = 700.
    struct Case
    {
        const char *name;
        QRect box;
        QPoint expected;
    };
    const QRect editor(100, 100, 800, 600);
    const QSize picker(200, 150);
    const Case cases[] = {
        { "fits under the box", QRect(150, 200, 100, 20), QPoint(150, 220) },
        { "would pass the right edge", QRect(750, 200, 100, 20), QPoint(700, 220) },
        { "just fits at the right edge", QRect(700, 200, 100, 20), QPoint(700, 220) },
        { "would pass the bottom", QRect(150, 600, 100, 20), QPoint(150, 450) },
        { "passes both", QRect(800, 650, 80, 20), QPoint(700, 500) },
    };
    for (const Case &c : cases)
        EXPECT_EQ(datePickerPosition(editor, c.box, picker), c.expected) << c.name;
}

TEST(DatePickerKeys, PrintableAndPastTheArrowsOpenTheOthersDoNot)
{
    // Letters, digits, punctuation, Delete, Insert and F2 must open the picker.
    const int opening[] = { Qt::Key_A, Qt::Key_Z, Qt::Key_0, Qt::Key_9, Qt::Key_Slash, Qt::Key_Minus,
                            Qt::Key_Period, Qt::Key_ParenLeft, Qt::Key_Delete, Qt::Key_Insert, Qt::Key_F2 };
    // Space, movement, Backspace, Tab, Return, Escape and bare modifiers must not. Failures print
    // the key code in hex.
    const int typing[] = { Qt::Key_Space, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                           Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_Backspace, Qt::Key_Tab,
                           Qt::Key_Return, Qt::Key_Escape, Qt::Key_Shift, Qt::Key_Control };
    for (int key : opening)
        EXPECT_TRUE(keyOpensDatePicker(key)) << std::hex << key;
    for (int key : typing)
        EXPECT_FALSE(keyOpensDatePicker(key)) << std::hex << key;
}
