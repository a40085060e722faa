#pragma once

#include <optional>

#include <QString>

namespace tiz::layouts {

class FixedLayoutKit;
class LayoutRow;
struct FixedDocument;
struct LayoutFont;

// The item table of a document: the head of six column captions in a ruled
// box, one row per detail line with wrapped descriptions, and on each
// further page the head again with the page-number line.
class DocumentItemsLayout
{
public:
    DocumentItemsLayout(FixedLayoutKit &kit, const FixedDocument &document);

    // The head under the document header (captions at 3900, rules at 3800
    // and 4200).
    void firstPageHead();
    // The rows from LayoutTop on; LayoutTop ends below the last row.
    void PrintDocItems();
    // The head of a further page (captions at 300, rules at 250 and 650)
    // with its page-number line; LayoutTop becomes 650.
    void PrintDocPageHead();

    // The text a row prints in the description column.
    QString descriptionOf(const LayoutRow &row, bool serial) const;

    // What the head prints for caption n while the section holds none;
    // nothing when it prints no caption n.
    static std::optional<QString> defaultCaption(int n);

private:
    bool columnHidden(int bySwitch) const;
    void placeCaptions(double y);
    void placeHeadRules(double top, double bottom);
    void placeDividers(double top, double bottom, double width);
    void placeRow(const LayoutRow &row, bool serial, const LayoutFont &font);
    void breakPageIfDue();

    FixedLayoutKit &m_kit;
    const FixedDocument &m_document;
    // The settings of the rows, read once per table.
    struct RowSettings
    {
        bool noCodes = false, noTax = false, noExtension = false, noDividers = false, noRowRules = false,
             useComments = false;
    };
    RowSettings m_switches;
    double m_rowHeight = 0;
    double m_y0 = 0;
    int m_r = 0;
};

}  // namespace tiz::layouts
