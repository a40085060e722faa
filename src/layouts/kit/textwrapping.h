#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tiz::layouts {

// Long texts of the fixed layouts cut into lines. Control characters (codes
// below 20: tabs, line feeds, carriage returns) mark line breaks as "|"; a
// pair "||" ends a line, both characters becoming blanks.
class TextWrapping
{
public:
    using WidthOf = std::function<double(const QString &)>;

    // Every character below code 20 replaced by "|".
    static QString markBreaks(const QString &text);

    // An item description in a column `width` twips wide: a text that fits
    // and holds no mark is one line; otherwise each line takes about as many
    // characters as fit (92 % of the width) and ends at "||", else after the
    // last blank not followed by "#" or semicolon (on later lines also
    // comma), else after the budget.
    static QStringList description(const QString &text, double width, const WidthOf &widthOf);

    // A comment of the totals block, `budget` characters a line, ending at
    // "||", else after the last blank, comma or semicolon, else after
    // budget - 1 characters. The text must already carry its marks.
    static QStringList comment(const QString &marked, int budget);
};

}  // namespace tiz::layouts
