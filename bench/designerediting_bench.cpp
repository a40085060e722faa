// Compare in one run (the time per iteration is one pointer move, with the
// viewport repainted before the next):
//   RubberBandStep/2000 against RubberBandStep/20: within 1.5x.
//   ElementMove/2000 against ElementMove/20: within 1.5x.
//   ShapeOutlineMove/2000 against ShapeOutlineMove/20: within 1.5x.
// Every element stands in one band, in a grid of cells. The first twenty
// fill the corner where the rubber band is drawn and the elements move, so
// both sizes have the same elements under the pointer; the others lie
// elsewhere in the band, on screen and off it. The "paints" counter shows
// that every move reached the screen.

#include "templates/catalogue/templatefieldcatalogue.h"
#include "templates/designer/designerdocument.h"
#include "templates/designer/designerpictures.h"
#include "templates/designer/designerprototypes.h"
#include "templates/designer/scene/designerscene.h"
#include "templates/designer/designerselection.h"
#include "templates/designer/designertool.h"
#include "templates/designer/editing/designeredititems.h"
#include "templates/designer/editing/designerediting.h"

#include <QApplication>
#include <QGraphicsView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tiz::templates;

namespace {

constexpr double kCellWidth = 1200;
constexpr double kCellHeight = 400;
constexpr int kColumns = 50;
// The corner the pointer works in: the first twenty elements' cells.
constexpr int kCornerColumns = 5;
constexpr int kCornerRows = 4;
constexpr int kCornerCount = kCornerColumns * kCornerRows;
// The element kinds in turn: label, field, shape, line.
constexpr int kKinds[] = {0, 1, 4, 5};

// Which cell element i takes: the corner first, then the rest of the grid.
QPointF cellOf(int i)
{
    if (i < kCornerCount)
        return {(i % kCornerColumns) * kCellWidth, (i / kCornerColumns) * kCellHeight};
    const int rest = i - kCornerCount;
    // Row by row, leaving out the corner's cells.
    int cell = 0, seen = -1;
    for (;; ++cell) {
        const int column = cell % kColumns, row = cell / kColumns;
        if (column < kCornerColumns && row < kCornerRows)
            continue;
        if (++seen == rest)
            return {column * kCellWidth, row * kCellHeight};
    }
}

TemplateElement elementAt(int i)
{
    const int kind = kKinds[i % int(std::size(kKinds))];
    TemplateElement element = DesignerPrototypes::of(kind);
    element.band = TemplateBand::Head;
    const QPointF cell = cellOf(i);
    element.left = cell.x() + 100;
    element.top = cell.y() + 60;
    element.width = 1000;
    element.height = 280;
    if (auto *label = std::get_if<LabelElement>(&element.content))
        label->text = QStringLiteral("Label %1").arg(i);
    if (auto *field = std::get_if<FieldElement>(&element.content)) {
        field->text = QStringLiteral("Customer Name");
        field->tagOrData = QStringLiteral("cCompanyName");
    }
    if (auto *line = std::get_if<LineElement>(&element.content)) {
        line->x1 = 100;
        line->y1 = 140;
        line->x2 = 900;
        line->y2 = 140;
    }
    return element;
}

// The designer's page in a view at 15 twips per pixel, with `count`
// elements in the head band, shown and painted once.
class EditingView : public QObject
{
public:
    explicit EditingView(int count)
        : pictures(folder.path()), scene(document, pictures), editing(document, catalogue),
          items(scene, [](DesignerHandles, int, DesignerEditItems::HandleEvent, int, QPointF) {}), view(&scene)
    {
        const int rows = (count + kColumns - 1) / kColumns;
        document.setPageSize(kColumns * kCellWidth, std::max(rows, kCornerRows) * kCellHeight + 2000);
        document.setBandHeight(TemplateBand::Head, std::max(rows, kCornerRows) * kCellHeight);
        document.layOutBands();
        for (int i = 0; i < count; ++i)
            document.addElement(elementAt(i));
        gDesignerSelection = noDesignerSelection;
        gDesignerTool = QStringLiteral("none");
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.setTransform(QTransform::fromScale(1.0 / 15, 1.0 / 15));
        view.resize(1280, 720);
        view.viewport()->installEventFilter(this);
        view.show();
        settle();
    }
    ~EditingView() override
    {
        gDesignerSelection = noDesignerSelection;
        gDesignerTool = QStringLiteral("none");
    }

    // Shows what the last step changed: the scene's dirty items reach the
    // view, and the view repaints what they cover.
    void repaint()
    {
        items.sync(editing);
        const int before = paints;
        for (int round = 0; round < 8 && paints == before; ++round)
            QApplication::processEvents();
    }
    void settle()
    {
        for (int round = 0; round < 8; ++round)
            QApplication::processEvents();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }

    QTemporaryDir folder;
    DesignerDocument document;
    DesignerPictures pictures;
    DesignerScene scene;
    TemplateFieldCatalogue catalogue;
    DesignerEditing editing;
    DesignerEditItems items;
    QGraphicsView view;
    int paints = 0;
};

// Two pointer places in the corner, taken in turn.
QPointF stepTo(std::int64_t n, QPointF a, QPointF b)
{
    return n % 2 == 0 ? a : b;
}

void report(benchmark::State &state, const EditingView &view, int paintsBefore)
{
    state.counters["paints"] = benchmark::Counter(double(view.paints - paintsBefore), benchmark::Counter::kAvgIterations);
}

void RubberBandStep(benchmark::State &state)
{
    EditingView view(int(state.range(0)));
    gDesignerTool = QStringLiteral("shape");
    view.editing.bandPressed(TemplateBand::Head, {150, 150});
    const int paintsBefore = view.paints;
    std::int64_t n = 0;
    for (auto _ : state) {
        view.editing.bandMoved(DesignerEditing::leftButton, stepTo(n++, {5400, 1300}, {5700, 1500}));
        view.repaint();
    }
    report(state, view, paintsBefore);
}

void ElementMove(benchmark::State &state)
{
    EditingView view(int(state.range(0)));
    const int label = 0;
    view.editing.select(label);
    view.editing.beginElementMove(label);
    view.repaint();
    const int paintsBefore = view.paints;
    std::int64_t n = 0;
    for (auto _ : state) {
        view.editing.moveElementLive(label, stepTo(n++, {100, 60}, {400, 300}));
        view.repaint();
    }
    report(state, view, paintsBefore);
}

void ShapeOutlineMove(benchmark::State &state)
{
    EditingView view(int(state.range(0)));
    const int shape = 2;
    view.editing.shapePressed(shape, DesignerEditing::leftButton, {10, 10});
    view.repaint();
    const int paintsBefore = view.paints;
    std::int64_t n = 0;
    for (auto _ : state) {
        view.editing.shapeMoved(shape, DesignerEditing::leftButton, stepTo(n++, {400, 200}, {1300, 600}));
        view.repaint();
    }
    report(state, view, paintsBefore);
}

}  // namespace

BENCHMARK(RubberBandStep)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ElementMove)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ShapeOutlineMove)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);
