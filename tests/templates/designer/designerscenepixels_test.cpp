// The designer shows elements as they print: its scene, rendered at
// 300 dpi, equals the print painter's page of the same elements, pixel for
// pixel, and its grid's dots lie where the grid step puts them.
#include "platform/print/displaylistpainter.h"
#include "platform/print/fontmetricsmeasurer.h"
#include "platform/print/pagedisplaylist.h"
#include "support/temporaryappfolder.h"
#include "templates/designer/scene/designerband.h"
#include "templates/designer/designerdocument.h"
#include "templates/designer/designerpictures.h"
#include "templates/designer/scene/designerscene.h"
#include "templates/render/elementpageitems.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::templates;

namespace {

// 8640 x 4800 twips at 300 dpi: 1800 x 1000 pixels, 4.8 twips each.
constexpr double kWidth = 8640;
constexpr double kHeight = 4800;
constexpr int kDotsPerMetre = 11811;  // 300 dpi

QImage blankPage()
{
    QImage image(1800, 1000, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    image.fill(Qt::white);
    return image;
}

QImage rendered(DesignerScene &scene)
{
    QImage image = blankPage();
    QPainter painter(&image);
    scene.render(&painter, QRectF(0, 0, image.width(), image.height()), QRectF(0, 0, kWidth, kHeight),
                 Qt::IgnoreAspectRatio);
    return image;
}

TemplateElement boxed(TemplateBand band, double top, double left, double height, double width, ElementContent content)
{
    TemplateElement element;
    element.band = band;
    element.top = top;
    element.left = left;
    element.height = height;
    element.width = width;
    element.content = std::move(content);
    return element;
}

class DesignerPixels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor(10, 120, 200));
        QPainter(&picture).fillRect(0, 0, 20, 15, Qt::yellow);
        ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("logo.png"))));
    }

    QList<TemplateElement> elementsOfEveryKind() const
    {
        LabelElement label;
        label.text = QStringLiteral("Invoice No., thanks\r\nsecond line");
        label.bold = true;
        label.fontSize = 10;
        LabelElement right;
        right.text = QStringLiteral("Total");
        right.alignment = 1;
        right.foreColor = 255;
        right.backColor = 0xC0FFC0;
        FieldElement field;
        field.text = QStringLiteral("Customer name that is long enough to wrap in its box");
        field.tagOrData = QStringLiteral("cCompanyName");
        field.italic = true;
        ImageElement image;
        image.picturePath = folder.filePath(QStringLiteral("logo.png"));
        BarCodeElement code;
        code.symbology = QStringLiteral("Code128");
        code.constantCode = QStringLiteral("ABC-123");
        ShapeElement shape;
        shape.shape = 4;
        shape.borderWidth = 3;
        shape.borderColor = 16711680;
        LineElement line{180, 180, 1512, 300, 1, 2, 255, {}};
        return {
            boxed(TemplateBand::Head, 60, 120, 600, 3000, label),
            boxed(TemplateBand::Head, 60, 5000, 285, 1500, right),
            boxed(TemplateBand::Item, 40, 300, 285, 1548, field),
            boxed(TemplateBand::Footer, 100, 200, 900, 1200, image),
            boxed(TemplateBand::Footer, 100, 2000, 900, 2400, code),
            boxed(TemplateBand::Footer, 1200, 200, 588, 1236, shape),
            boxed(TemplateBand::Footer, 1200, 4000, 390, 1600, line),
        };
    }

    test::TemporaryAppFolder folder;
};

TEST_F(DesignerPixels, TheSceneAt300DpiIsThePaintersPageOfTheSameElements)
{
    DesignerDocument document;
    document.setPageSize(kWidth, kHeight);
    document.layOutBands();
    DesignerPictures pictures(folder.path());
    DesignerScene scene(document, pictures);
    scene.setGridShown(false);
    const QList<TemplateElement> elements = elementsOfEveryKind();
    for (const TemplateElement &element : elements)
        document.addElement(element);

    // The page under the elements: bands and dividers as the scene draws them.
    for (QGraphicsItem *item : scene.items())
        if (dynamic_cast<DesignerElementItem *>(item))
            item->setVisible(false);
    QImage expected = rendered(scene);
    const QImage bare = expected;
    for (QGraphicsItem *item : scene.items())
        if (dynamic_cast<DesignerElementItem *>(item))
            item->setVisible(true);

    // The same elements laid on a page by the shared mapping and painted by
    // the print painter, each band at its place on the designer's page.
    print::FontMetricsMeasurer measurer;
    print::PageDisplayList list;
    for (const TemplateElement &element : elements) {
        const QPointF corner = document.placement().bands[std::size_t(element.band)].topLeft();
        const ElementOrigin origin{corner.x(), corner.y(), 1};
        if (const TextElement *text = ElementPageItems::textOf(element)) {
            print::PageTextItem item = ElementPageItems::text(element, origin);
            for (const QString &line : ElementPageItems::lines(measurer, element, element.band, text->text)) {
                item.text = line;
                list.addText(item);
                item.top += ElementPageItems::lineHeight(item.fontSize);
            }
        } else if (const auto *image = std::get_if<ImageElement>(&element.content)) {
            list.addImage(ElementPageItems::image(element, origin, list.picture(image->picturePath, folder.path())));
        } else if (const auto *code = std::get_if<BarCodeElement>(&element.content)) {
            list.addBarCode(ElementPageItems::barCode(element, origin, code->constantCode));
        } else {
            list.addShape(ElementPageItems::shape(element, origin));
        }
    }
    {
        QPainter painter(&expected);
        print::DisplayListPainter().paintPage(painter, list, 1, 1.0);
    }

    const QImage actual = rendered(scene);
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            differing += actual.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_NE(actual, bare);  // the elements painted something
    if (differing > 0 && qEnvironmentVariableIsSet("TIZ_KEEP_PIXELS")) {
        actual.save(QStringLiteral("/tmp/designer-actual.png"));
        expected.save(QStringLiteral("/tmp/designer-expected.png"));
    }
    EXPECT_EQ(pictures.decodedFiles(), 1);
}

TEST_F(DesignerPixels, APictureNamingNoFileShowsTheLogoAndKeepsItsPath)
{
    QImage logo(20, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(folder.filePath(QStringLiteral("logo.jpg"))));
    DesignerDocument document;
    document.layOutBands();
    DesignerPictures pictures(folder.path());
    DesignerScene scene(document, pictures);
    const QString missing = folder.filePath(QStringLiteral("gone.bmp"));
    for (const QString &path : {missing, folder.filePath(QStringLiteral("logo.png")), missing})
        document.addElement(boxed(TemplateBand::Head, 0, 0, 600, 600, ImageElement{path}));
    for (int id = 0; id < 3; ++id)
        EXPECT_FALSE(scene.elementItem(id)->showsNothing()) << id;
    EXPECT_EQ(pictures.decodedFiles(), 2);  // logo.jpg once for both, logo.png
    const QString saved = document.text(TemplateTextVariant::Database).text;
    EXPECT_EQ(saved.count(missing), 2);
    EXPECT_FALSE(saved.contains(QStringLiteral("logo.jpg")));

    // Without a logo the box stays empty and shows its outline.
    DesignerPictures none(folder.filePath(QStringLiteral("nowhere")));
    EXPECT_EQ(none.picture(missing), nullptr);
}

TEST_F(DesignerPixels, GridDotsLieOnTheStepsOfTheBand)
{
    DesignerDocument document;
    document.setPageSize(kWidth, kHeight);
    document.layOutBands();
    DesignerPictures pictures(folder.path());
    DesignerScene scene(document, pictures);
    scene.setGridStep(480);  // 100 pixels at 300 dpi
    const QImage image = rendered(scene);
    // The head band's corner is at the page's corner: dots at x = 100,
    // 200 ... pixels on the rows 0, 100 ... of the band.
    const QRectF head = document.placement().bands[0];
    for (int row = 0; row * 480 < head.height(); ++row)
        for (int x = 100; x < 1800 && x * 4.8 < head.width(); x += 100) {
            EXPECT_EQ(image.pixel(x, row * 100), qRgb(0, 0, 0)) << x << "," << row * 100;
            EXPECT_NE(image.pixel(x + 50, row * 100), qRgb(0, 0, 0)) << x + 50;
        }
}

// Under a light scheme whose selection text is dark (window white, text and
// selection text black) the system colours are still the template's own:
// the page and the bands (highlight text, caption text) stay paper white,
// so that the template's black lines and window-text labels show on them.
TEST_F(DesignerPixels, ALightSchemeWithDarkSelectionTextKeepsPaperWhiteAndLinesBlack)
{
    // A palette of the test's own, so that these colours can come from
    // nowhere else.
    struct PaletteScope
    {
        QPalette saved = QApplication::palette();
        ~PaletteScope() { QApplication::setPalette(saved); }
    } scope;
    QPalette palette = scope.saved;
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    QApplication::setPalette(palette);

    DesignerDocument document;
    document.setPageSize(kWidth, kHeight);
    document.layOutBands();
    DesignerPictures pictures(folder.path());
    DesignerScene scene(document, pictures);
    scene.setGridShown(false);
    LabelElement label;
    label.text = QStringLiteral("Qty");
    label.backColor = -2147483643;  // window
    label.foreColor = -2147483640;  // window text
    label.bold = true;
    label.fontSize = 12;
    document.addElement(boxed(TemplateBand::ItemHead, 60, 960, 400, 2400, label));
    // A black rule across the head band, 2 pixels (30 twips) wide.
    document.addElement(boxed(TemplateBand::Head, 300, 120, 30, 6000, LineElement{0, 0, 6000, 0, 1, 2, 0, {}}));
    const QImage image = rendered(scene);

    const QRectF head = document.placement().bands[0];
    const QRectF band = document.placement().bands[1];
    ASSERT_EQ(document.band(TemplateBand::Head).backColor, -2147483634);     // highlight text
    ASSERT_EQ(document.band(TemplateBand::ItemHead).backColor, -2147483639); // caption text
    const auto at = [&](double x, double y) { return QColor(image.pixel(int(x / 4.8), int(y / 4.8))); };
    EXPECT_EQ(at(head.left() + 7000, head.top() + 100), QColor(Qt::white)) << "the head band";
    EXPECT_EQ(at(band.left() + 6000, band.top() + 240), QColor(Qt::white)) << "the item-head band";
    EXPECT_EQ(at(band.left() + 3000, band.top() + 300), QColor(Qt::white)) << "the label's box, right of its text";
    int onRule = 0;
    for (double x = head.left() + 240; x < head.left() + 6000; x += 48)
        onRule += at(x, head.top() + 300) == QColor(Qt::black);
    EXPECT_GT(onRule, 100) << "the rule shows black on white";
    int black = 0;
    for (int y = int(band.top() / 4.8) + 1; y < int(band.bottom() / 4.8) - 1; ++y)
        for (int x = 0; x < int(band.width() / 4.8) - 1; ++x)
            black += QColor(image.pixel(x, y)) == QColor(Qt::black);
    EXPECT_GT(black, 20) << "the label's text";
}

// A label made by a click has no width: it is drawn on one line, as the same
// label in a wide box, and as it prints.
TEST_F(DesignerPixels, ALabelWithoutWidthIsDrawnOnOneLine)
{
    const auto drawn = [&](double width, QStringList *printed) {
        DesignerDocument document;
        document.setPageSize(kWidth, kHeight);
        document.layOutBands();
        DesignerPictures pictures(folder.path());
        DesignerScene scene(document, pictures);
        scene.setGridShown(false);
        LabelElement label;
        label.text = QStringLiteral("NewLabel1");
        const TemplateElement element = boxed(TemplateBand::Head, 300, 600, 0, width, label);
        document.addElement(element);
        print::FontMetricsMeasurer measurer;
        *printed = ElementPageItems::lines(measurer, element, element.band, label.text);
        return rendered(scene);
    };
    QStringList printedClicked, printedWide;
    const QImage clicked = drawn(0, &printedClicked);
    const QImage wide = drawn(5000, &printedWide);
    EXPECT_EQ(printedClicked, QStringList{QStringLiteral("NewLabel1")});
    EXPECT_EQ(printedWide, printedClicked);
    EXPECT_EQ(clicked, wide);
    // Its ink lies within one line (8 points: 240 twips, 50 pixels) below its top.
    const QRgb paper = clicked.pixel(1700, 10);
    int lowest = -1, inked = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 1800; ++x)
            if (clicked.pixel(x, y) != paper) {
                lowest = std::max(lowest, y);
                ++inked;
            }
    EXPECT_GT(inked, 0);
    EXPECT_LT(lowest, int((300 + 240) / 4.8) + 2);
}

}  // namespace

// Under a dark scheme (window darker than its text) the system colours keep
// their print contrast: the page, the bands and a label's box stay paper
// white and its window-text label prints black, not in the scheme's
// selection text, window or light text colours.
TEST_F(DesignerPixels, ADarkSchemeKeepsPaperWhiteAndTextBlack)
{
    struct PaletteScope
    {
        QPalette saved = QApplication::palette();
        ~PaletteScope() { QApplication::setPalette(saved); }
    } scope;
    QPalette palette = scope.saved;
    const QColor selectionText(70, 60, 90), window(35, 35, 40), windowText(235, 235, 230);
    palette.setColor(QPalette::HighlightedText, selectionText);
    palette.setColor(QPalette::Base, window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Text, windowText);
    palette.setColor(QPalette::WindowText, windowText);
    QApplication::setPalette(palette);

    DesignerDocument document;
    document.setPageSize(kWidth, kHeight);
    document.layOutBands();
    DesignerPictures pictures(folder.path());
    DesignerScene scene(document, pictures);
    scene.setGridShown(false);
    LabelElement label;
    label.text = QStringLiteral("Qty");
    label.backColor = -2147483643;  // window
    label.foreColor = -2147483640;  // window text
    label.bold = true;
    label.fontSize = 12;
    document.addElement(boxed(TemplateBand::ItemHead, 60, 960, 400, 2400, label));
    const QImage image = rendered(scene);

    const QRectF band = document.placement().bands[1];
    const auto at = [&](double x, double y) { return QColor(image.pixel(int(x / 4.8), int(y / 4.8))); };
    EXPECT_EQ(at(band.left() + 6000, band.top() + 240), QColor(Qt::white)) << "the band";
    EXPECT_EQ(at(band.left() + 3000, band.top() + 300), QColor(Qt::white)) << "the label's box, right of its text";
    const QRectF head = document.placement().bands[0];
    EXPECT_EQ(at(head.left() + 6000, head.top() + 100), QColor(Qt::white)) << "the head band";
    int black = 0, schemeColoured = 0;
    for (int y = int(band.top() / 4.8) + 1; y < int(band.bottom() / 4.8) - 1; ++y)
        for (int x = 0; x < int(band.width() / 4.8) - 1; ++x) {
            const QColor c(image.pixel(x, y));
            black += c == QColor(Qt::black);
            schemeColoured += c == windowText || c == window || c == selectionText;
        }
    EXPECT_GT(black, 20);
    EXPECT_EQ(schemeColoured, 0);
}
