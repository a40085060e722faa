#pragma once

#include <QString>
#include <optional>

namespace tiz::layouts {

class FixedLayoutKit;
struct DocumentLayoutKind;
struct FixedDocument;

// The first block of a document: company, logo, title and number, dates,
// the party and ship-to blocks, terms, reference and salesperson.
class DocumentHeaderLayout
{
public:
    DocumentHeaderLayout(FixedLayoutKit &kit, const FixedDocument &document);

    // Logo (unless Check7), title, captions, the item table's first head
    // and the header rules; the table starts at 4200.
    void PrintDocHeaderCaptions();
    // The data; sets the document number and, when there is one, lays out
    // the item rows.
    void PrintDocHeaderData();

    // What the header prints for caption n of the kind while the section
    // holds none; nothing when the header prints no caption n.
    static std::optional<QString> defaultCaption(const DocumentLayoutKind &kind, int n);

private:
    void placeCaptions();
    void placeDocumentData();
    void placeParty();
    void placeCompany();

    FixedLayoutKit &m_kit;
    const FixedDocument &m_document;
};

}  // namespace tiz::layouts
