/*
 * Records, for each box listed in kPageBoxes, whether the template's lines show it and what
 * caption they give it. m_boxes is indexed by the enum value, which runs up to 42 within kBoxCount
 * of 43. Boxes missing from the table keep their defaults: hidden, with an empty caption. column()
 * finds a box's column by a linear scan of the same table.
 */
#include "reports/screenpage/screenpageboxes.h"

#include "reports/screenpage/screentemplatefield.h"

namespace tiz::reports {

namespace screenpageboxes_detail {

// Every box the page reads, with the column it shows where it shows
// one. The other boxes of a template (1, 4, 16 to 18, 34, 36 to 41, 43) do
// not change the page.
struct PageBoxRow
{
    PageBox box;
    const char *column;
};

// Title, Paid and Discount have no column. column() gives nullptr for them, as it does for any box
// not listed here.
const PageBoxRow kPageBoxes[] = {
    {PageBox::Title, nullptr},         {PageBox::BillTo, "BillAddress"}, {PageBox::ShipTo, "ShipTo"},
    {PageBox::Date, "Date"},           {PageBox::DateRequired, "DateRequired"},
    {PageBox::CustomerPO, "POrder"},   {PageBox::SalesOrder, "OrdNomer"}, {PageBox::DateShip, "DateShip"},
    {PageBox::Terms, "PaymentTerm"},   {PageBox::Fob, "FOB"},            {PageBox::ShipVia, "ShipVia"},
    {PageBox::Reference, "Notes"},     {PageBox::Salesperson, "Salesperson"},
    {PageBox::Comments, "Comments"},   {PageBox::Paid, nullptr},         {PageBox::Subtotal, "SubTotal"},
    {PageBox::Shipping, "Shipping"},   {PageBox::Tax, "Tax"},            {PageBox::Tax2, "Tax2"},
    {PageBox::Total, "Total"},         {PageBox::BalanceDue, "BalanceDue"},
    {PageBox::ItemCode, "ProductCode"}, {PageBox::Description, "Description"},
    {PageBox::Taxable, "Taxable"},     {PageBox::Quantity, "Quantity"},  {PageBox::Price, "UnitPrice"},
    {PageBox::Amount, "Extention"},    {PageBox::Serial, "Serial"},      {PageBox::Location, "StorageLoc"},
    {PageBox::Discount, nullptr},      {PageBox::Warranty, "Warranty"},
};

}  // namespace screenpageboxes_detail

ScreenPageBoxes::ScreenPageBoxes(const QStringList &templateLines)
{
    for (const auto &row : screenpageboxes_detail::kPageBoxes) {
        Box &box = m_boxes[index(row.box)];
        // find fills the caption and returns whether the box is shown, so a hidden box can still
        // hold a stored caption.
        box.shown = ScreenTemplateField::find(index(row.box), templateLines, box.caption);
    }
}

const char *ScreenPageBoxes::column(PageBox box)
{
    for (const auto &row : screenpageboxes_detail::kPageBoxes) {
        if (row.box == box)
            return row.column;
    }
    return nullptr;
}

}  // namespace tiz::reports
