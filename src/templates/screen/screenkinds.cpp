/*
 * Answers, for each template kind, which check boxes the screen-options and list-options dialogs
 * offer and what they are called, by looking the kind up in the caption tables. A dialog kind's
 * position in kDialogKinds selects its row in kDisplayNames and kDialogCaptions, and a null
 * caption in that row means the box is not offered. The label kinds Product, Customer and Vendor
 * offer no boxes at all. A kind found in no table falls back to the design caption "Check1". A
 * list kind picks one of three 26-entry tables by its exact name.
 */
#include "templates/screen/screenkinds.h"

#include "templates/screen/screenkindtables_p.h"

#include <iterator>

namespace tiz::templates {

namespace {

using namespace screen;

// Linear search by exact, case-sensitive match, so "Invoice" gives 0 while "invoice" gives -1, as
// does any kind not in the table.
int dialogKind(const QString &kind)
{
    for (int i = 0; i < int(std::size(kDialogKinds)); ++i)
        if (kind == QLatin1String(kDialogKinds[i]))
            return i;
    return -1;
}

// The caption table of a list-options kind. nullptr marks a kind that is not a list kind, which
// isKnown and ListKinds::hidden both rely on.
const char *const *listCaptions(const QString &kind)
{
    if (kind == QLatin1String("ProductList"))
        return kProductListCaptions;
    if (kind == QLatin1String("CustomerList"))
        return kCustomerListCaptions;
    if (kind == QLatin1String("VendorList"))
        return kVendorListCaptions;
    return nullptr;
}

bool inRange(int index, int count)
{
    return index >= 0 && index < count;
}

}  // namespace

bool ScreenKinds::isLabelKind(const QString &kind)
{
    return kind == QLatin1String("Product") || kind == QLatin1String("Customer") || kind == QLatin1String("Vendor");
}

QString ScreenKinds::displayName(const QString &kind)
{
    if (isLabelKind(kind))
        return kind + QStringLiteral(" Label");
    const int k = dialogKind(kind);
    // For example, "POrder" sits at 4 in kDialogKinds, so its name is "Purchase Order". A kind in
    // neither group gets the design caption "Form Name".
    return k < 0 ? QStringLiteral("Form Name") : QString::fromLatin1(kDisplayNames[k]);
}

QString ScreenKinds::caption(const QString &kind, int index)
{
    const int k = dialogKind(kind);
    // Falls back to "Check1" for an unknown kind, for an index outside 0..43, or for a box whose
    // table entry is null, e.g. caption("Payment", 3).
    if (k < 0 || !inRange(index, BoxCount) || !kDialogCaptions[k][index])
        return QString::fromLatin1(DesignCaption);
    return QString::fromLatin1(kDialogCaptions[k][index]);
}

bool ScreenKinds::hidden(const QString &kind, int index)
{
    if (isLabelKind(kind))
        return true;
    const int k = dialogKind(kind);
    // For a kind in no table, boxes 0..40 stay visible and every index from 41 up is hidden,
    // including indexes past 43.
    if (k < 0)
        return index >= 41;  // the form shows 41 to 43 only for kinds that use them
    return !inRange(index, BoxCount) || !kDialogCaptions[k][index];
}

bool ScreenKinds::hasLocationRule(const QString &kind)
{
    static const char *const kinds[] = {"Invoice", "SaleReceipt", "Order", "POrder", "Receiver", "Transfer",
                                        "WorkOrder"};
    for (const char *k : kinds)
        if (kind == QLatin1String(k))
            return true;
    return false;
}

bool ScreenKinds::checkedForNewTemplate(const QString &kind, int index)
{
    // Boxes above 31 and box 23 always start unchecked. Otherwise only the pairs below start
    // unchecked: Order with 8 off, and Estimate with 8, 19 and 25 off.
    if (index > 31 || index == 23)
        return false;
    if (index == 8 && (kind == QLatin1String("Order") || kind == QLatin1String("Estimate")))
        return false;
    if ((index == 19 || index == 25) && kind == QLatin1String("Estimate"))
        return false;
    return true;
}

bool ListKinds::isKnown(const QString &kind)
{
    return listCaptions(kind) != nullptr;
}

QString ListKinds::title(const QString &kind)
{
    if (!isKnown(kind))
        return {};
    // chopped(4) drops the trailing "List", so "ProductList" becomes "Product List options".
    return kind.chopped(4) + QStringLiteral(" List options");
}

QString ListKinds::caption(const QString &kind, int index)
{
    const char *const *captions = listCaptions(kind);
    if (!captions || !inRange(index, BoxCount) || !captions[index])
        return QString::fromLatin1(ScreenKinds::DesignCaption);
    return QString::fromLatin1(captions[index]);
}

bool ListKinds::hidden(const QString &kind, int index)
{
    const char *const *captions = listCaptions(kind);
    // Unlike ScreenKinds::hidden, an unknown kind hides nothing here: captions is null, so the
    // whole expression is false.
    return captions && (!inRange(index, BoxCount) || !captions[index]);
}

}  // namespace tiz::templates
