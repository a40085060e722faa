#pragma once

#include <QString>

namespace tiz::core {

// One font group of a document print section: face, point size as stored
// (decimal text, may carry a fraction) and the four style flags.
struct PrintFont
{
    QString name;
    QString sizeText;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;

    // The stored size as a number; 0 when the text is not a number.
    double points() const;
};

}  // namespace tiz::core
