#include "platform/grid/columnwidths.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <cmath>

namespace tiz::grid {

namespace {

// The width of `text`, measured only as far as `widest`: shaping a cell of
// millions of letters (a memo read from a workbook) took minutes, and a
// column wider than the screen shows no more of it. A long text is measured
// by prefixes that double, so the work stays near what the widest column
// shows.
constexpr qsizetype kFirstPrefix = 256;

// Widths of the short texts measured lately, per font: a document's grid
// measures the same codes, prices and amounts at every load, and shaping
// each again was most of the work of reading a saved document back.
class MeasuredTexts
{
public:
    qreal width(const QString &fontKey, const QFontMetricsF &metrics, const QString &text)
    {
        if (fontKey != m_fontKey) {
            m_widths.clear();
            m_fontKey = fontKey;
        }
        if (const auto known = m_widths.constFind(text); known != m_widths.constEnd())
            return *known;
        if (m_widths.size() >= kMostTexts)
            m_widths.clear();
        const qreal width = metrics.horizontalAdvance(text);
        m_widths.insert(text, width);
        return width;
    }

private:
    static constexpr qsizetype kMostTexts = 4096;
    QString m_fontKey;
    QHash<QString, qreal> m_widths;
};

qreal shortTextWidth(const QString &fontKey, const QFontMetricsF &metrics, const QString &text)
{
    // Widgets are measured on the thread that shows them alone.
    static MeasuredTexts measured;
    return measured.width(fontKey, metrics, text);
}

// `fontKey`: the key of the font `metrics` measure.
qreal widthUpTo(const QString &fontKey, const QFontMetricsF &metrics, const QString &text, qreal widest)
{
    if (text.size() <= kFirstPrefix)
        return qMin(shortTextWidth(fontKey, metrics, text), widest);
    for (qsizetype length = kFirstPrefix; length < text.size(); length *= 2) {
        const qreal width = metrics.horizontalAdvance(text.left(length));
        if (width >= widest)
            return widest;
    }
    return qMin(metrics.horizontalAdvance(text), widest);
}

// The widest a column is made: the width of the screen the table stands on.
qreal widestColumn(const QTableView &table)
{
    const QScreen *screen = table.screen();
    return screen ? qMax(1, screen->availableGeometry().width()) : 4096;
}

}  // namespace

int ColumnWidths::needed(const QTableView &table, int column)
{
    const QAbstractItemModel *model = table.model();
    if (!model || column < 0 || column >= model->columnCount())
        return 0;
    const QHeaderView *header = table.horizontalHeader();
    int width = header->isHidden() ? 0 : header->sectionSizeHint(column);
    // A cell's text stands between the focus frame's margins and the grid
    // line; its width is fractional, and a pixel short elides it.
    const int margins = 2 * (table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1) + 1;
    const QFontMetricsF metrics(table.font());
    const QString fontKey = table.font().key();
    const qreal widest = widestColumn(table);
    const int rows = model->rowCount();
    const int top = qMax(0, table.verticalHeader()->logicalIndexAt(0));
    for (int row = top, measured = 0; row < rows && measured < kMeasuredRows; ++row) {
        if (table.isRowHidden(row))
            continue;
        ++measured;
        const QString text = model->index(row, column).data(Qt::DisplayRole).toString();
        if (!text.isEmpty())
            width = qMax(width, int(std::ceil(widthUpTo(fontKey, metrics, text, widest))) + margins);
    }
    return width;
}

void ColumnWidths::widen(QTableView &table, int column)
{
    const int width = needed(table, column);
    if (table.columnWidth(column) < width)
        table.setColumnWidth(column, width);
}

void ColumnWidths::widenAll(QTableView &table)
{
    if (!table.model())
        return;
    for (int column = 0; column < table.model()->columnCount(); ++column)
        if (!table.isColumnHidden(column))
            widen(table, column);
}

}  // namespace tiz::grid
