/*
 * Supplies the captions a fixed layout prints by default for a section.
 * installFixedLayoutCaptions() hands fixedLayoutCaption to PrintedCaptions for Page Options.
 * Payment sections ask PaymentLayout, and document sections ask the header, items and totals
 * layouts in turn. Caption kTitleLabel comes from the section's document title for both.
 */
#include "layouts/preview/fixedlayoutcaptions.h"

#include "core/printsettings/documenttitle.h"
#include "layouts/documents/documentheaderlayout.h"
#include "layouts/documents/documentitemslayout.h"
#include "layouts/documents/documentlayoutkind.h"
#include "layouts/documents/documenttotalslayout.h"
#include "layouts/payments/paymentlayout.h"
#include "preview/options/printedcaptions.h"
#include "preview/options/printsettingsfamily.h"

namespace tiz::layouts {

namespace fixedlayoutcaptions_detail {

constexpr int kTitleLabel = 6;

// The first of the three tables that prints caption n wins; the totals layout is the last resort
// and may give nothing.
std::optional<QString> documentCaption(const DocumentLayoutKind &kind, int n)
{
    if (auto text = DocumentHeaderLayout::defaultCaption(kind, n))
        return text;
    if (auto text = DocumentItemsLayout::defaultCaption(n))
        return text;
    return DocumentTotalsLayout::defaultCaption(kind, n);
}

}  // namespace fixedlayoutcaptions_detail

std::optional<QString> fixedLayoutCaption(const QString &section, int n)
{
    using namespace fixedlayoutcaptions_detail;
    if (preview::PrintSettingsKeys::familyOf(section) == preview::PrintSettingsFamily::Payments)
        return n == kTitleLabel ? core::documentTitle(section) : PaymentLayout::defaultCaption(section, n);
    const DocumentLayoutKind *kind = DocumentLayoutKind::find(section);
    // A section that is neither in the payments family nor a document kind gets nothing, not even
    // a title.
    if (!kind)
        return std::nullopt;
    return n == kTitleLabel ? core::documentTitle(section) : documentCaption(*kind, n);
}

void installFixedLayoutCaptions()
{
    preview::PrintedCaptions::install(&fixedLayoutCaption);
}

}  // namespace tiz::layouts
