#pragma once

#include "platform/db/dialect.h"
#include "platform/db/engine.h"

#include <QString>
#include <QStringList>

namespace tiz {

// The SQL forms the view texts share, on top of the engine's dialect, so that
// each view is written once for both engines. Expressions go in and come out
// as SQL text; literals are passed already quoted ("'_Company'").
class ViewSql
{
public:
    explicit ViewSql(db::Engine engine)
        : m_dialect(db::Dialect::forEngine(engine))
        , m_engine(engine)
    {
    }

    // "CREATE VIEW <name> AS <select>"
    static QString createView(const QString &name, const QString &select);

    // The value, or the fallback when it is Null.
    QString nullAs(const QString &expression, const QString &fallback) const;
    // Texts joined end to end, a Null part counting as empty.
    QString concat(const QStringList &parts) const;
    // The value, or 0 when it is below 0. The value must not be Null.
    QString notBelowZero(const QString &expression) const;
    // zeroResult when the value is 0, otherResult for anything else (Null
    // included, as the flag tests have always read an empty flag as set).
    QString whenZero(
        const QString &expression, const QString &zeroResult, const QString &otherResult) const;
    // The expression typed as a number. Every computed number of a view goes
    // through it: the server then reports a double, and the file engine,
    // which reports no type for expressions, finds the label among the
    // numbers the view texts declare (see ViewColumns).
    QString number(const QString &expression) const;
    // A money difference rounded to the scale money is stored at, as a
    // number: billed 0.1 + 0.2 less paid 0.3 is 0, not a residue above it.
    QString money(const QString &expression) const;
    // The exact sum of stored money amounts, as a number (Null when every
    // amount is Null): each amount counted in 1/10,000, the scale money is
    // stored at, and the counts added as integers, which neither engine
    // rounds. Doubles added one by one drift and can put a total that lies on
    // a half cent just below it.
    QString moneySum(const QString &amount) const;
    // The exact sum of stored quantities, as a number: each counted in
    // 1/1,000,000 (quantities are stored as typed; six places keep every
    // place the lists and reports show, four, and leave room for sums up to
    // 9 * 10^12 in a 64-bit count).
    QString quantitySum(const QString &quantity) const;
    // The same sum as its whole count of 1/1,000,000 (an integer on both
    // engines), for figures computed from several sums before they are
    // shown; quantityOfUnits() gives such a count as the number it stands for.
    static QString quantityUnitsSum(const QString &quantity);
    QString quantityOfUnits(const QString &units) const;
    // The exact value of stock rows, the sum of quantity x cost (each at
    // the five places it is stored with), rounded once to the scale money
    // is stored at, as a number (Null when every product is Null). An
    // aggregate: it stands where SUM may. The server sums decimals; the file
    // engine sums whole counts, the whole currency units of each cost and
    // its fraction apart, so that no count passes 64 bits below a value of
    // 9 * 10^8 units of quantity a row.
    QString valueSum(const QString &quantity, const QString &cost) const;
    // The value of `onHand` units of stock at the average of its rows,
    // received `received` for the value `value` (valueSum()): that value
    // itself while all of it is on hand, else its share, at `cost` (the
    // item's) when no row is left to average, as money.
    QString stockValue(const QString &onHand, const QString &received, const QString &value, const QString &cost) const;
    // Total minus paid, each empty taken as 0, as money: "... AS BalanceDue".
    QString balanceDue(const QString &total, const QString &paid) const;

    // numerator / denominator, or 0 when the denominator is 0.
    QString divideOrZero(const QString &numerator, const QString &denominator) const;
    // The description followed by "; Serial #" and the serial when there is one.
    QString describedWithSerial(const QString &description, const QString &serial) const;

    // The column in a comparison that no index may serve: on the file engine
    // "+column" (its sampled statistics can take a column with few values
    // for selective); the server's estimates need the plain column and are
    // sound.
    QString outsideIndex(const QString &column) const;

    // The status rules of the views.
    // counted: below 2 or Null (cancelled and returned documents drop out)
    static QString counted(const QString &statusColumn);
    // open: 0 or Null
    static QString open(const QString &statusColumn);

    // The item kinds that carry no goods (subtotal, group, end of group).
    static QString carriesGoods(const QString &kindColumn);
    // The item kinds the stock reports list (inventory part, fixed asset, assembly).
    static QString isStockKind(const QString &kindColumn);

    // The decimals money is stored with.
    static constexpr int kMoneyDecimals = 4;
    // The decimals a quantity sum keeps of each stored quantity.
    static constexpr int kQuantitySumDecimals = 6;

private:
    // SUM of the values counted in 10^-decimals, as a whole count.
    static QString unitsSum(const QString &expression, int decimals);
    // A whole count of 10^-decimals as the number it stands for.
    QString ofUnits(const QString &units, int decimals) const;

    const db::Dialect &m_dialect;
    db::Engine m_engine;
};

} // namespace tiz
