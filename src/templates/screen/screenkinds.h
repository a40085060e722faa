#pragma once

#include <QString>

namespace tiz::templates {

// What the check boxes of the screen-options dialog stand for per template
// kind: their captions, which ones the kind offers, and its display name.
class ScreenKinds
{
public:
    static constexpr int BoxCount = 44;
    static constexpr const char *DesignCaption = "Check1";

    static bool isLabelKind(const QString &kind);
    // "Invoice", "Sale Receipt" ...; the kind and " Label" for label kinds;
    // the design caption "Form Name" for any other kind.
    static QString displayName(const QString &kind);
    // The check box's caption; the design caption where the kind has none.
    static QString caption(const QString &kind, int index);
    // True when the kind does not offer the box (the screen options then
    // keep its record as the template had it).
    static bool hidden(const QString &kind, int index);
    // Document location (17) and line location (33) exclude each other.
    static bool hasLocationRule(const QString &kind);
    // The boxes a new template starts with when its kind has no template.
    static bool checkedForNewTemplate(const QString &kind, int index);
};

// The same for the list-options dialog ("ProductList", "CustomerList",
// "VendorList").
class ListKinds
{
public:
    static constexpr int BoxCount = 26;

    static bool isKnown(const QString &kind);
    // "Product List options" ...; the empty text for another kind.
    static QString title(const QString &kind);
    static QString caption(const QString &kind, int index);
    static bool hidden(const QString &kind, int index);
};

}  // namespace tiz::templates
