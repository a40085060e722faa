/*
 * Binds amount boxes at the company's current amount format and decimals. When those decimals
 * change, it also moves boxes and line-grid columns from the format the former decimals gave to
 * the current one. retake reads the current globals and is given the decimals the window last
 * showed.
 */
#include "documents/frame/totals/amountplaces.h"

#include "core/connection/companysettings.h"
#include "platform/grid/fieldbinder.h"
#include "platform/grid/recordsetmodel.h"

#include <QLineEdit>

namespace tiz::documents {

bool AmountPlaces::bind(grid::FieldBinder &binder, QLineEdit *box, const QString &field)
{
    return binder.bind(box, field, Module1::gAmountFormat, Module1::gAmountDecimals);
}

void AmountPlaces::retake(grid::FieldBinder &binder, const QList<QLineEdit *> &boxes, grid::RecordsetModel *lines,
                          int formerDecimals)
{
    for (QLineEdit *box : boxes)
        binder.setNumberFormat(box, Module1::gAmountFormat, Module1::gAmountDecimals);
    if (!lines)
        return;
    // A column shows amounts when it was given the amount format; one a
    // screen template gave another format keeps it.
    const QString former = Module1::AmountFormat(formerDecimals);
    // Only a column whose format equals the former amount format moves; any other format is left
    // as it stands.
    for (int column = 0; column < lines->columnCount(); ++column) {
        grid::GridColumn settings = lines->columnSettings(column);
        if (settings.numberFormat != former)
            continue;
        settings.numberFormat = Module1::gAmountFormat;
        // A negative typedDecimals is kept; only a column that already takes typed decimals gets
        // the new count.
        if (settings.typedDecimals >= 0)
            settings.typedDecimals = Module1::gAmountDecimals;
        lines->setColumnSettings(column, settings);
    }
}

}  // namespace tiz::documents
