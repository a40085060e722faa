/*
 * Fills the wizard template's controls for the columns and sums a report shows. A column call
 * binds data box Text n to a field and sizes it from a width in units. It also sets the box's
 * alignment, data font and number format, and gives heading Label n the same left and width.
 * Columns after the first are chained to the right of the previous one. Sum calls copy the left,
 * width and format of the column they stand under, so that column must be placed first.
 */
#include "reports/wizard/print/reportplacing.h"

#include "core/connection/companysettings.h"
#include "reports/wizard/reportprintjob.h"
#include "reports/wizard/print/reporttemplate.h"

#include <cmath>

namespace tiz::reports {

namespace reportplacing_detail {

int alignmentOf(ReportFieldType type)
{
    switch (type) {
    case ReportFieldType::Number:
    case ReportFieldType::Money:
    case ReportFieldType::Date:
        return ReportControl::AlignRight;
    case ReportFieldType::CentredText:
        return ReportControl::AlignCentre;
    default:
        return ReportControl::AlignLeft;
    }
}

QString numbered(const char *prefix, int number)
{
    return QLatin1String(prefix) + QString::number(number);
}

}  // namespace reportplacing_detail

QString ReportPlacing::columnFormat(const QString &column, ReportFieldType type)
{
    // Only Number and Money get a format; every other type gets the empty string. Money counts as
    // a price when the name has "Price", or "Cost" without "Val": "UnitCost" takes the price
    // format, "CostValue" the amount format.
    if (type == ReportFieldType::Number)
        return QStringLiteral("#0.####");
    if (type != ReportFieldType::Money)
        return {};
    const bool price = column.contains(QLatin1String("Price"))
                       || (column.contains(QLatin1String("Cost")) && !column.contains(QLatin1String("Val")));
    return price ? Module1::gPriceFormat : Module1::gAmountFormat;
}

void ReportPlacing::PlaceColumn(ReportTemplate &report, int n, const QString &column, int widthUnits,
                                const QString &caption, ReportFieldType type) const
{
    using reportplacing_detail::numbered;
    // at() throws std::logic_error when the template lacks Text n or Label n, so n must be one of
    // the template's numbered columns.
    ReportControl &text = report.at(numbered("Text", n));
    text.dataField = column;
    // The width follows the box's design size, before the data font applies;
    // places are whole twips.
    text.width = std::round(text.font.size * widthUnits * 13);
    text.alignment = reportplacing_detail::alignmentOf(type);
    text.font = m_fonts.data;
    text.format = columnFormat(column, type);

    ReportControl &heading = report.at(numbered("Label", n));
    heading.alignment = ReportControl::AlignCentre;
    heading.caption = caption;
    heading.width = text.width;
    heading.font = m_fonts.columnHeader;

    // Column 1 keeps its designed place. Column n takes the tops of Text1 and Label1 and starts
    // 100 past the right edge of column n - 1, so columns are placed in order: Text1 at 0 with
    // width 1092 puts Text2 at 1192.
    if (n > 1) {
        const ReportControl &previous = report.at(numbered("Text", n - 1));
        text.top = report.at(QStringLiteral("Text1")).top;
        text.left = previous.left + previous.width + 100;
        heading.left = text.left;
        heading.top = report.at(QStringLiteral("Label1")).top;
    }
}

void ReportPlacing::PlaceChildColumn(ReportTemplate &report, int n, const QString &column, int widthUnits,
                                     const QString &caption, ReportFieldType type) const
{
    // PlaceColumn leaves dataMember alone, so the Child binding set here survives it.
    report.at(reportplacing_detail::numbered("Text", n)).dataMember = QStringLiteral("Child");
    PlaceColumn(report, n, column, widthUnits, caption, type);
}

void ReportPlacing::PlaceTotal(ReportTemplate &report, int n, int m, const QString &column) const
{
    using reportplacing_detail::numbered;
    const ReportControl &text = report.at(numbered("Text", n));
    ReportControl &label = report.at(QStringLiteral("lblTotal"));
    // Total m takes lblTotal's row and Text n's left, width and format, and showing it also shows
    // the label.
    ReportControl &total = report.at(numbered("Total", m));
    total.dataField = column;
    total.visible = true;
    label.visible = true;
    total.top = label.top;
    total.width = text.width;
    total.left = text.left;
    total.format = text.format;
    total.font = m_fonts.total;
    label.font = m_fonts.total;
}

void ReportPlacing::PlaceChildTotals(ReportTemplate &report, int n, int m, const QString &column) const
{
    using reportplacing_detail::numbered;
    const ReportControl &text = report.at(numbered("Text", n));
    // lblSubTotal and SubTotal m exist only in the grouped design, so on the other design at()
    // throws here.
    ReportControl &subLabel = report.at(QStringLiteral("lblSubTotal"));
    ReportControl &label = report.at(QStringLiteral("lblTotal"));
    ReportControl &subTotal = report.at(numbered("SubTotal", m));
    ReportControl &total = report.at(numbered("Total", m));
    for (ReportControl *sum : {&subTotal, &total}) {
        sum->dataMember = QStringLiteral("Child");
        sum->dataField = column;
        sum->visible = true;
        sum->width = text.width;
        sum->left = text.left;
        sum->format = text.format;
    }
    subTotal.top = subLabel.top;
    total.top = label.top;
    subLabel.visible = true;
    label.visible = true;
    for (ReportControl *each : {&subTotal, &total, &subLabel, &label})
        each->font = m_fonts.total;
}

}  // namespace tiz::reports
