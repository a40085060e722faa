// What the grid's cell painter draws: every cell a user sees (aligned text,
// elided long text, numbers at the right, the marked rows, the current row's
// tint, the focus frame, a disabled or inactive grid, a right-to-left
// layout) comes out pixel for pixel as the widget style's own item drawing
// makes it, also when it is drawn again from the texts it keeps.
#include "platform/grid/celltextpainter.h"
#include "platform/grid/gridcelldelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace tiz::grid;

namespace {

// The grid's delegate with every cell drawn by the style, as before the
// cell painter: the picture a user must keep seeing.
class StyleDrawnCells : public GridCellDelegate
{
public:
    using GridCellDelegate::GridCellDelegate;
    // The reference picture. The option is copied so that initStyleOption can fill in text,
    // alignment and features from the index without changing the caller's option. The whole cell
    // then goes to the style's CE_ItemViewItem: the widget's style when the option names a widget,
    // the application style otherwise.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
    }
};

// The view's own cell options, for painting single cells outside it.
class CellView : public QTableView
{
public:
    // initViewItemOption is protected in QTableView, and this subclass makes it reachable. It
    // gives the font, palette, alignment and state the view itself would hand a delegate. The rect
    // is the cell's place in the viewport, and State_Enabled is added so the cell is drawn as
    // enabled.
    QStyleOptionViewItem optionFor(const QModelIndex &index)
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = visualRect(index);
        option.state |= QStyle::State_Enabled;
        return option;
    }
};

// Pixels that differ between two pictures of the same size (all when the
// sizes differ).
int differingPixels(const QImage &a, const QImage &b)
{
    // A size mismatch returns one more than a's area, so the count is never zero, even for an
    // empty a: a 0x0 picture against a 10x10 one gives 1.
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    // Both pictures are read as 32-bit ARGB, so pixel() compares one encoding on both sides,
    // whatever format each picture had.
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x)
            differing += left.pixel(x, y) != right.pixel(x, y) ? 1 : 0;
    return differing;
}

// This text is cut short in the 120-pixel Note column. The last row holds only its first 20
// characters, which gives a shorter text in the same column.
const char *const kLongText = "A very long item description that never fits in its narrow column";

// One model and one view serve both pictures. expectDrawnAsTheStyleDraws swaps the delegate on the
// same view, so layout, selection and focus are the same for both grabs.
class GridCellPaintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.setColumnCount(5);
        model.setHorizontalHeaderLabels({ "Item", "Price", "Code", "Note", "Empty" });
        // The rows cover an empty item and code, non-ASCII letters, a negative price, a long
        // grouped price, the long note and a shortened one. Column 4 is empty in every row.
        const struct
        {
            QString item, price, code, note;
        } rows[] = {
            { "Widget", "1,234.50", "W-1", kLongText },
            { "Gear, small", "0.00", "G-2", "short" },
            { QStringLiteral("Ærø crème brûlée"), "-17.25", "Ü-3", kLongText },
            { "", "999,999,999.99", "", "" },
            { "Bolt", "12", "B-5", "x" },
            { "Nut", "3.5", "N-6", QString(kLongText).left(20) },
        };
        for (const auto &row : rows) {
            QList<QStandardItem *> cells { new QStandardItem(row.item), new QStandardItem(row.price),
                new QStandardItem(row.code), new QStandardItem(row.note), new QStandardItem() };
            // Price is right-aligned and Code is centred through the model's alignment role, so
            // the alignment cases reach the delegates from the data.
            cells[1]->setData(QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)),
                              Qt::TextAlignmentRole);
            cells[2]->setData(QVariant::fromValue(Qt::Alignment(Qt::AlignHCenter | Qt::AlignVCenter)),
                              Qt::TextAlignmentRole);
            model.appendRow(cells);
        }
        view.setModel(&model);
        // With word wrap off, the cells carry no WrapText feature, which canPaint refuses in the
        // second test, so these rows stay with the grid's own painter.
        view.setWordWrap(false);
        view.setItemDelegate(&painted);
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.verticalHeader()->setDefaultSectionSize(20);
        view.setColumnWidth(0, 90);
        view.setColumnWidth(1, 70);
        view.setColumnWidth(2, 40);
        view.setColumnWidth(3, 120);
        view.resize(520, 220);
    }

    void useStyle(const char *name)
    {
        style.reset(QStyleFactory::create(QString::fromLatin1(name)));
        ASSERT_TRUE(style) << name;
        view.setStyle(style.get());
    }

    // The delegate is set before grabbing so the viewport is rendered with it. grab() paints at
    // once, so no event-loop turn is needed between the two calls.
    QImage drawnBy(QAbstractItemDelegate &delegate)
    {
        view.setItemDelegate(&delegate);
        return view.viewport()->grab().toImage();
    }

    // The rows a user sees, drawn by the grid's painter and by the style.
    void expectDrawnAsTheStyleDraws(const char *what)
    {
        // The grid's painter draws first and is put back at the end, so the next case's setUp runs
        // with the grid's own delegate in place.
        const QImage ours = drawnBy(painted);
        const QImage theirs = drawnBy(styleDrawn);
        EXPECT_EQ(differingPixels(ours, theirs), 0) << what;
        view.setItemDelegate(&painted);
    }

    QStandardItemModel model;
    CellView view;
    GridCellDelegate painted;
    StyleDrawnCells styleDrawn;
    std::unique_ptr<QStyle> style;
};

// The cases build on each other, because each setUp adds to the state the earlier ones left. For
// example, the short rows are drawn in the bold larger font, with narrower columns and marked
// rows. After each style only enabled, direction, font and row height are put back; the selection,
// current index and column widths carry over to the second style.
TEST_F(GridCellPaintTest, EveryStateOfTheGridLooksAsTheStyleDrawsIt)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    struct Case
    {
        const char *what;
        std::function<void()> setUp;
    };
    const Case cases[] = {
        { "plain rows", [] {} },
        { "the current row's tint", [&] { view.setCurrentIndex(model.index(2, 1)); } },
        { "marked rows",
          [&] {
              // Rows 1 and 3 are selected whole, so every one of their cells carries
              // State_Selected. Row 3 is the one with the empty item and the longest price.
              view.selectionModel()->select(model.index(1, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
              view.selectionModel()->select(model.index(3, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
          } },
        { "the focus frame", [&] { view.setFocus(); view.activateWindow(); } },
        { "an inactive window", [&] { view.clearFocus(); } },
        { "a narrower column", [&] { view.setColumnWidth(3, 61); view.setColumnWidth(1, 33); } },
        { "a bold larger font",
          [&] {
              QFont font = view.font();
              font.setBold(true);
              font.setPointSizeF(font.pointSizeF() * 1.3);
              view.setFont(font);
          } },
        { "short rows", [&] { view.verticalHeader()->setDefaultSectionSize(9); } },
        { "right to left", [&] { view.setLayoutDirection(Qt::RightToLeft); } },
        { "a disabled grid", [&] { view.setEnabled(false); } },
    };
    for (const char *styleName : { "Fusion", "Windows" }) {
        useStyle(styleName);
        for (const Case &c : cases) {
            c.setUp();
            expectDrawnAsTheStyleDraws((QByteArray(styleName) + ": " + c.what).constData());
        }
        view.setEnabled(true);
        view.setLayoutDirection(Qt::LeftToRight);
        view.setFont(QFont());
        view.verticalHeader()->setDefaultSectionSize(20);
    }
}

// Single cells painted outside a view: which ones the painter takes, and
// that a text drawn again from what it keeps is the same picture.
TEST_F(GridCellPaintTest, PlainCellsAreLaidOutOnceAndDrawnTheSameFromWhatIsKept)
{
    useStyle("Fusion");
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    CellTextPainter painter;
    // Both ways draw onto a fresh white picture the size of the viewport, so a comparison sees
    // only the one cell. The painter is given the style directly, while the style's own drawing
    // gets the view as its widget.
    const auto draw = [&](const QStyleOptionViewItem &cell, bool ours) {
        QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter on(&image);
        if (ours)
            painter.paint(&on, cell, style.get());
        else
            style->drawControl(QStyle::CE_ItemViewItem, &cell, &on, &view);
        return image;
    };
    // The cell is filled by hand: the display text, HasDisplay, and the model's alignment only
    // when the model gives one. Otherwise the view's default alignment stays.
    const auto cellOption = [&](int row, int column) {
        QStyleOptionViewItem cell = view.optionFor(model.index(row, column));
        cell.text = model.index(row, column).data().toString();
        cell.features |= QStyleOptionViewItem::HasDisplay;
        const QVariant alignment = model.index(row, column).data(Qt::TextAlignmentRole);
        if (alignment.isValid())
            cell.displayAlignment = alignment.value<Qt::Alignment>();
        return cell;
    };

    // Texts no other test lays out at these sizes.
    model.setData(model.index(0, 3), QStringLiteral("%1 (kept)").arg(QLatin1String(kLongText)));
    model.setData(model.index(0, 1), QStringLiteral("7,654.32"));
    // keptTexts is asked of the class, not of one painter, so it counts layouts kept across all
    // painters in the process. Each check counts from the value read here, not from zero.
    const int keptBefore = CellTextPainter::keptTexts();
    QStyleOptionViewItem elided = cellOption(0, 3);
    ASSERT_TRUE(CellTextPainter::canPaint(elided, style.get()));
    // The first draw lays out the elided text and keeps it, which raises the count by one. The
    // second draw uses what was kept, and both must match the style's drawing.
    const QImage first = draw(elided, true);
    EXPECT_EQ(CellTextPainter::keptTexts(), keptBefore + 1);
    EXPECT_EQ(differingPixels(draw(elided, true), first), 0) << "drawn again from the kept layout";
    EXPECT_EQ(CellTextPainter::keptTexts(), keptBefore + 1) << "nothing laid out again";
    EXPECT_EQ(differingPixels(first, draw(elided, false)), 0);

    // A selected copy must still match the style while reusing the layout kept for the unselected
    // cell.
    QStyleOptionViewItem marked = elided;
    marked.state |= QStyle::State_Selected;
    EXPECT_EQ(differingPixels(draw(marked, true), draw(marked, false)), 0) << "the same text marked";
    EXPECT_EQ(CellTextPainter::keptTexts(), keptBefore + 1) << "the colour is no part of the layout";

    QStyleOptionViewItem narrower = elided;
    // 17 pixels less width changes where the text is cut, so a second layout is kept for the same
    // text and the count reaches keptBefore + 2.
    narrower.rect.setWidth(elided.rect.width() - 17);
    EXPECT_EQ(differingPixels(draw(narrower, true), draw(narrower, false)), 0) << "a narrower cell";
    EXPECT_EQ(CellTextPainter::keptTexts(), keptBefore + 2) << "elided again for the narrower cell";

    QStyleOptionViewItem number = cellOption(0, 1);
    EXPECT_EQ(differingPixels(draw(number, true), draw(number, false)), 0);
    EXPECT_EQ(CellTextPainter::keptTexts(), keptBefore + 3);

    // Another grid showing the same text uses what the first laid out.
    CellTextPainter another;
    // A second CellTextPainter draws the same price cell. The count stays at keptBefore + 3, so
    // what is kept is shared between painters.
    QImage again(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    again.fill(Qt::white);
    {
        QPainter on(&again);
        another.paint(&on, number, style.get());
    }
    EXPECT_EQ(differingPixels(again, draw(number, false)), 0);
    EXPECT_EQ(CellTextPainter::keptTexts(), keptBefore + 3) << "nothing laid out for the other grid";

    // What the style must draw itself.
    const struct
    {
        const char *what;
        std::function<void(QStyleOptionViewItem &)> change;
    } apart[] = {
        { "the focus frame", [](QStyleOptionViewItem &c) { c.state |= QStyle::State_HasFocus; } },
        { "an open editor", [](QStyleOptionViewItem &c) { c.state |= QStyle::State_Editing; } },
        { "two lines", [](QStyleOptionViewItem &c) { c.text = QStringLiteral("one\ntwo"); } },
        { "word wrap", [](QStyleOptionViewItem &c) { c.features |= QStyleOptionViewItem::WrapText; } },
        { "a check box", [](QStyleOptionViewItem &c) { c.features |= QStyleOptionViewItem::HasCheckIndicator; } },
        { "an icon", [](QStyleOptionViewItem &c) { c.features |= QStyleOptionViewItem::HasDecoration; } },
    };
    // Each case starts from the elided cell that canPaint accepted above and changes one thing, so
    // each refusal comes from that one change.
    for (const auto &c : apart) {
        QStyleOptionViewItem cell = elided;
        c.change(cell);
        EXPECT_FALSE(CellTextPainter::canPaint(cell, style.get())) << c.what;
    }
}

}  // namespace
