#pragma once

#include <QString>

namespace tiz::templates {

// What a key does in a label's box, an editable multi-line text box with a
// caret: typed characters go in at the caret, Backspace and Delete take out
// the character before or after it (a line break as one), Return starts a
// new line, and the arrows, Home and End move the caret. Keys are
// virtual-key codes and shift states bit sets, as the controls pass them on.
class LabelTyping
{
public:
    // Whether the box takes the key itself; a key it does not take (Ctrl+C,
    // Ctrl+X, Ctrl+V among them) is left to the window's shortcuts.
    static bool takes(int keyCode, int shift, const QString &typed);
    // Applies the key to `text` at `caret` (kept inside the text); true when
    // the text changed.
    static bool apply(QString &text, int &caret, int keyCode, int shift, const QString &typed);
    // Text from elsewhere (the clipboard) with every line break, whether CR
    // LF, LF or CR alone, made the box's own CR LF, which its template keeps.
    static QString withLineBreaks(const QString &pasted);
};

}  // namespace tiz::templates
