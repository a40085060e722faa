#pragma once

#include <QString>
#include <optional>

namespace tiz::layouts {

class FixedLayoutKit;
struct DocumentLayoutKind;
struct FixedDocument;

// The totals block that closes a document: the comments on the left and
// the money lines on the right (a receipt: comments and total only).
class DocumentTotalsLayout
{
public:
    static constexpr double BlockHeight = 1940;

    DocumentTotalsLayout(FixedLayoutKit &kit, const FixedDocument &document);

    // Starts a new page when the block does not fit below LayoutTop, then
    // places the captions and the two upper rules.
    void PrintTotalsCaptions();
    // The amounts, the rates, the wrapped comment and the closing rule.
    void PrintTotalsValues();

    // What the block prints for caption n of the kind while the section
    // holds none; nothing when it prints no caption n.
    static std::optional<QString> defaultCaption(const DocumentLayoutKind &kind, int n);

private:
    // Places the comment from y on; answers the closing rule's place.
    double placeComment(double y);

    FixedLayoutKit &m_kit;
    const FixedDocument &m_document;
};

}  // namespace tiz::layouts
