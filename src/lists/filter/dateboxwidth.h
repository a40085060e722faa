#pragma once

class QLineEdit;
class QLocale;

namespace tiz::lists {

// A box that shows dates in the locale's short form is made wide enough for
// the widest date that form gives (two-digit days, the longest month, a
// four-digit year, the caret beside it), whatever the font: a date whose
// first digit lay beyond the box's left edge read as another day.
class DateBoxWidth
{
public:
    static void fit(QLineEdit &box, const QLocale &locale);
};

}  // namespace tiz::lists
