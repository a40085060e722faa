/*
 * Lays out a document's header on a fixed page in two passes. PrintDocHeaderCaptions draws the
 * logo, title, captions, the item table's first head and the header rules. PrintDocHeaderData then
 * fills in the number, the document row's fields, the party and the company, and finally the item
 * rows. Both passes filter static caption and field tables by a bit mask of the document kind, so
 * one table serves all four kinds. The data pass relies on LayoutTop, which the caption pass
 * leaves at 4200, since the item rows start there.
 */
#include "layouts/documents/documentheaderlayout.h"

#include "core/values/fieldvalues.h"
#include "layouts/documents/documentitemslayout.h"
#include "layouts/documents/documentlayoutkind.h"
#include "layouts/documents/fixeddocument.h"
#include "layouts/kit/fixedlayoutkit.h"

namespace tiz::layouts {

namespace documentheader_detail {

// Bits of the four kinds; Sales is Order|Invoice and Purchase is POrder|Receiver, so one table
// entry names every kind it applies to in a single int.
enum KindMask { Order = 1, Invoice = 2, POrder = 4, Receiver = 8, Sales = 3, Purchase = 12, All = 15 };

int maskOf(const DocumentLayoutKind &kind)
{
    const QLatin1String name(kind.kind);
    if (name == QLatin1String("Order"))
        return Order;
    if (name == QLatin1String("Invoice"))
        return Invoice;
    // Any name other than Order, Invoice or a purchase order falls to Receiver.
    return kind.isPurchaseOrder() ? POrder : Receiver;
}

struct HeaderCaption
{
    int kinds;
    int label;  // -1: a fixed text
    const char *text;
    double x, y;
    int alignment;
};

// Entries share a position only where their kinds never overlap, as label 26 does at 8000,1185:
// Expected Date for POrder, Purchase Order # for Receiver.
const HeaderCaption kHeaderCaptions[] = {
    {All, 3, "Date:", 8000, 885, 1},
    {POrder, 26, "Expected Date:", 8000, 1185, 1},
    {Receiver, 26, "Purchase Order #:", 8000, 1185, 1},
    {Receiver, 25, "Date Received:", 8000, 1485, 1},
    {All, -1, "Phone:", 45, 1485, 0},
    {Sales, -1, "Bill to:", 45, 2115, 0},
    {Purchase, 0, "Vendor:", 45, 1845, 0},
    {Sales | POrder, 5, "Ship to:", 4335, 2115, 0},
    {Receiver, -1, "Vendor Invoice:", 4335, 2115, 0},
    {All, 4, "Payment Terms:", 45, 3180, 0},
    {All, -1, "Account Number:", 5490, 3180, 0},
    {All, 9, "Reference:", 45, 3465, 0},
    {All, 2, "Salesperson:", 5445, 3465, 0},
};

enum class Shown { Text, Date };

struct HeaderField
{
    int kinds;
    const char *column;
    Shown shown;
    double x, y;
    int alignment;
};

// The document row's own fields, after its number.
const HeaderField kDocumentFields[] = {
    {All, "Date", Shown::Date, 9500, 885, 1},
    {All, "Terms", Shown::Text, 1710, 3180, 0},
    {All, "Notes", Shown::Text, 1140, 3465, 0},
    {All, "Salesperson", Shown::Text, 7120, 3465, 0},
    {Sales | POrder, "ShipTo1", Shown::Text, 5505, 2130, 0},
    {Sales | POrder, "ShipTo2", Shown::Text, 5235, 2370, 0},
    {Sales | POrder, "ShipTo3", Shown::Text, 5235, 2610, 0},
    {Sales | POrder, "ShipTo4", Shown::Text, 5235, 2850, 0},
    {Receiver, "VendorInv", Shown::Text, 6105, 2130, 0},
    {Receiver, "DateReceived", Shown::Date, 9500, 1485, 1},
    {Receiver, "POrdNomer", Shown::Text, 9500, 1185, 1},
    // Printed also when the vendor has no row.
    {POrder, "DateRequired", Shown::Date, 9500, 1185, 1},
};

// Y of the party's four billing-address lines, the same rows the ship-to fields use.
const double kAddressRows[] = {2130, 2370, 2610, 2850};
const double kCompanyAddressRows[] = {375, 660, 945, 1245};

QString shownText(const Value &value, Shown shown)
{
    return shown == Shown::Date ? FixedLayoutKit::date(value) : FixedLayoutKit::plain(value);
}

}  // namespace documentheader_detail

DocumentHeaderLayout::DocumentHeaderLayout(FixedLayoutKit &kit, const FixedDocument &document)
    : m_kit(kit), m_document(document)
{
}

void DocumentHeaderLayout::PrintDocHeaderCaptions()
{
    print::FixedLayoutContext &context = m_kit.context();
    m_kit.placeLogo(3675);
    m_kit.text(m_kit.settings().font(1, true), 8000, 405, m_kit.title(), 1);
    placeCaptions();
    // A temporary items layout draws the table head; it reads the row switches from the settings
    // when it is built.
    DocumentItemsLayout(m_kit, m_document).firstPageHead();
    m_kit.rule(0, 1800, FixedLayoutKit::RuleRight, 1800, 2);
    m_kit.rule(0, 3135, FixedLayoutKit::RuleRight, 3135, 2);
    // The head's box ends at 3800 + 400, so the rows start right under it.
    context.LayoutTop = 4200;
}

void DocumentHeaderLayout::placeCaptions()
{
    using namespace documentheader_detail;
    const int mask = maskOf(*m_document.kind);
    const LayoutFont font = m_kit.settings().font(2, true);
    for (const HeaderCaption &caption : kHeaderCaptions) {
        if (!(caption.kinds & mask))
            continue;
        // A label of -1 prints the table text as it stands; any other asks the settings for label
        // n, handing over the table text as its default.
        const QString text = caption.label < 0 ? QLatin1String(caption.text)
                                               : m_kit.settings().label(caption.label, QLatin1String(caption.text));
        m_kit.text(font, caption.x, caption.y, text, caption.alignment, true);
    }
}

std::optional<QString> DocumentHeaderLayout::defaultCaption(const DocumentLayoutKind &kind, int n)
{
    using namespace documentheader_detail;
    const int mask = maskOf(kind);
    // The first matching entry wins: for a Receiver and n = 26 the mask is 8, Expected Date (kinds
    // 4) is skipped and Purchase Order # is returned.
    for (const HeaderCaption &caption : kHeaderCaptions)
        if ((caption.kinds & mask) && caption.label == n)
            return QString::fromLatin1(caption.text);
    return std::nullopt;
}

void DocumentHeaderLayout::PrintDocHeaderData()
{
    const QString number = FixedLayoutKit::plain(m_document.header.value(QLatin1String(m_document.kind->numberColumn)));
    m_kit.text(m_kit.settings().font(1), 9500, 405, number, 1);
    m_kit.context().DocumentNumber = number;
    placeDocumentData();
    placeParty();
    placeCompany();
    // An empty number skips the item rows altogether; the rest of the header still prints.
    if (!number.isEmpty())
        DocumentItemsLayout(m_kit, m_document).PrintDocItems();
}

void DocumentHeaderLayout::placeDocumentData()
{
    using namespace documentheader_detail;
    const int mask = maskOf(*m_document.kind);
    const LayoutFont font = m_kit.settings().font(2);
    for (const HeaderField &field : kDocumentFields)
        if (field.kinds & mask)
            m_kit.text(font, field.x, field.y,
                       shownText(m_document.header.value(QLatin1String(field.column)), field.shown),
                       field.alignment);
}

void DocumentHeaderLayout::placeParty()
{
    using namespace documentheader_detail;
    if (!m_document.party)
        return;
    const LayoutRow &party = *m_document.party;
    const LayoutFont font = m_kit.settings().font(2);
    // Vendor kinds read the party's VendorNomer, sales kinds CustomNomer; it prints beside the
    // Account Number caption at y 3180.
    const QString numberColumn = m_document.kind->vendorParty ? QStringLiteral("VendorNomer")
                                                              : QStringLiteral("CustomNomer");
    m_kit.text(font, 7605, 3180, FixedLayoutKit::plain(party.value(numberColumn)));
    // The name and four address lines print whenever a party row exists, also on kinds whose
    // captions at those places are skipped: there is no Vendor caption on sales kinds and no Bill
    // to caption on purchase kinds.
    m_kit.text(font, 1445, 1845, FixedLayoutKit::plain(party.value(QStringLiteral("CompanyName"))), 0, true);
    for (int i = 0; i < 4; ++i)
        m_kit.text(font, 810, kAddressRows[i],
                   FixedLayoutKit::plain(party.value(QStringLiteral("BillingAddress%1").arg(i + 1))));
}

void DocumentHeaderLayout::placeCompany()
{
    using namespace documentheader_detail;
    // Without a company row the top-left block stays empty.
    if (!m_document.company)
        return;
    const LayoutRow &company = *m_document.company;
    const LayoutFont font = m_kit.settings().font(2);
    m_kit.text(font, 0, 90, FixedLayoutKit::plain(company.value(QStringLiteral("CompanyName"))), 0, true);
    for (int i = 0; i < 4; ++i)
        m_kit.text(font, 15, kCompanyAddressRows[i],
                   FixedLayoutKit::plain(company.value(QStringLiteral("BillingAddress%1").arg(i + 1))));
    // Phone1 lands beside the fixed Phone caption that every kind prints at 45,1485.
    m_kit.text(font, 945, 1515, FixedLayoutKit::plain(company.value(QStringLiteral("Phone1"))));
}

}  // namespace tiz::layouts
