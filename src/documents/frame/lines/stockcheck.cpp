/*
 * Decides whether a line asks for more of an item than is on hand, and words the warning. The code
 * overload reads the stock record from the catalogue, and the item overload uses the item's flags
 * and its on-hand figure when read. Both end in the private overload, which compares the quantity
 * and formats it through generalNumber.
 */
#include "documents/frame/lines/stockcheck.h"

#include "core/values/fieldvalues.h"
#include "documents/frame/lines/itemcatalogue.h"
#include "documents/frame/lines/lineitem.h"

#include <QLocale>
#include <cmath>

namespace tiz::documents {

// Whole numbers under 1e15 in size print without decimals through qint64, and others use the
// shortest fixed digits. So 3 gives " 3", 2.5 gives " 2.5" and -4 gives "-4".
QString StockCheck::generalNumber(double number)
{
    QString digits;
    if (std::floor(number) == number && std::fabs(number) < 1e15)
        digits = QString::number(static_cast<qint64>(number));
    else
        digits = QString::number(number, 'f', QLocale::FloatingPointShortest);
    return number < 0 ? digits : QLatin1Char(' ') + digits;
}

QString StockCheck::message(double onHand)
{
    return QStringLiteral("We have only  ") + generalNumber(onHand)
        + QStringLiteral(" units of this product");
}

std::optional<QString> StockCheck::warning(const QString &code, const tiz::Value &quantity) const
{
    const QString name = code.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    const auto stock = m_catalogue.stock(name);
    if (!stock || stock->nonStock || stock->nonDepleting)
        return std::nullopt;
    return warning(std::optional<double>(stock->onHand), quantity);
}

std::optional<QString> StockCheck::warning(const LineItem &item, const tiz::Value &quantity) const
{
    const QString name = item.fullName.trimmed();
    if (name.isEmpty() || item.nonStock || item.nonDepleting)
        return std::nullopt;
    return warning(item.stockRead ? item.onHand : m_catalogue.onHand(name), quantity);
}

std::optional<QString> StockCheck::warning(const std::optional<double> &onHand, const tiz::Value &quantity)
{
    if (!onHand)
        return std::nullopt;
    // Quantity 3 against 2 on hand warns; an equal quantity does not.
    const double asked = Module1::IsNumeric(quantity) && !quantity.isEmptyOrNull()
        ? Module1::NumOrZero(quantity)
        : 1;
    if (asked > *onHand)
        return message(*onHand);
    return std::nullopt;
}

} // namespace tiz::documents
