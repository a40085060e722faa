/*
 * Fills a TemplateFieldCatalogue for one template kind from static catalogue lists. listsOf finds
 * the row whose name array holds the kind, and fill copies each of its four lists into a band from
 * index 1. Vendor captions are used where the row asks for them and an entry has one. POrder and
 * Receiver then get the head's first 23 entries appended after their footer entries. An unknown
 * kind returns the empty catalogue.
 */
#include "templates/catalogue/loadtemplatefields.h"

#include "templates/catalogue/cataloguelists_p.h"

#include <span>

namespace tiz::modFunctions {

namespace {

using namespace templates::catalogue;
using templates::TemplateBand;
using templates::TemplateFieldCatalogue;
using List = std::span<const CatalogueEntry>;

// Which list fills each band, per kind; an empty list leaves the band empty.
struct KindLists
{
    // Up to four names; the unused slots are null pointers through aggregate initialisation, and
    // listsOf skips them.
    const char *kinds[4];
    List head, itemHead, item, footer;
    // Set only on the PaymentVen row.
    bool vendorCaptions = false;
};

// The Customer, Vendor and Product rows fill only the footer band.
const KindLists kKinds[] = {
    {{"Order", "Invoice", "Estimate", "SaleReceipt"}, kSalesHead, kSalesItemHead, kSalesItems, kSalesFooter},
    {{"WorkOrder"}, kWorkOrderHead, kShortItemHead, kWorkOrderItems, kWorkOrderFooter},
    {{"Transfer"}, kTransferHead, kShortItemHead, kWorkOrderItems, kTransferFooter},
    {{"Invoicem"}, kManufactureHead, kManufactureItemHead, kManufactureItems, kManufactureFooter},
    {{"POrder"}, kPOrderHead, kPOrderItemHead, kPOrderItems, kPOrderFooter},
    {{"Receiver"}, kReceiverHead, kReceiverItemHead, kReceiverItems, kReceiverFooter},
    {{"Payment"}, kPaymentHead, kPaymentItemHead, kPaymentItems, kPaymentFooter},
    {{"PaymentVen"}, kPaymentHead, kPaymentItemHead, kPaymentItems, kPaymentFooter, true},
    {{"Customer", "CustomerLabel"}, {}, {}, {}, kCustomerFooter},
    {{"Vendor", "VendorLabel"}, {}, {}, {}, kVendorFooter},
    {{"Product"}, {}, {}, {}, kItemLabelFooter},
};

// The purchase-order and receipt footers end with the head's first entries.
constexpr int kCopiedHeadEntries = 23;

const KindLists *listsOf(const QString &kind)
{
    for (const KindLists &lists : kKinds)
        for (const char *name : lists.kinds)
            if (name && kind == QLatin1String(name))
                return &lists;
    return nullptr;
}

// first defaults to 1 because entry 0 of every band stays empty. Entries that would reach index 51
// or beyond are dropped silently. For example, a 30-entry footer plus 23 copied entries fills
// indices 31 to 50 and drops the last three.
void fill(TemplateFieldCatalogue &catalogue, TemplateBand band, List list, bool vendorCaptions, int first = 1)
{
    int index = first;
    for (const CatalogueEntry &e : list) {
        if (index >= TemplateFieldCatalogue::EntryCount)
            return;
        // Falls back to the normal caption when the entry has no vendor caption.
        const char *caption = vendorCaptions && e.vendorCaption ? e.vendorCaption : e.caption;
        catalogue.entry(band, index++) = {QString::fromUtf8(caption), QString::fromLatin1(e.code),
                                          QString::fromLatin1(e.format), QString::fromLatin1(e.alignment)};
    }
}

}  // namespace

templates::TemplateFieldCatalogue LoadTemplateFields(const QString &kind)
{
    TemplateFieldCatalogue catalogue;
    const KindLists *lists = listsOf(kind);
    if (!lists)
        return catalogue;
    fill(catalogue, TemplateBand::Head, lists->head, lists->vendorCaptions);
    fill(catalogue, TemplateBand::ItemHead, lists->itemHead, lists->vendorCaptions);
    fill(catalogue, TemplateBand::Item, lists->item, lists->vendorCaptions);
    fill(catalogue, TemplateBand::Footer, lists->footer, lists->vendorCaptions);
    if (kind == QLatin1String("POrder") || kind == QLatin1String("Receiver")) {
        // The raw list size is used, so the copy starts right after the footer only if the footer
        // itself fitted.
        const int footerCount = int(lists->footer.size());
        // span::first requires the head list to hold at least kCopiedHeadEntries entries. The
        // copies always take the normal captions.
        fill(catalogue, TemplateBand::Footer, lists->head.first(kCopiedHeadEntries), false, footerCount + 1);
    }
    return catalogue;
}

}  // namespace tiz::modFunctions
