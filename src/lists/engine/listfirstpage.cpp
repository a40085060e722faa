#include "lists/engine/listfirstpage.h"

#include "db/views/itemstockquery.h"
#include "lists/engine/listmode.h"
#include "lists/engine/listquery.h"

#include <QRegularExpression>

namespace tiz::lists {

bool ListFirstPage::namesComputedFigure(const QString &sqlText)
{
    static const QRegularExpression figure(
        QStringLiteral("\\b(On_Hand|Sum_ToDayReceiv|Sum_Quantity|Sum_Paid|Sum_Sale|Allocated)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return figure.match(sqlText).hasMatch();
}

QString ListFirstPage::query(
    const ListMode &mode, const ListQuery &list, const QStringList &columns, db::Engine engine, int rows)
{
    if (rows <= 0)
        return {};
    const QString whole = list.sql(columns);
    // The other lists' queries cost no more for a first page than a
    // hand-written one would: the engine keeps the first rows of its sort
    // (or stops after them) instead of sorting or sending every row.
    if (QLatin1String(mode.from) != QLatin1String("Stock"))
        return whole + QStringLiteral(" LIMIT %1").arg(rows);
    // The item list reads a view whose figures come from every line.
    const QString order = whole.section(QStringLiteral(" ORDER BY "), -1);
    if (namesComputedFigure(order) || namesComputedFigure(list.condition.text))
        return {};
    ListQuery page = list;
    page.select = QStringLiteral("SELECT %1 FROM (%2) Stock")
                      .arg(QLatin1String(mode.select), ModuleSQL::StockPerItem(engine));
    return page.sql(columns) + QStringLiteral(" LIMIT %1").arg(rows);
}

} // namespace tiz::lists
