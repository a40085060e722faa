// The template field catalogue: the lists each kind gets, band by band.

#include "support/qstringprinter.h"
#include "templates/catalogue/loadtemplatefields.h"

#include <gtest/gtest.h>

using namespace tiz::templates;
using tiz::modFunctions::LoadTemplateFields;

namespace {

// The expected contents of one band of one kind: how many entries it has, and the caption and code
// of the first and the last. Entries are numbered from 1.
struct BandCase
{
    const char *kind;
    TemplateBand band;
    int count;
    const char *firstCaption, *firstCode;
    const char *lastCaption, *lastCode;
};

}  // namespace

TEST(LoadTemplateFields, FillsEachBandOfEachKindFromOneWithoutGaps)
{
    using B = TemplateBand;
    // The kind names here include variants that have no print text, such as Invoicem,
    // CustomerLabel and VendorLabel. Some of them leave a band empty.
    const BandCase cases[] = {
        {"Invoice", B::Head, 49, "Number", "aInvNomer", "Customer Fax", "cFax"},
        {"Estimate", B::ItemHead, 7, "Number", "aInvNomer", "Customer Company Name", "cCompanyName"},
        {"Order", B::Item, 15, "Item", "dProductCode", "Bar code", "dBarCode"},
        {"SaleReceipt", B::Footer, 43, "Comments", "aComments", "Total Weight", "wTotalWeight"},
        {"WorkOrder", B::Head, 23, "Number", "aInvNomer", "Our Phone", "bPhone1"},
        {"WorkOrder", B::ItemHead, 3, "Number", "aInvNomer", "Reference", "aNotes"},
        {"WorkOrder", B::Item, 15, "Item", "dProductCode", "Bar code", "dBarCode"},
        {"Transfer", B::Footer, 21, "Comments", "aComments", "Ship to 4", "aShipTo4"},
        {"Invoicem", B::ItemHead, 9, "Number", "aInvNomer", "Product Serial", "cSerial"},
        {"Invoicem", B::Item, 12, "Product Code", "dProductCode", "Product Group", "dKeyCode"},
        {"Invoicem", B::Footer, 22, "Comments", "aComments", "Total Weight", "wTotalWeight"},
        {"POrder", B::Head, 43, "Number", "aPOrdNomer", "Vendor Fax", "cFax"},
        {"POrder", B::Item, 15, "Product Code", "dProductCode", "Bar code", "dBarCode"},
        {"POrder", B::Footer, 38, "Comments", "aComments", "Our Billing Address 5", "bBillingAddress5"},
        {"Receiver", B::ItemHead, 7, "Number", "aReceiverNomer", "Vendor Company Name", "cCompanyName"},
        {"Receiver", B::Footer, 35, "Comments", "aComments", "Our Phone", "bPhone1"},
        {"Payment", B::Item, 6, "Document", "dPayment", "Notes", "dNotes"},
        {"PaymentVen", B::Head, 21, "Number", "aPaymentNomer", "Our Phone", "bPhone1"},
        {"CustomerLabel", B::Footer, 33, "Customer", "aCustomNomer", "Shipping PostalCode", "aShippPostalCode"},
        {"Vendor", B::Footer, 33, "Vendor", "aVendorNomer", "Shipping PostalCode", "aShippPostalCode"},
        {"Product", B::Footer, 12, "Product Bar Code", "aProductCode", "Comments", "aComments"},
        {"Product", B::Head, 0, "", "", "", ""},
        {"VendorLabel", B::Item, 0, "", "", "", ""},
    };
    for (const BandCase &c : cases) {
        // Names both the kind and the band number, so a failure points at a single band.
        SCOPED_TRACE(std::string(c.kind) + " band " + std::to_string(int(c.band)));
        const TemplateFieldCatalogue catalogue = LoadTemplateFields(QString::fromLatin1(c.kind));
        EXPECT_EQ(catalogue.count(c.band), c.count);
        // Slot 0 is never filled and the slot after the last is empty. Together these show the
        // band runs from 1 to count.
        EXPECT_TRUE(catalogue.entry(c.band, 0).caption.isEmpty());
        EXPECT_TRUE(catalogue.entry(c.band, c.count + 1).caption.isEmpty());
        EXPECT_TRUE(catalogue.entry(c.band, c.count + 1).code.isEmpty());
        // For empty bands only the unused slots 0 and 1 are checked.
        if (c.count == 0)
            continue;
        EXPECT_EQ(catalogue.entry(c.band, 1).caption, QLatin1String(c.firstCaption));
        EXPECT_EQ(catalogue.entry(c.band, 1).code, QLatin1String(c.firstCode));
        EXPECT_EQ(catalogue.entry(c.band, c.count).caption, QLatin1String(c.lastCaption));
        EXPECT_EQ(catalogue.entry(c.band, c.count).code, QLatin1String(c.lastCode));
    }
}

// The purchase order footer holds the head's Number and Date entries at 16 and 17, together with
// their formats.
TEST(LoadTemplateFields, PurchaseFootersEndWithTheHeadEntriesAndTheirFormats)
{
    const TemplateFieldCatalogue order = LoadTemplateFields(QStringLiteral("POrder"));
    const TemplateFieldEntry &number = order.entry(TemplateBand::Footer, 16);
    EXPECT_EQ(number.caption, QStringLiteral("Number"));
    EXPECT_EQ(number.code, QStringLiteral("aPOrdNomer"));
    EXPECT_TRUE(number.format.isEmpty());
    EXPECT_EQ(order.entry(TemplateBand::Footer, 17).format, QStringLiteral("Long Date"));

    // The receipt loaded after the purchase order keeps nothing of it.
    const TemplateFieldCatalogue receipt = LoadTemplateFields(QStringLiteral("Receiver"));
    EXPECT_EQ(receipt.entry(TemplateBand::Footer, 13).code, QStringLiteral("aReceiverNomer"));
    EXPECT_EQ(receipt.entry(TemplateBand::Footer, 35).code, QStringLiteral("bPhone1"));
    EXPECT_TRUE(receipt.entry(TemplateBand::Footer, 36).caption.isEmpty());
    EXPECT_EQ(receipt.entry(TemplateBand::Head, 1).code, QStringLiteral("aReceiverNomer"));

    // Formats and alignments travel with the entry.
    const TemplateFieldEntry &total = receipt.entry(TemplateBand::Footer, 8);
    EXPECT_EQ(total.code, QStringLiteral("aTotal"));
    EXPECT_EQ(total.format, QStringLiteral("DecimalExt"));
    EXPECT_EQ(total.alignment, QStringLiteral("1"));
}

// The vendor payment catalogue differs from the customer one only in the listed captions. Codes
// and formats match at every slot of all four bands.
TEST(LoadTemplateFields, VendorPaymentsDifferOnlyInTheirVendorCaptions)
{
    const TemplateFieldCatalogue customer = LoadTemplateFields(QStringLiteral("Payment"));
    const TemplateFieldCatalogue vendor = LoadTemplateFields(QStringLiteral("PaymentVen"));
    struct Diff
    {
        TemplateBand band;
        int index;
        const char *customer, *vendor;
    };
    // The two ItemHead rows show captions that stay the same in both catalogues.
    const Diff diffs[] = {
        {TemplateBand::Head, 6, "Customer", "Vendor"},
        {TemplateBand::Head, 11, "Customer Billing Address 4", "Vendor Billing Address 4"},
        {TemplateBand::Head, 13, "Deposit", "Credit"},
        {TemplateBand::Footer, 9, "Deposit", "Credit"},
        {TemplateBand::ItemHead, 6, "Customer #", "Customer #"},
        {TemplateBand::ItemHead, 7, "Customer Name", "Customer Name"},
    };
    for (const Diff &d : diffs) {
        EXPECT_EQ(customer.entry(d.band, d.index).caption, QLatin1String(d.customer));
        EXPECT_EQ(vendor.entry(d.band, d.index).caption, QLatin1String(d.vendor));
    }
    for (int band = 0; band < 4; ++band)
        for (int i = 0; i < TemplateFieldCatalogue::EntryCount; ++i) {
            const auto b = static_cast<TemplateBand>(band);
            EXPECT_EQ(customer.entry(b, i).code, vendor.entry(b, i).code);
            EXPECT_EQ(customer.entry(b, i).format, vendor.entry(b, i).format);
        }
}

TEST(LoadTemplateFields, UnknownAndWronglyCasedKindsGetNothing)
{
    // Lower- and upper-case spellings, the empty name and unknown kinds all give an empty
    // catalogue. Unlike Invoicem, the names Ordem and Estimatem are not known.
    for (const char *kind : {"invoice", "Adjustment", "Ordem", "Estimatem", "", "INVOICE"})
        EXPECT_TRUE(LoadTemplateFields(QString::fromLatin1(kind)).isEmpty()) << kind;
}
