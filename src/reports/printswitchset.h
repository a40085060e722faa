#pragma once

#include <QString>

namespace tiz::core {
class DocumentPrintSection;
}

namespace tiz::reports {

// The print switch that hides one column or block of a page, found by the
// column's word ("CODE", "INV#", "SHIP" ...; any letter case, blanks around
// ignored). A word the table does not know reads "Check1".
class PrintSwitchSet
{
public:
    static QString keyForWord(const QString &word);
    // True when the word's switch holds the number 1 in the section.
    static bool isSet(const core::DocumentPrintSection &section, const QString &word);
};

}  // namespace tiz::reports
