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
    // Only the item list reads a view whose figures come from every line.
    if (QLatin1String(mode.from) != QLatin1String("Stock") || rows <= 0)
        return {};
    const QString order = list.sql(columns).section(QStringLiteral(" ORDER BY "), -1);
    if (namesComputedFigure(order) || namesComputedFigure(list.condition.text))
        return {};
    ListQuery page = list;
    page.select = QStringLiteral("SELECT %1 FROM (%2) Stock")
                      .arg(QLatin1String(mode.select), ModuleSQL::StockPerItem(engine));
    return page.sql(columns) + QStringLiteral(" LIMIT %1").arg(rows);
}

} // namespace tiz::lists
