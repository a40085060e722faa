#pragma once

#include <QString>

namespace tiz::masterdata {

// What a double-click on a box's text does: text with a point is a link. A
// mail address becomes a mailto link; web addresses open as http or https;
// anything else (a file, a program, another scheme) is never handed on.
class FieldLink
{
public:
    enum class Outcome { NotALink, Opened, Refused };

    static Outcome open(const QString &text);
    // The message for a refused link.
    static QString refusedText();
};

}  // namespace tiz::masterdata
