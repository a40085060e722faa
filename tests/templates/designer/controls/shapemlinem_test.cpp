// The shape and line controls: their start values as drawn, resizing, the
// five events passed on unchanged, and the hidden line of a shape.
#include "templates/designer/controls/designercontrolevents.h"
#include "templates/designer/controls/linem.h"
#include "templates/designer/controls/shapem.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tiz::templates;

namespace {

// What a control passed on, one line per event.
class EventLog : public DesignerControlEvents
{
public:
    // One formatted line per call, in the order the control made the calls.
    QStringList lines;

    void controlMouseDown(int id, int button, int shift, double x, double y) override
    {
        // QString::arg prints a whole double without decimals, so an x of 30.0 is logged as "30".
        lines << QStringLiteral("down %1 %2 %3 %4 %5").arg(id).arg(button).arg(shift).arg(x).arg(y);
    }
    void controlMouseMove(int id, int button, int shift, double x, double y) override
    {
        lines << QStringLiteral("move %1 %2 %3 %4 %5").arg(id).arg(button).arg(shift).arg(x).arg(y);
    }
    void controlMouseUp(int id, int button, int shift, double x, double y) override
    {
        lines << QStringLiteral("up %1 %2 %3 %4 %5").arg(id).arg(button).arg(shift).arg(x).arg(y);
    }
    void controlKeyDown(int id, int keyCode, int shift) override
    {
        lines << QStringLiteral("key %1 %2 %3").arg(id).arg(keyCode).arg(shift);
    }
    // Logged on a real size change only. The second setSize in the resize test adds no line.
    void controlResized(int id) override { lines << QStringLiteral("resize %1").arg(id); }
};

// The scene at 96 dpi and one pixel per 15 twips: 3000 x 1500 twips.
QImage drawn(QGraphicsScene &scene)
{
    // 3780 dots per metre is 96 dpi. Rendering 3000 × 1500 scene units into 200 × 100 pixels puts
    // 15 units on each pixel, so for example x = 150 lands on pixel 10.
    QImage image(200, 100, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(0, 0, 200, 100), QRectF(0, 0, 3000, 1500), Qt::IgnoreAspectRatio);
    return image;
}

bool black(const QImage &image, int x, int y)
{
    // Any pixel with a grey level below 100 counts as black, which tolerates antialiasing.
    return qGray(image.pixel(x, y)) < 100;
}

// A one-pixel pen lands on the pixel of its edge or the one before it.
bool blackNear(const QImage &image, int x, int y)
{
    return black(image, x, y) || black(image, x - 1, y) || black(image, x, y - 1);
}

}  // namespace

TEST(ShapeAndLineControls, StartValuesAreTheLoadValuesAndDrawAsTheyPrint)
{
    // Built with no event listener, as the print loader would.
    ShapeM shape(1, nullptr);
    EXPECT_EQ(shape.Shape(), 0);
    EXPECT_EQ(shape.BorderColor(), 0);
    EXPECT_EQ(shape.BackColor(), 0xFFFFFF);
    EXPECT_EQ(shape.Backstyle(), 1);
    EXPECT_EQ(shape.BorderStyle(), 1);
    EXPECT_EQ(shape.BorderWidth(), 1);
    EXPECT_EQ(shape.DrawMode(), 13);
    EXPECT_EQ(shape.FillColor(), 0xFFC0C0);
    EXPECT_EQ(shape.FillStyle(), 0);
    EXPECT_TRUE(shape.ShapeVisible());
    EXPECT_FALSE(shape.LineVisible());
    LineM line(2, nullptr);
    EXPECT_EQ(line.BorderColor(), 0);
    EXPECT_EQ(line.BorderStyle(), 1);
    EXPECT_EQ(line.BorderWidth(), 1);
    EXPECT_EQ(line.DrawMode(), 13);
    EXPECT_TRUE(line.LineVisible());
    // The default line runs horizontally from (180, 180) to (1512, 180) in its own coordinates.
    EXPECT_EQ(QRectF(QPointF(line.LX1(), line.LY1()), QPointF(line.LX2(), line.LY2())),
              QRectF(QPointF(180, 180), QPointF(1512, 180)));

    // On a band: the shape's outline in black, its inside left as the paper
    // (print draws no fill); the line from (180, 180) to (1512, 180).
    QGraphicsScene scene;
    auto *shapeOnBand = new ShapeM(1, nullptr);
    scene.addItem(shapeOnBand);
    shapeOnBand->setPos(150, 150);
    shapeOnBand->setSize(QSizeF(1500, 750));  // pixels 10 .. 110 across, 10 .. 60 down
    auto *lineOnBand = new LineM(2, nullptr);
    scene.addItem(lineOnBand);
    // The band offset of 900 plus the line's y of 180 gives 1080 units, which is pixel row 72. The
    // end at x 1512 is pixel 100.8, so pixel 110 lies past it.
    lineOnBand->setPos(0, 900);
    lineOnBand->setSize(QSizeF(1600, 400));
    const QImage image = drawn(scene);
    EXPECT_TRUE(blackNear(image, 10, 35));
    EXPECT_TRUE(blackNear(image, 60, 10));
    EXPECT_TRUE(blackNear(image, 110, 35));
    // The centre pixel must be pure white, since the default fill colour is not painted.
    EXPECT_EQ(image.pixel(60, 35), qRgb(255, 255, 255));
    EXPECT_TRUE(blackNear(image, 50, 72));  // y 1080 twips
    EXPECT_FALSE(black(image, 50, 76));
    EXPECT_FALSE(black(image, 110, 72));  // past x 1512
}

TEST(ShapeAndLineControls, AResizedShapeFillsItAndALineKeepsItsEnds)
{
    EventLog log;
    // One listener serves both controls, so their resize lines interleave in call order.
    ShapeM shape(4, &log);
    shape.setBorderWidth(5);
    shape.setSize(QSizeF(2000, 1000));
    // With a border width of 5, both bounds still equal the new size exactly, with no inset for
    // the border.
    EXPECT_EQ(shape.shapeBounds(), QRectF(0, 0, 2000, 1000));
    EXPECT_EQ(shape.pictureBounds(), QRectF(0, 0, 2000, 1000));
    shape.setSize(QSizeF(2000, 1000));  // no change, no event
    LineM line(5, &log);
    line.setLX1(10);
    line.setLY1(20);
    line.setLX2(300);
    line.setLY2(40);
    // Resizing the line's box leaves its ends where they were set.
    line.setSize(QSizeF(600, 800));
    EXPECT_EQ(QRectF(QPointF(line.LX1(), line.LY1()), QPointF(line.LX2(), line.LY2())),
              QRectF(QPointF(10, 20), QPointF(300, 40)));
    // Exactly one line per control. The setters above log nothing, and neither does the repeated
    // size.
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("resize 4"), QStringLiteral("resize 5")}));
}

TEST(ShapeAndLineControls, MouseAndKeysArePassedOnAsTheyCame)
{
    EventLog log;
    QGraphicsScene scene;
    auto *shape = new ShapeM(7, &log);
    scene.addItem(shape);
    shape->setPos(100, 200);
    shape->setSize(QSizeF(1000, 500));
    auto *line = new LineM(8, &log);
    scene.addItem(line);
    line->setPos(2000, 0);
    line->setSize(QSizeF(765, 390));
    // Drops the resize lines produced while setting up the items.
    log.lines.clear();

    const struct
    {
        QGraphicsItem *item;
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        QPointF at;
        // The coordinates are local to the item. The shape at (100, 200) pressed at (30, 40) logs
        // 30 40. Left, right and no button log as 1, 2 and 0; Shift, Control and Alt log as 1, 2
        // and 4.
        const char *passed;
    } mouseCases[] = {
        {shape, QEvent::GraphicsSceneMousePress, Qt::LeftButton, Qt::NoModifier, {30, 40}, "down 7 1 0 30 40"},
        {shape, QEvent::GraphicsSceneMouseRelease, Qt::RightButton, Qt::ShiftModifier, {5, 6}, "up 7 2 1 5 6"},
        {line, QEvent::GraphicsSceneMousePress, Qt::RightButton, Qt::ControlModifier, {700, 300}, "down 8 2 2 700 300"},
        {line, QEvent::GraphicsSceneMouseMove, Qt::NoButton, Qt::AltModifier, {1, 2}, "move 8 0 4 1 2"},
    };
    for (const auto &c : mouseCases) {
        QGraphicsSceneMouseEvent event(c.type);
        event.setButton(c.button);
        // A move carries no held buttons. A press or release holds just its own button.
        event.setButtons(c.type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::MouseButtons(c.button));
        event.setModifiers(c.modifiers);
        event.setPos(c.at);
        event.setScenePos(c.item->mapToScene(c.at));
        scene.sendEvent(c.item, &event);
        ASSERT_FALSE(log.lines.isEmpty());
        // takeLast checks only the newest line and removes it, so each case sees only its own
        // output.
        EXPECT_EQ(log.lines.takeLast(), QLatin1String(c.passed));
    }

    // Delete and Shift+A go to the shape first and then to the line. The expected lines below hold
    // the key codes 46 and 65, each with its shift value.
    for (QGraphicsItem *item : {static_cast<QGraphicsItem *>(shape), static_cast<QGraphicsItem *>(line)}) {
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        scene.sendEvent(item, &del);
        QKeyEvent shifted(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier);
        scene.sendEvent(item, &shifted);
    }
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("key 7 46 0"), QStringLiteral("key 7 65 1"),
                                      QStringLiteral("key 8 46 0"), QStringLiteral("key 8 65 1")}));
}

TEST(ShapeAndLineControls, TheHiddenLinesWidthIsNotTheShapesBorder)
{
    ShapeM shape(1, nullptr);
    // The shape's own border width and the width of its hidden line are stored separately, so
    // setting one leaves the other unchanged.
    shape.setBorderWidth(3);
    shape.setLBorderWidth(9);
    EXPECT_EQ(shape.LBorderWidth(), 9);
    EXPECT_EQ(shape.BorderWidth(), 3);
}
