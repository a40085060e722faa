#pragma once

#include <QString>

namespace tiz::templates {

// The built-in print and screen texts of every template kind.
class BuiltInTemplates
{
public:
    // The print text of a kind ("Invoice" ... "Product", "Customer",
    // "Vendor"); the empty text for any other kind. Texts with a picture
    // name the application folder as it is now.
    static QString printText(const QString &kind);
    // The screen text of a document kind; the empty text for labels and any
    // other kind.
    static QString screenText(const QString &kind);
    // Hands the texts to the template combo, which inserts them.
    static void install();
};

}  // namespace tiz::templates
