/*
 * Draws the grid's cells, tints the current row, and gives each cell whose model sets ButtonRole a
 * drop-down button at its right edge. Plain cells go to CellTextPainter when it can paint them and
 * to the style otherwise. Button cells paint their text in a narrowed rectangle, then a raised
 * bevel with a down arrow on top. buttonRect() places the button when painting, when laying an
 * editor beside it and when testing a mouse release, so all three agree on where the button is.
 */
#include "platform/grid/gridcelldelegate.h"

#include "platform/grid/celltextpainter.h"
#include "platform/grid/recordsetmodel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace tiz::grid {

namespace {

bool hasButton(const QModelIndex &index)
{
    return index.data(RecordsetModel::ButtonRole).toBool();
}

QStyle *styleOf(const QWidget *widget)
{
    return widget ? widget->style() : QApplication::style();
}

}  // namespace

GridCellDelegate::GridCellDelegate(QObject *parent)
    : QStyledItemDelegate(parent), m_text(std::make_unique<CellTextPainter>())
{
}

GridCellDelegate::~GridCellDelegate() = default;

QRect GridCellDelegate::buttonRect(const QRect &cellRect, const QWidget *widget)
{
    const int extent = styleOf(widget)->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget);
    // The button is a scroll bar's width but never wider than the cell: with a 17-pixel extent, a
    // 12-pixel cell gets a 12-pixel button that fills it.
    const int width = std::min(cellRect.width(), extent);
    // right() is inclusive, hence the +1: a cell from x 0 to 99 with a 17-pixel button puts the
    // button at 83 to 99.
    return QRect(cellRect.right() - width + 1, cellRect.top(), width, cellRect.height());
}

QColor GridCellDelegate::currentRowColour(const QPalette &palette)
{
    // Each channel is (2 × base + mark) / 3, truncated: a white base and a mark of 0,120,215 give
    // 170,210,241.
    const QColor base = palette.color(QPalette::Base);
    const QColor mark = palette.color(QPalette::Highlight);
    // A third of the way from the background to the marking colour.
    return QColor((2 * base.red() + mark.red()) / 3, (2 * base.green() + mark.green()) / 3,
                  (2 * base.blue() + mark.blue()) / 3);
}

void GridCellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const auto *view = qobject_cast<const QAbstractItemView *>(option->widget);
    // Selected cells keep the style's selection colour, and a delegate whose widget is not an item
    // view has no current index to compare against.
    if (!view || option->state & QStyle::State_Selected)
        return;
    const QModelIndex current = view->currentIndex();
    // Only rows are compared, so every column of the current row gets the tint, not just the
    // current cell.
    if (current.isValid() && current.row() == index.row())
        option->backgroundBrush = currentRowColour(option->palette);
}

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    if (!hasButton(index)) {
        QStyleOptionViewItem cell(option);
        // The tint has to be in the option before CellTextPainter decides whether it can draw the
        // cell.
        initStyleOption(&cell, index);
        QStyle *style = styleOf(option.widget);
        if (CellTextPainter::canPaint(cell, style))
            m_text->paint(painter, cell, style);
        else
            style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
        return;
    }
    const QRect button = buttonRect(option.rect, option.widget);
    QStyleOptionViewItem text(option);
    // The text ends one pixel left of the button, so it is clipped or elided before the button
    // instead of running under it.
    text.rect.setRight(button.left() - 1);
    // The base paint calls the overridden initStyleOption(), so the text part of a button cell
    // gets the current-row tint too.
    QStyledItemDelegate::paint(painter, text, index);

    QStyleOptionButton face;
    face.rect = button;
    // Only the enabled state is carried over; the bevel is always drawn raised and never as
    // pressed or hovered.
    face.state = option.state & QStyle::State_Enabled ? QStyle::State_Enabled : QStyle::State_None;
    face.state |= QStyle::State_Raised;
    QStyle *style = styleOf(option.widget);
    style->drawControl(QStyle::CE_PushButtonBevel, &face, painter, option.widget);
    QStyleOption arrow;
    // The arrow is inset 3 pixels on every side of the button face.
    arrow.rect = button.adjusted(3, 3, -3, -3);
    arrow.state = face.state;
    arrow.palette = option.palette;
    style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, option.widget);
}

void GridCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    if (hasButton(index)) {
        // The button stays visible and clickable beside the editor.
        QRect rect = editor->geometry();
        // The editor ends one pixel left of the button, the same edge the painted text uses.
        rect.setRight(buttonRect(option.rect, option.widget).left() - 1);
        editor->setGeometry(rect);
    }
}

bool GridCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                   const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const QEvent::Type type = event->type();
    // Only presses and releases are intercepted; a double-click on the button is handled by
    // GridView::mouseDoubleClickEvent.
    if (hasButton(index) && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The mouse position and option.rect are both in viewport coordinates, so no mapping is
        // needed.
        if (mouse->button() == Qt::LeftButton
            && buttonRect(option.rect, option.widget).contains(mouse->position().toPoint())) {
            // The press goes on to the view, which makes the cell current;
            // the release is the click and opens no editor.
            if (type == QEvent::MouseButtonPress)
                return false;
            emit buttonClicked(index);
            // Returning true consumes the release, so the base delegate cannot treat it as an edit
            // trigger.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace tiz::grid
