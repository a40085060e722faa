/*
 * Key handling for a label's text box, working on a QString and a caret index with no widget
 * involved. takes decides whether a key belongs to the box. apply changes the text and caret for
 * that key, using the step helpers so that a CR LF pair counts as one character. withLineBreaks
 * brings outside text to the same CR LF form.
 */
#include "templates/designer/editing/labeltyping.h"

#include <algorithm>

namespace tiz::templates {

namespace labeltyping_detail {

constexpr int kBackspace = 8;
constexpr int kReturn = 13;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kDelete = 46;
// Bits of the shift state; a key with either bit set is refused.
constexpr int kCtrl = 2;
constexpr int kAlt = 4;
const QString kLineBreak = QStringLiteral("\r\n");

bool isCaretKey(int keyCode)
{
    return keyCode == kEnd || keyCode == kHome || keyCode == kLeft || keyCode == kRight;
}

// Characters that the key types: printable ones, without Ctrl or Alt.
bool typesText(int shift, const QString &typed)
{
    if ((shift & (kCtrl | kAlt)) != 0 || typed.isEmpty())
        return false;
    return std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint(); });
}

// How many characters the step from `caret` over its neighbour takes: a
// line break is one step.
int stepBack(const QString &text, int caret)
{
    // In "ab\r\nc" with the caret at 4, the two characters before it are CR LF, so the step is 2;
    // at caret 1 the step is 1. Below caret 2 only a one-character step is possible.
    return caret >= 2 && QStringView(text).mid(caret - 2, 2) == kLineBreak ? 2 : 1;
}
int stepForward(const QString &text, int caret)
{
    // At the end of the text mid returns fewer than two characters, so the step is 1; apply
    // refuses Delete there before this runs.
    return QStringView(text).mid(caret, 2) == kLineBreak ? 2 : 1;
}

}  // namespace labeltyping_detail

bool LabelTyping::takes(int keyCode, int shift, const QString &typed)
{
    using namespace labeltyping_detail;
    // This is checked first, so Ctrl+Backspace and Alt+Left are refused too.
    if ((shift & (kCtrl | kAlt)) != 0)
        return false;
    return keyCode == kBackspace || keyCode == kDelete || keyCode == kReturn || isCaretKey(keyCode)
           || typesText(shift, typed);
}

bool LabelTyping::apply(QString &text, int &caret, int keyCode, int shift, const QString &typed)
{
    using namespace labeltyping_detail;
    // An out-of-range caret is pulled back first: caret 9 in "abc" becomes 3, and -2 becomes 0.
    caret = std::clamp(caret, 0, int(text.size()));
    if (!takes(keyCode, shift, typed))
        return false;
    switch (keyCode) {
    case kBackspace:
        if (caret == 0)
            return false;
        // The caret moves to the start of the previous character, and stepForward from there
        // measures that same character: "ab\r\nc" with the caret at 4 gives caret 2 and removes
        // both CR and LF, leaving "abc".
        caret -= stepBack(text, caret);
        text.remove(caret, stepForward(text, caret));
        return true;
    case kDelete:
        if (caret == text.size())
            return false;
        text.remove(caret, stepForward(text, caret));
        return true;
    case kReturn:
        text.insert(caret, kLineBreak);
        caret += int(kLineBreak.size());
        return true;
    case kLeft:
        // Caret-only keys return false because the text is unchanged.
        caret = std::max(0, caret - stepBack(text, caret));
        return false;
    case kRight:
        caret = std::min(int(text.size()), caret + stepForward(text, caret));
        return false;
    case kHome:
        caret = 0;
        return false;
    case kEnd:
        caret = int(text.size());
        return false;
    default:
        // Any other key that takes accepted is printable text passed by typesText.
        text.insert(caret, typed);
        caret += int(typed.size());
        return true;
    }
}

QString LabelTyping::withLineBreaks(const QString &pasted)
{
    using namespace labeltyping_detail;
    QString text;
    text.reserve(pasted.size() + 8);
    for (qsizetype i = 0; i < pasted.size(); ++i) {
        const QChar c = pasted[i];
        // "a\nb\r\nc\rd" becomes "a\r\nb\r\nc\r\nd". An LF followed by a CR gives two breaks,
        // because only CR followed by LF is merged.
        if (c == u'\r' || c == u'\n') {
            text += kLineBreak;
            if (c == u'\r' && i + 1 < pasted.size() && pasted[i + 1] == u'\n')
                ++i;
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace tiz::templates
