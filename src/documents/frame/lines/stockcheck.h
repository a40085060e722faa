#pragma once

#include "platform/db/value.h"

#include <QString>
#include <optional>

namespace tiz::documents {

class ItemCatalogue;
struct LineItem;

// Whether one line asks for more of its item than is on hand. It only
// informs: the line stays as entered. Other lines of the same item and the
// line's location are not counted.
class StockCheck
{
public:
    explicit StockCheck(const ItemCatalogue &catalogue)
        : m_catalogue(catalogue)
    {
    }

    static inline const QString kTitle = QStringLiteral("Product is absent!");
    // "We have only  " and the on-hand quantity in the general number form
    // (a leading blank when not negative) and " units of this product".
    static QString message(double onHand);
    // A number in the general form: no exponent, no group separators, the
    // shortest digits, a leading blank unless negative.
    static QString generalNumber(double number);

    // The warning for a line with this code (the item's full name) and
    // quantity (1 when not numeric); none for an empty code, an item that
    // is not in the list or not stocked (NonStock, NonDepleting), or enough
    // on hand.
    std::optional<QString> warning(const QString &code, const tiz::Value &quantity) const;
    // The same for a line of an item just read, whose stock flags (and
    // perhaps its on-hand quantity) it carries.
    std::optional<QString> warning(const LineItem &item, const tiz::Value &quantity) const;

private:
    static std::optional<QString> warning(const std::optional<double> &onHand, const tiz::Value &quantity);

    const ItemCatalogue &m_catalogue;
};

} // namespace tiz::documents
