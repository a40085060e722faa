/*
 * Sorts a section name into one of three families and gives each family the caption and switch
 * numbers it stores. It also supplies two fallbacks for a caption: the text the dialog fills in
 * and the text the fixed page prints while the key is absent. Both fallbacks come from lookUp over
 * small tables keyed by caption number, where an empty text entry means the section's document
 * title.
 */
#include "preview/options/printsettingsfamily.h"

#include "core/printsettings/documenttitle.h"
#include "core/printsettings/paymentcaptions.h"

namespace tiz::preview {

namespace {

// One table row: caption number n and its text, where an empty text stands for a computed title.
struct Caption
{
    int n;
    const char *text;
};

// Printed by the fixed document layouts while the key is absent; "" stands
// for the kind's title.
constexpr Caption kDocumentPrinted[] = {
    {0, "Vendor:"},        {2, "Salesperson:"},    {3, "Date:"},
    {4, "Payment Terms:"}, {5, "Ship to:"},         {6, ""},
    {9, "Reference:"},     {11, "Discount %:"},     {12, "Discount:"},
    {13, "Sub Total:"},    {14, "Shipping:"},       {15, "Tax Rate %:"},
    {17, "Total:"},        {18, "Balance Due:"},    {19, "Paid Amount:"},
    {20, "Comments:"},     {23, "Tax2:"},           {24, "Tax2 Rate %:"},
    {25, "Date Received:"}, {30, "Product Code:"},  {31, "Description:"},
    {32, "Tax:"},          {33, "Quantity:"},       {34, "Price:"},
    {35, "Extention:"},
};

// Both payment kinds share this table; printedDefault passes each hit through core::paymentCaption
// together with the section.
constexpr Caption kPaymentPrinted[] = {
    {0, "Customer:"},  {2, "Date Paid:"},       {3, "Date:"},       {4, "Kind of payment:"},
    {6, ""},           {9, "Reference:"},        {17, "Total:"},     {18, "Paid Amount:"},
    {19, "Deposit:"},  {20, "Comments:"},        {30, "Document"},   {31, "Number"},
    {32, "Date"},      {33, "Balance Due"},      {34, "Applied Amount"}, {35, "Notes"},
};

// The statement dialog's defaults (customer texts); "" for the section name.
constexpr Caption kStatementDefaults[] = {
    {0, "Date from:"}, {1, "to:"},          {2, "Begining balance:"}, {3, "Current balance:"},
    {4, ""},           {6, "Statement"},    {20, "Date"},             {21, "Payment #"},
    {22, "Comment"},   {23, "Total"},       {24, "Applay Paid"},      {25, "Deposit"},
    {30, "Date"},      {31, "Invoice #"},   {32, "Comment"},          {33, "Total"},
    {34, "Paid Amount"}, {35, "Balance Due"},
};

// Consulted before kStatementDefaults, and only by dialogDefault for "Vendor".
constexpr Caption kVendorStatementDefaults[] = {{31, "Receive #"}, {34, "Applay Paid"}, {35, "Credit"}};

// Scans in order and the first match wins. An empty text becomes core::documentTitle(section). No
// match gives nullopt, so a caller can tell "no caption" apart from an empty one.
template<std::size_t N>
std::optional<QString> lookUp(const Caption (&table)[N], int n, const QString &section)
{
    for (const Caption &c : table)
        if (c.n == n)
            return *c.text ? QString::fromLatin1(c.text) : core::documentTitle(section);
    return std::nullopt;
}

// Inclusive at both ends: range(0, 7) gives 8 numbers, and first > last gives an empty list.
QList<int> range(int first, int last)
{
    QList<int> list;
    for (int n = first; n <= last; ++n)
        list << n;
    return list;
}

}  // namespace

// The comparison is exact and case-sensitive, so any other name, including an empty one, counts as
// a document.
PrintSettingsFamily PrintSettingsKeys::familyOf(const QString &section)
{
    if (section == QLatin1String("Customer") || section == QLatin1String("Vendor"))
        return PrintSettingsFamily::Statements;
    if (section == QLatin1String("Payment") || section == QLatin1String("PaymentVen"))
        return PrintSettingsFamily::Payments;
    return PrintSettingsFamily::Documents;
}

QList<int> PrintSettingsKeys::labels(PrintSettingsFamily family)
{
    switch (family) {
    case PrintSettingsFamily::Documents:
        return {0, 1, 2, 3, 4, 5, 6, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                23, 24, 25, 26, 30, 31, 32, 33, 34, 35, 36, 37};
    case PrintSettingsFamily::Statements:
        return {0, 1, 2, 3, 4, 6, 9, 17, 20, 21, 22, 23, 24, 25, 30, 31, 32, 33, 34, 35, 37};
    case PrintSettingsFamily::Payments:
        return {0, 1, 2, 3, 4, 6, 9, 17, 18, 19, 20, 30, 31, 32, 33, 34, 35, 37};
    }
    return {};
}

QList<int> PrintSettingsKeys::checks(PrintSettingsFamily family)
{
    switch (family) {
    case PrintSettingsFamily::Documents:
        // Documents store 0 to 10 plus 13 and 14, which is 13 switches.
        return range(0, 10) << 13 << 14;
    case PrintSettingsFamily::Statements:
        return range(0, 10);
    case PrintSettingsFamily::Payments:
        return range(0, 7);
    }
    return {};
}

// For "Vendor", numbers 31, 34 and 35 take the vendor texts and every other number falls back to
// the customer table. Number 4 has an empty entry and so becomes documentTitle(section). A number
// in neither table gives an empty string.
QString PrintSettingsKeys::dialogDefault(const QString &section, int n)
{
    if (familyOf(section) != PrintSettingsFamily::Statements)
        return QStringLiteral(" ");
    if (section == QLatin1String("Vendor"))
        if (auto text = lookUp(kVendorStatementDefaults, n, section))
            return *text;
    return lookUp(kStatementDefaults, n, section).value_or(QString());
}

std::optional<QString> PrintSettingsKeys::printedDefault(const QString &section, int n)
{
    switch (familyOf(section)) {
    case PrintSettingsFamily::Documents:
        return lookUp(kDocumentPrinted, n, section);
    case PrintSettingsFamily::Payments:
        // A number missing from the shared table gives nullopt without calling paymentCaption.
        if (const std::optional<QString> shared = lookUp(kPaymentPrinted, n, section))
            return core::paymentCaption(section, n, *shared);
        return std::nullopt;
    // Number 4 returns here, before the table, so its empty entry never reaches documentTitle on
    // this path; every other number is looked up against "Customer".
    case PrintSettingsFamily::Statements:
        // Both kinds print the customer texts; the vendor's number heading
        // is its own.
        if (n == 31 && section == QLatin1String("Vendor"))
            return QStringLiteral("Receipt #");
        if (n == 4)
            return section;
        return lookUp(kStatementDefaults, n, QStringLiteral("Customer"));
    }
    return std::nullopt;
}

// Group 1 gives "12" and group 2 gives "10". Anything outside 1 to 6, such as 0 or 7, gives "8",
// the same as groups 3, 5 and 6.
QString PrintSettingsKeys::defaultFontSize(int n)
{
    static const char *const sizes[] = {"12", "10", "8", "10", "8", "8"};
    return n >= 1 && n <= FontCount ? QString::fromLatin1(sizes[n - 1]) : QStringLiteral("8");
}

}  // namespace tiz::preview
