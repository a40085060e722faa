#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace tiz::reports {

// The boxes of a screen template that decide a document page, by their
// index in the template.
enum class PageBox : int {
    Title = 0,
    BillTo = 2,
    ShipTo = 3,
    Date = 5,
    DateRequired = 6,
    CustomerPO = 7,
    SalesOrder = 8,
    DateShip = 9,
    Terms = 10,
    Fob = 11,
    ShipVia = 12,
    Reference = 13,
    Salesperson = 14,
    Comments = 15,
    Paid = 19,
    Subtotal = 20,
    Shipping = 21,
    Tax = 22,
    Tax2 = 23,
    Total = 24,
    BalanceDue = 25,
    ItemCode = 26,
    Description = 27,
    Taxable = 28,
    Quantity = 29,
    Price = 30,
    Amount = 31,
    Serial = 32,
    Location = 33,
    Discount = 35,
    Warranty = 42,
};

// The shown flag and caption of every box a page reads, looked up once in
// the template's lines. A hidden box has an empty caption and shows no
// value; a template without lines hides every box.
class ScreenPageBoxes
{
public:
    explicit ScreenPageBoxes(const QStringList &templateLines);

    bool shown(PageBox box) const { return m_boxes[index(box)].shown; }
    // The caption of a shown box; the empty text for a hidden one.
    QString caption(PageBox box) const { return shown(box) ? m_boxes[index(box)].caption : QString(); }
    // The caption whether the box is shown or not (title and date).
    QString storedCaption(PageBox box) const { return m_boxes[index(box)].caption; }
    // The column (of the header or of a line) whose value a box shows;
    // nullptr for the boxes that show none of their own.
    static const char *column(PageBox box);

private:
    static constexpr int kBoxCount = 43;
    static int index(PageBox box) { return static_cast<int>(box); }

    struct Box
    {
        bool shown = false;
        QString caption;
    };
    std::array<Box, kBoxCount> m_boxes;
};

}  // namespace tiz::reports
