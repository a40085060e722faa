/*
 * Builds the three fixed control tables that the print-options dialog lays out, one per family,
 * and answers which controls a given section hides. Each table places caption boxes by their Label
 * number, switches by their Check number and font buttons with a sample box and followers, each at
 * a region, row and column. Only documents also get tax controls. of() builds each table once and
 * hands back references to function-local statics, so a caller may hold the reference for as long
 * as the program runs. The hide rules depend on the section name alone and are separate from the
 * per-box hidden flag in the tables.
 */
#include "preview/options/printoptionslayout.h"

namespace tiz::preview {

namespace printoptionslayout_detail {

using R = PrintOptionsRegion;
// The shared caption of most switches, so each family's table repeats only its place.
constexpr const char *kDontPrint = "Don't print";

PrintOptionsDescription documents()
{
    // Aggregate order is family, width, height, darkBackground and logo place, then the four
    // lists, which are left empty here and filled below.
    PrintOptionsDescription d{PrintSettingsFamily::Documents, 9612, 6048, true, {R::Header, 0, 6}, {}, {}, {}, {}};
    // Each entry is {n, place, multiLine, hidden}; here only box 37 passes hidden as true, so the
    // table keeps it without showing it.
    d.boxes = {
        {6, {R::Header, 0, 0}},   {0, {R::Header, 1, 0}},   {9, {R::Header, 2, 0}},   {5, {R::Header, 1, 2}},
        {1, {R::Header, 0, 4}},   {2, {R::Header, 1, 4}},   {3, {R::Header, 2, 4}},   {4, {R::Header, 3, 4}},
        {30, {R::Headings, 0, 0}}, {31, {R::Headings, 0, 1}}, {32, {R::Headings, 0, 2}}, {33, {R::Headings, 0, 3}},
        {34, {R::Headings, 0, 4}}, {35, {R::Headings, 0, 5}}, {36, {R::Headings, 0, 6}},
        {37, {R::Headings, 0, 7}, false, true},
        {11, {R::Footer, 0, 0}},  {12, {R::Footer, 1, 0}},  {13, {R::Footer, 2, 0}},  {14, {R::Footer, 3, 0}},
        {15, {R::Footer, 0, 2}},  {16, {R::Footer, 1, 2}},  {24, {R::Footer, 2, 2}},  {23, {R::Footer, 3, 2}},
        {17, {R::Footer, 0, 5}},  {18, {R::Footer, 1, 5}},  {19, {R::Footer, 2, 5}},
        {20, {R::Comments, 0, 0}}, {25, {R::Comments, 0, 2}}, {26, {R::Comments, 0, 3}},
    };
    // Each entry is {n, caption, place, toolTip}; these 13 entries cover every number in
    // PrintSettingsKeys::checks for documents (0 to 10, 13, 14).
    d.switches = {
        {7, kDontPrint, {R::Header, 1, 6}},
        {0, kDontPrint, {R::Headings, 1, 0}},
        {10, "Use comment", {R::Headings, 1, 1},
         "Program Uses for print  the Product Comments instead Product description "},
        {1, kDontPrint, {R::Headings, 1, 2}},   {2, kDontPrint, {R::Headings, 1, 5}},
        {5, "No Column dividers", {R::Headings, 2, 2}}, {6, "No Row dividers", {R::Headings, 2, 3}},
        {14, kDontPrint, {R::Footer, 3, 1}},   {13, kDontPrint, {R::Footer, 1, 3}},
        {8, kDontPrint, {R::Footer, 3, 3}},    {9, kDontPrint, {R::Footer, 0, 6}},
        {4, kDontPrint, {R::Footer, 1, 6}},    {3, kDontPrint, {R::Footer, 2, 6}},
    };
    // Each entry is {button, caption, font, sampleBox, followers, place}. For example, button 2
    // sets font group 2 through sample box 3, and boxes 0, 1, 2, 4, 5 and 9 take that box's font
    // and colour.
    d.fontButtons = {
        {1, "C&aption Font", 1, 6, {}, {R::Header, 3, 0}},
        {2, "&Header Font", 2, 3, {0, 1, 2, 4, 5, 9}, {R::Header, 3, 2}},
        {3, "Header D&etail Font", 3, 30, {31, 32, 33, 34, 35, 36}, {R::Headings, 2, 0}},
        {6, "&Detail Font", 6, 37, {}, {R::Headings, 2, 1}},
        {4, "&Footer Font", 4, 11, {12, 13, 14, 15, 16, 17, 18, 19, 23, 24}, {R::Footer, 4, 0}},
        {5, "Co&mments Font", 5, 20, {}, {R::Comments, 0, 1}},
    };
    // Only the document table fills taxControls; the two rate boxes get empty captions.
    d.taxControls = {
        {PrintOptionsTax::Rate1, "", {R::Footer, 0, 3}},
        {PrintOptionsTax::Rate2, "", {R::Footer, 2, 3}},
        {PrintOptionsTax::Calc1, "Calc Tax1", {R::Footer, 4, 2}},
        {PrintOptionsTax::Calc2, "Calc Tax2", {R::Footer, 4, 3}},
        {PrintOptionsTax::Shipping1, "Tax1 Shipping", {R::Footer, 4, 5}},
        {PrintOptionsTax::Shipping2, "Tax2 Shipping", {R::Footer, 4, 6}},
    };
    return d;
}

PrintOptionsDescription statements()
{
    // Statements use a lighter background, put the logo at the header's corner and make box 17 the
    // only multi-line box; boxes 9 and 37 are stored but hidden.
    PrintOptionsDescription d{PrintSettingsFamily::Statements, 9612, 5748, false, {R::Header, 0, 0}, {}, {}, {}, {}};
    d.boxes = {
        {6, {R::Header, 0, 3}},   {4, {R::Header, 1, 1}},   {0, {R::Header, 1, 2}},   {1, {R::Header, 1, 3}},
        {2, {R::Header, 2, 2}},   {3, {R::Header, 2, 3}},   {9, {R::Header, 3, 3}, false, true},
        {30, {R::Headings, 0, 0}}, {31, {R::Headings, 0, 1}}, {32, {R::Headings, 0, 2}}, {33, {R::Headings, 0, 3}},
        {34, {R::Headings, 0, 4}}, {35, {R::Headings, 0, 5}}, {37, {R::Headings, 0, 6}, false, true},
        {20, {R::Footer, 0, 0}},  {21, {R::Footer, 0, 1}},  {22, {R::Footer, 0, 2}},  {23, {R::Footer, 0, 3}},
        {24, {R::Footer, 0, 4}},  {25, {R::Footer, 0, 5}},
        {17, {R::Comments, 0, 0}, true},
    };
    d.switches = {
        {7, kDontPrint, {R::Header, 1, 0}},
        {0, kDontPrint, {R::Headings, 1, 1}}, {4, kDontPrint, {R::Headings, 1, 2}},
        {1, kDontPrint, {R::Headings, 1, 4}}, {2, kDontPrint, {R::Headings, 1, 5}},
        {5, "No Column dividers", {R::Headings, 2, 2}}, {6, "No Row dividers", {R::Headings, 2, 3}},
        {3, kDontPrint, {R::Footer, 1, 1}},   {8, kDontPrint, {R::Footer, 1, 2}},
        {9, kDontPrint, {R::Footer, 1, 4}},   {10, kDontPrint, {R::Footer, 1, 5}},
    };
    // Here button and font numbers part ways: button 4 drives font 5 and button 5 drives font 4,
    // so code has to match a group by the font field, not by the button number.
    d.fontButtons = {
        {1, "C&aption Font", 1, 6, {}, {R::Header, 3, 1}},
        {2, "&Header Font", 2, 3, {0, 1, 2, 4, 9}, {R::Header, 3, 2}},
        {3, "Header I&nvoicel Font", 3, 30, {31, 32, 33, 34, 35}, {R::Headings, 2, 0}},
        {6, "&Invoice Font", 6, 37, {}, {R::Headings, 2, 1}},
        // The payment headings are font 5 and the comment text font 4.
        {4, "&Payment Font", 5, 20, {21, 22, 23, 24, 25}, {R::Footer, 2, 0}},
        {5, "Co&mments Font", 4, 17, {}, {R::Comments, 0, 1}},
    };
    return d;
}

PrintOptionsDescription payments()
{
    // Payments have no tax controls, so taxControls stays empty.
    PrintOptionsDescription d{PrintSettingsFamily::Payments, 9612, 5580, true, {R::Header, 0, 2}, {}, {}, {}, {}};
    d.boxes = {
        {6, {R::Header, 0, 0}},   {0, {R::Header, 1, 0}},   {9, {R::Header, 2, 0}},   {4, {R::Header, 1, 1}},
        {1, {R::Header, 0, 4}},   {2, {R::Header, 1, 4}},   {3, {R::Header, 2, 4}},
        {30, {R::Headings, 0, 0}}, {31, {R::Headings, 0, 1}}, {32, {R::Headings, 0, 2}}, {33, {R::Headings, 0, 3}},
        {34, {R::Headings, 0, 4}}, {35, {R::Headings, 0, 5}}, {37, {R::Headings, 0, 6}, false, true},
        {17, {R::Footer, 0, 0}},  {18, {R::Footer, 1, 0}},  {19, {R::Footer, 2, 0}},
        {20, {R::Comments, 0, 0}},
    };
    // These 8 switches match checks for payments, which is range(0, 7).
    d.switches = {
        {7, kDontPrint, {R::Header, 1, 2}},
        {0, kDontPrint, {R::Headings, 1, 0}}, {4, kDontPrint, {R::Headings, 1, 2}},
        {1, kDontPrint, {R::Headings, 1, 3}}, {2, kDontPrint, {R::Headings, 1, 5}},
        {5, "No Column dividers", {R::Headings, 2, 2}}, {6, "No Row dividers", {R::Headings, 2, 3}},
        {3, kDontPrint, {R::Footer, 2, 1}},
    };
    d.fontButtons = {
        {1, "C&aption Font", 1, 6, {}, {R::Header, 3, 0}},
        {2, "&Header Font", 2, 3, {0, 1, 2, 4, 9}, {R::Header, 3, 2}},
        {3, "Header D&etail Font", 3, 30, {31, 32, 33, 34, 35}, {R::Headings, 2, 0}},
        {6, "&Detail Font", 6, 37, {}, {R::Headings, 2, 1}},
        {4, "&Footer Font", 4, 17, {18, 19}, {R::Footer, 3, 0}},
        {5, "Co&mments Font", 5, 20, {}, {R::Comments, 0, 1}},
    };
    return d;
}

}  // namespace printoptionslayout_detail

// The statics are built on the first call and then reused. An unlisted enum value falls out of the
// switch and also gets the document table.
const PrintOptionsDescription &PrintOptionsLayout::of(PrintSettingsFamily family)
{
    static const PrintOptionsDescription kDocuments = printoptionslayout_detail::documents();
    static const PrintOptionsDescription kStatements = printoptionslayout_detail::statements();
    static const PrintOptionsDescription kPayments = printoptionslayout_detail::payments();
    switch (family) {
    case PrintSettingsFamily::Statements:
        return kStatements;
    case PrintSettingsFamily::Payments:
        return kPayments;
    case PrintSettingsFamily::Documents:
        break;
    }
    return kDocuments;
}

// Both statement kinds share one caption; any other kind appends " Options", so "PaymentVen" gives
// "PaymentVen Options".
QString PrintOptionsLayout::caption(const QString &section)
{
    if (PrintSettingsKeys::familyOf(section) == PrintSettingsFamily::Statements)
        return QStringLiteral("Statement Options");
    return section + QStringLiteral(" Options");
}

// Only document kinds hide boxes. Receiver shows 25 and 26 but hides 23 and 24. POrder hides 25
// and shows 26. Any other document kind, such as Invoice, hides both 25 and 26.
bool PrintOptionsLayout::boxHidden(const QString &section, int n)
{
    if (PrintSettingsKeys::familyOf(section) != PrintSettingsFamily::Documents)
        return false;
    const bool receiver = section == QLatin1String("Receiver");
    if (n == 25)
        return !receiver;
    if (n == 26)
        return !receiver && section != QLatin1String("POrder");
    return receiver && (n == 23 || n == 24);
}

// This rule does not check the family: only the "Receiver" section hides switches, namely 3, 4, 8,
// 13 and 14.
bool PrintOptionsLayout::switchHidden(const QString &section, int n)
{
    return section == QLatin1String("Receiver") && (n == 3 || n == 4 || n == 8 || n == 13 || n == 14);
}

// For Receiver, every control of the second tax is hidden, while the first tax stays visible.
bool PrintOptionsLayout::taxHidden(const QString &section, PrintOptionsTax which)
{
    return section == QLatin1String("Receiver")
           && (which == PrintOptionsTax::Rate2 || which == PrintOptionsTax::Calc2
               || which == PrintOptionsTax::Shipping2);
}

}  // namespace tiz::preview
