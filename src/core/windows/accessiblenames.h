#pragma once

#include <QString>

class QWidget;

namespace tiz::core {

// Gives every control of a window that takes the focus and has no
// accessible name its caption: the text of the label that is its buddy or
// stands before it in its layout, a button's own text, or the title of the
// group it is in. A screen reader then announces every stop of the Tab walk.
class AccessibleNames
{
public:
    static void complete(QWidget &window);
    // The names complete() gave are given again from the captions the
    // window shows now, and every label's buddy takes its label's caption:
    // called after a window changed its captions.
    static void follow(QWidget &window);

    // The caption `control` would be announced with; empty when none.
    static QString captionOf(const QWidget &control);

    // True for the controls the Tab key stops at on their own (not the
    // inner box of a combo or a spin box, which speaks for it).
    static bool isStop(const QWidget &control);
};

}  // namespace tiz::core
