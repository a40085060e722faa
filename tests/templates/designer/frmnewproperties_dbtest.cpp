// The print-template designer window on a real Template table: opening
// every built-in template from its row, the dividers dragged with the
// mouse, the grid box, label kinds, Save to the row, Save As and Open of
// .dtm files, and closing.
#include "core/settings/modini.h"
#include "support/companydatabasetest.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "templates/builtins/builtintemplates.h"
#include "templates/designer/scene/designerband.h"
#include "templates/designer/scene/designerdivider.h"
#include "templates/designer/designerdocument.h"
#include "templates/designer/scene/designerruler.h"
#include "templates/designer/scene/designerscene.h"
#include "templates/designer/frmnewproperties.h"
#include "templates/text/printtemplatereader.h"

#include <QApplication>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QPalette>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace tiz;
using namespace tiz::templates;

namespace {

// Runs against a company database holding a Template table. folder gives a temporary app folder
// whose settings file templateKey reads. responder answers message boxes and file dialogs from a
// script and records what was asked.
class TemplateDesigner : public test::CompanyDatabaseTest
{
protected:
    // Returns the highest PKey after the insert, which is taken to be the new row's key.
    std::int32_t addTemplate(const QString &kind, const QString &name, const QString &print)
    {
        EXPECT_TRUE(db().execute(QStringLiteral("INSERT INTO Template (FormName, TemplateName, TemplatePrint) "
                                                "VALUES (?, ?, ?)"),
                                 {Value(kind), Value(name), Value(print)}));
        return std::int32_t(scalar(QStringLiteral("SELECT MAX(PKey) FROM Template")).toInteger());
    }
    QString storedPrint(std::int32_t key)
    {
        return scalar(QStringLiteral("SELECT TemplatePrint FROM Template WHERE PKey = ?"), {Value(key)}).toText();
    }
    // Sets the key, regim and current form as fields before load(), so load sees all three.
    std::unique_ptr<frmNewProperties> open(std::int32_t key, const QString &regim = {},
                                           const QString &section = QStringLiteral("Invoice"))
    {
        auto designer = std::make_unique<frmNewProperties>(db());
        designer->pbKey = key;
        designer->pbRegim = regim;
        designer->mbCurrent_Form = section;
        designer->load();
        return designer;
    }
    // Resizing and waiting for exposure are needed before mouse tests and pixel grabs. An ASSERT
    // here returns from this helper only, not from the test.
    static void show(frmNewProperties &designer)
    {
        designer.resize(1100, 760);
        designer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
    }
    // The Return key press is what applies the typed value; setting the text alone is not enough.
    static void typeGrid(frmNewProperties &designer, const QString &text)
    {
        designer.gridBox()->setText(text);
        QTest::keyClick(designer.gridBox(), Qt::Key_Return);
    }
    QString templateKey(const QString &section)
    {
        return modINI::GetProfileValue(folder.settingsPath(), section, QStringLiteral("Template"),
                                       QStringLiteral("<none>"));
    }

    test::TemporaryAppFolder folder;
    test::ScriptedResponder responder;
};

// For each built-in kind, the template is opened from a row. The test checks the title and the
// clean flag, and that the element count matches the reader's. Each element must have a visible
// scene item under its band's item, placed at the band position plus the element's left and top.
// The template is then saved twice.
TEST_F(TemplateDesigner, EveryBuiltInTemplateOpensFromItsRowAsItPrintsAndSavesBackUnchanged)
{
    const struct
    {
        const char *kind;
        const char *regim;
    } kinds[] = {{"Invoice", ""},     {"Order", ""},      {"SaleReceipt", ""}, {"Estimate", ""},
                 {"POrder", ""},      {"Receiver", ""},   {"Payment", ""},     {"PaymentVen", ""},
                 {"Transfer", ""},    {"WorkOrder", ""},  {"Product", "Product"},
                 {"Customer", "CustomerLabel"}, {"Vendor", "VendorLabel"}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.kind);
        const QString text = BuiltInTemplates::printText(QString::fromLatin1(k.kind));
        const std::int32_t key = addTemplate(QString::fromLatin1(k.kind), QStringLiteral("Built in"), text);
        auto designer = open(key, QString::fromLatin1(k.regim));
        EXPECT_EQ(designer->windowTitle(), QStringLiteral("Template: Built in"));
        EXPECT_FALSE(designer->document().isChanged());
        // The reader's parse of the same text is the reference that the designer's load is
        // compared with.
        const PrintTemplate read = PrintTemplateReader::read(text);
        ASSERT_EQ(designer->document().elements().size(), read.elements.size());
        for (int id = 0; id < read.elements.size(); ++id) {
            DesignerElementItem *item = designer->scene().elementItem(id);
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(item->isVisible());
            // Being a descendant of the band item makes the element move with its band.
            EXPECT_TRUE(designer->scene().band(read.elements[id].band)->isAncestorOf(item));
            EXPECT_EQ(item->scenePos(), designer->scene().band(read.elements[id].band)->scenePos()
                                            + QPointF(read.elements[id].left, read.elements[id].top));
        }
        // TIZ_WINDOW_SHOTS=<folder> keeps a picture of each to look at.
        if (const QString shots = qEnvironmentVariable("TIZ_WINDOW_SHOTS"); !shots.isEmpty()) {
            show(*designer);
            designer->grab().save(shots + QStringLiteral("/designer-%1.png").arg(QLatin1String(k.kind)));
            designer->hide();
        }
        // Only the element count is compared after the first save, because the saved text need not
        // equal the built-in text.
        designer->mnuSave_Click();
        const QString saved = storedPrint(key);
        EXPECT_EQ(PrintTemplateReader::read(saved).elements.size(), read.elements.size());
        // Saved once, the template reads and saves to the same text again.
        auto again = open(key, QString::fromLatin1(k.regim));
        again->mnuSave_Click();
        EXPECT_EQ(storedPrint(key), saved);
        EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    }
}

// Relative luminance, as the contrast of text to its ground is reckoned.
double luminance(const QColor &colour)
{
    // Each channel is linearised before weighting: values at or below 0.03928 are divided by
    // 12.92, and others are raised to the 2.4 power.
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    // Green weighs most, so for equal channel values green affects the luminance far more than
    // blue.
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrast(const QColor &one, const QColor &other)
{
    // The ratio is the same whichever colour is passed first. It runs from 1 for equal colours to
    // (1 + 0.05) / (0 + 0.05) = 21 for white against black.
    const double lighter = std::max(luminance(one), luminance(other));
    const double darker = std::min(luminance(one), luminance(other));
    return (lighter + 0.05) / (darker + 0.05);
}

// Under a light scheme whose selection text is dark and under a dark scheme
// (set while the designer is open), the page stays paper white and the
// band names beside it read on the window's ground.
TEST_F(TemplateDesigner, ThePageStaysWhiteAndTheBandNamesReadUnderEveryScheme)
{
    // The destructor restores the saved palette even when an ASSERT returns early, so later tests
    // start with the original palette.
    struct PaletteScope
    {
        QPalette saved = QApplication::palette();
        ~PaletteScope() { QApplication::setPalette(saved); }
    } scope;
    // In the light scheme, HighlightedText is black, which is the case of dark selection text.
    QPalette light = scope.saved;
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    light.setColor(QPalette::HighlightedText, Qt::black);
    light.setColor(QPalette::Window, QColor(239, 239, 239));
    light.setColor(QPalette::WindowText, Qt::black);
    QPalette dark = scope.saved;
    dark.setColor(QPalette::Base, QColor(35, 35, 40));
    dark.setColor(QPalette::Text, QColor(235, 235, 230));
    dark.setColor(QPalette::HighlightedText, QColor(70, 60, 90));
    dark.setColor(QPalette::Window, QColor(45, 45, 50));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 230));
    // The light palette is set before the window opens, and the dark one only while it is open.
    QApplication::setPalette(light);

    const std::int32_t key = addTemplate(QStringLiteral("Invoice"), QStringLiteral("Built in"),
                                         BuiltInTemplates::printText(QStringLiteral("Invoice")));
    auto designer = open(key);
    show(*designer);
    for (const QPalette &scheme : {light, dark}) {
        SCOPED_TRACE(scheme.color(QPalette::Window).name().toStdString());
        QApplication::setPalette(scheme);
        // processEvents lets the palette change reach the window before anything is read back.
        QCoreApplication::processEvents();
        QGraphicsView *view = designer->viewport();
        const QColor ground = view->backgroundBrush().color();
        // The view's ground follows the scheme's Window colour, and the caption checks below
        // measure against it.
        EXPECT_EQ(ground, scheme.color(QPalette::Window));
        const QImage shown = view->viewport()->grab().toImage();
        // TIZ_WINDOW_SHOTS=<folder> keeps a picture of each to look at.
        if (const QString shots = qEnvironmentVariable("TIZ_WINDOW_SHOTS"); !shots.isEmpty())
            designer->grab().save(shots + QStringLiteral("/designer-scheme-%1.png").arg(scheme.color(QPalette::Window).name().mid(1)));
        const QRectF head = designer->scene().band(TemplateBand::Head)->sceneBoundingRect();
        // A point 20 scene units inside the head band's corner lies on the page, which must be
        // white in both schemes.
        const QPoint onPage = view->mapFromScene(head.topLeft() + QPointF(20, 20));
        EXPECT_EQ(QColor(shown.pixel(onPage)), QColor(Qt::white)) << "the page";
        // Each of the two captions must reach a contrast of 4.5 against the ground. It must also
        // actually be drawn: more than 5 pixels in its box must lie within a contrast of 1.5 of
        // its ink.
        for (int n = 0; n < 2; ++n) {
            QGraphicsSimpleTextItem *name = designer->scene().caption(n);
            const QColor ink = name->brush().color();
            EXPECT_GE(contrast(ink, ground), 4.5) << name->text().toStdString();
            // Drawn in that ink: some of its pixels are the ink's colour.
            const QRect drawn = view->mapFromScene(name->sceneBoundingRect()).boundingRect()
                                    .intersected(shown.rect().adjusted(0, 0, -1, -1));
            ASSERT_FALSE(drawn.isEmpty()) << name->text().toStdString() << " lies outside the view";
            int inked = 0;
            for (int y = drawn.top(); y <= drawn.bottom(); ++y)
                for (int x = drawn.left(); x <= drawn.right(); ++x)
                    inked += contrast(QColor(shown.pixel(x, y)), ink) < 1.5;
            EXPECT_GT(inked, 5) << name->text().toStdString();
        }
    }
}

// Each case opens a fresh designer and finds the divider by object name. It presses on the divider
// and moves across it by the listed pixel offsets, each measured from the press point, then
// releases. At 15 twips per pixel, +20 is +300 and -60 is -900. When a later move goes past a
// limit it is ignored, so {-60,-66} ends at 972 - 900 just like {-60}.
TEST_F(TemplateDesigner, DividersResizeTheirBandOrThePageWithinTheirLimits)
{
    // Moves in pixels of a 96-dpi screen: 15 twips each.
    struct Case
    {
        const char *divider;
        QList<int> moves;  // the mouse's way from where it went down
        std::function<double(frmNewProperties &)> measured;
        double expected;
    };
    auto bandHeight = [](TemplateBand band) {
        return [band](frmNewProperties &d) { return d.document().band(band).height; };
    };
    auto pageWidth = [](frmNewProperties &d) { return d.document().pageWidth(); };
    auto footer = bandHeight(TemplateBand::Footer);
    // Divider 3 grows the Item band by 150, and the Footer shrinks by the same 150 because it
    // fills what the page leaves.
    const Case cases[] = {
        {"picDivider1", {20}, bandHeight(TemplateBand::Head), 972 + 300},
        {"picDivider1", {-60}, bandHeight(TemplateBand::Head), 972 - 900},
        // Past the limit the move is ignored: the band stays as it was.
        {"picDivider1", {-60, -66}, bandHeight(TemplateBand::Head), 972 - 900},
        {"picDivider2", {-36}, bandHeight(TemplateBand::ItemHead), 576 - 540},
        {"picDivider2", {-36, -38, -60}, bandHeight(TemplateBand::ItemHead), 576 - 540},
        {"picDivider3", {10}, bandHeight(TemplateBand::Item), 612 + 150},
        // The footer fills what the page leaves after a band grew.
        {"picDivider3", {10}, footer, 2532 - 150},
        {"picDivider4", {20}, footer, 2532 + 300},
        {"picDivider4", {-160, -200}, footer, 2532 - 2400},
        {"picDividerVer", {-100}, pageWidth, 8652 - 1500},
        {"picDividerVer", {-100, -575}, pageWidth, 8652 - 1500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.divider);
        SCOPED_TRACE(c.moves.last());
        auto designer = open(0);
        show(*designer);
        DesignerScene &scene = designer->scene();
        DesignerDivider *divider = nullptr;
        for (QGraphicsItem *item : scene.items())
            if (auto *grip = qobject_cast<DesignerDivider *>(item->toGraphicsObject()))
                if (grip->objectName() == QLatin1String(c.divider))
                    divider = grip;
        ASSERT_NE(divider, nullptr);
        QWidget *viewport = designer->viewport()->viewport();
        // The press lands at 300 along the divider's length and on its middle across it, so it
        // lands on the grip for both directions.
        const QPointF middle = divider->mapToScene(divider->boundingRect().center());
        const QPoint start = designer->viewport()->mapFromScene(
            divider->direction() == DesignerDivider::Direction::Vertical ? QPointF(300, middle.y())
                                                                         : QPointF(middle.x(), 300));
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        QPoint at = start;
        for (int move : c.moves) {
            at = start + (divider->direction() == DesignerDivider::Direction::Vertical ? QPoint(0, move)
                                                                                        : QPoint(move, 0));
            QTest::mouseMove(viewport, at);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        // A tolerance of 1 twip allows for rounding from pixels to twips.
        EXPECT_NEAR(c.measured(*designer), c.expected, 1);
        // The layout after the release: the bands close up again, the page
        // is their sum, and every band is as wide as the page.
        const BandPlacement &placed = designer->document().placement();
        EXPECT_EQ(placed.bands[3].bottom(), designer->document().pageHeight());
        for (TemplateBand band : {TemplateBand::Head, TemplateBand::Footer})
            EXPECT_EQ(scene.band(band)->size().width(), designer->document().pageWidth());
        EXPECT_EQ(scene.divider(1)->pos().y(), placed.bands[0].bottom());
        EXPECT_FALSE(designer->document().isChanged());
        designer->hide();
    }
}

// The default step is 114 with "2" shown in the box. Typed values convert from millimetres at 1440
// / 25.4 twips each, to a whole twip: 5 gives 283.46, which becomes 283, and 1.5 gives 85. Text
// that is not a number, or is zero, too small or negative, keeps the current step. Typing "2"
// gives 113, not the default 114. The scene receives the same step.
TEST_F(TemplateDesigner, TheGridBoxTakesMillimetresAndKeepsTheStepForAnythingElse)
{
    auto designer = open(0);
    EXPECT_EQ(designer->gridStep(), 114);
    EXPECT_EQ(designer->gridBox()->text(), QStringLiteral("2"));
    const struct
    {
        const char *typed;
        int step;
    } cases[] = {{"5", 283}, {"abc", 283}, {"0", 283}, {"0.01", 283}, {"2", 113}, {"-3", 113}, {"1.5", 85}};
    for (const auto &c : cases) {
        typeGrid(*designer, QString::fromLatin1(c.typed));
        EXPECT_EQ(designer->gridStep(), c.step) << c.typed;
        EXPECT_EQ(designer->scene().gridStep(), c.step) << c.typed;
    }
}

// In cm mode, ruler(true) has two marks per 567-twip unit over 12152 twips, 21 whole units.
// Switching back gives two marks per inch over 8 whole inches.
TEST_F(TemplateDesigner, TheInchButtonSwitchesTheRulersToCentimetres)
{
    auto designer = open(0);
    QPushButton *inch = designer->inchButton();
    EXPECT_EQ(inch->text(), QStringLiteral("inch"));
    inch->click();
    EXPECT_EQ(inch->text(), QStringLiteral("cm"));
    EXPECT_EQ(designer->ruler(true)->marks().size(), 2 * 21);  // 12152 / 567
    EXPECT_EQ(designer->ruler(false)->unit(), 567);
    inch->click();
    EXPECT_EQ(inch->text(), QStringLiteral("inch"));
    EXPECT_EQ(designer->ruler(true)->marks().size(), 2 * 8);
}

TEST_F(TemplateDesigner, LabelKindsShowTheFooterAloneAtTheTop)
{
    // For each label regim, the section is the regim, and the row's kind is the regim without
    // "Label". The Head, ItemHead and Item bands, dividers 1 to 3 and both captions are hidden.
    // The footer stays visible at or near the top (y at most 36).
    for (const char *regim : {"Product", "CustomerLabel", "VendorLabel"}) {
        SCOPED_TRACE(regim);
        const QString kind = QString::fromLatin1(regim).remove(QStringLiteral("Label"));
        const std::int32_t key = addTemplate(kind, QStringLiteral("Labels"), BuiltInTemplates::printText(kind));
        auto designer = open(key, QString::fromLatin1(regim), QString::fromLatin1(regim));
        DesignerScene &scene = designer->scene();
        for (TemplateBand band : {TemplateBand::Head, TemplateBand::ItemHead, TemplateBand::Item})
            EXPECT_FALSE(scene.band(band)->isVisible());
        for (int n = 1; n <= 3; ++n)
            EXPECT_FALSE(scene.divider(n)->isVisible());
        EXPECT_FALSE(scene.caption(0)->isVisible());
        EXPECT_FALSE(scene.caption(1)->isVisible());
        EXPECT_TRUE(scene.band(TemplateBand::Footer)->isVisible());
        EXPECT_LE(scene.band(TemplateBand::Footer)->scenePos().y(), 36);
    }
    // A new label designer: the footer is the whole page.
    auto fresh = open(0, QStringLiteral("Product"), QStringLiteral("Product"));
    EXPECT_EQ(fresh->scene().band(TemplateBand::Footer)->scenePos().y(), 0);
    EXPECT_EQ(fresh->document().band(TemplateBand::Footer).height, 5004);
}

// New clears the elements but keeps the bands, so the saved text has five records whose second
// still carries the head band's values. Save writes only TemplatePrint, leaves the name and form
// as they were, and clears the changed flag.
TEST_F(TemplateDesigner, SaveWritesTheRowsPrintTextOnlyAndNewLeavesTheBands)
{
    const std::int32_t key = addTemplate(QStringLiteral("Invoice"), QStringLiteral("Mine"),
                                         BuiltInTemplates::printText(QStringLiteral("Invoice")));
    auto designer = open(key);
    designer->mnuNew_Click();
    designer->document().markChanged();
    designer->mnuSave_Click();
    EXPECT_FALSE(designer->document().isChanged());
    const QStringList records = storedPrint(key).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(records.size(), 5);
    EXPECT_EQ(records[0], QStringLiteral("document,"));
    EXPECT_TRUE(records[1].startsWith(QStringLiteral("main,head,3252,9864,")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TemplateName FROM Template WHERE PKey = ?"), {Value(key)}).toText(),
              QStringLiteral("Mine"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT FormName FROM Template WHERE PKey = ?"), {Value(key)}).toText(),
              QStringLiteral("Invoice"));
}

// Key other + 100 has no row, so the window opens empty under the default title without a message.
// Saving shows one message naming the key and keeps the changed flag. No row is added, since the
// count of all rows equals the count up to other, and the other row's text is still "x".
TEST_F(TemplateDesigner, SaveWithoutItsRowSaysSoAndKeepsTheWork)
{
    const std::int32_t other = addTemplate(QStringLiteral("Invoice"), QStringLiteral("Other"), QStringLiteral("x"));
    auto designer = open(other + 100);
    EXPECT_TRUE(responder.messages().isEmpty());  // an unknown key opens empty, silently
    EXPECT_EQ(designer->windowTitle(), QStringLiteral("Invoice Wizard"));
    designer->document().markChanged();
    responder.answerMessage(ui::vbOK);
    designer->mnuSave_Click();
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_TRUE(responder.lastPrompt().contains(QString::number(other + 100)));
    EXPECT_TRUE(designer->document().isChanged());
    EXPECT_EQ(count(QStringLiteral("Template")), count(QStringLiteral("Template WHERE PKey <= ?"), {Value(other)}));
    EXPECT_EQ(storedPrint(other), QStringLiteral("x"));
}

// Save As writes first.dtm, clears the changed flag and takes the file as the title and current
// file. The dialog offers the dtm suffix and starts in the folder's Invoice path.
TEST_F(TemplateDesigner, SaveAsOpenSaveAsGivesTheSameFileByteForByte)
{
    const std::int32_t key = addTemplate(QStringLiteral("Invoice"), QStringLiteral("Mine"),
                                         BuiltInTemplates::printText(QStringLiteral("Invoice")));
    auto designer = open(key);
    designer->document().markChanged();
    const QString first = folder.filePath(QStringLiteral("first.dtm"));
    const QString second = folder.filePath(QStringLiteral("second.dtm"));
    responder.answerFile(first);
    designer->mnuSaveAs_Click();
    EXPECT_FALSE(designer->document().isChanged());
    EXPECT_EQ(designer->windowTitle(), QStringLiteral("Template: first.dtm"));
    EXPECT_EQ(designer->document().currentFile(), first);
    ASSERT_EQ(responder.files().size(), 1);
    EXPECT_EQ(responder.files()[0].title, QStringLiteral("Save Template"));
    EXPECT_EQ(responder.files()[0].defaultSuffix, QStringLiteral("dtm"));
    EXPECT_EQ(responder.files()[0].initialPath, folder.filePath(QStringLiteral("Invoice")));

    // After New, opening first.dtm sets iFile and marks the document changed, because the row does
    // not hold it. Saving it as second.dtm must give the same bytes: quoted fields with CRLF line
    // ends. The row keeps the built-in text throughout.
    designer->mnuNew_Click();
    EXPECT_TRUE(designer->document().elements().isEmpty());
    responder.answerFile(first);
    designer->mnuOpen_Click();
    EXPECT_EQ(responder.files()[1].title, QStringLiteral("Open Template File"));
    EXPECT_EQ(designer->iFile, first);
    EXPECT_TRUE(designer->document().isChanged());  // the row does not hold it yet
    responder.answerFile(second);
    designer->mnuSaveAs_Click();
    const QByteArray written = folder.readFile(QStringLiteral("first.dtm"));
    EXPECT_FALSE(written.isEmpty());
    EXPECT_EQ(folder.readFile(QStringLiteral("second.dtm")), written);
    EXPECT_TRUE(written.startsWith("\"document\",\"\"\r\n\"main\",\"head\",3252,9864,-2147483634,\"\"\r\n"));
    EXPECT_EQ(storedPrint(key), BuiltInTemplates::printText(QStringLiteral("Invoice")));  // Save As leaves the row
}

// Choosing an existing file asks a Yes/No question whose default is No. Answering No leaves the
// file, the title and the changed flag as they were. Answering Yes then replaces the file's
// contents.
TEST_F(TemplateDesigner, SaveAsOntoAFileAsksAndNoWritesNothing)
{
    auto designer = open(0);
    folder.writeFile(QStringLiteral("old.dtm"), "old");
    designer->document().markChanged();
    responder.answerFile(folder.filePath(QStringLiteral("old.dtm")));
    responder.answerMessage(ui::vbNo);
    designer->mnuSaveAs_Click();
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(responder.messages()[0].prompt, QStringLiteral("Are you sure you want to replace existing file?"));
    EXPECT_EQ(responder.questions(), QStringList{responder.messages()[0].prompt});
    EXPECT_EQ(responder.messages()[0].title, QStringLiteral("Save Template"));
    EXPECT_EQ(responder.messages()[0].style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
    EXPECT_EQ(folder.readFile(QStringLiteral("old.dtm")), QByteArray("old"));
    EXPECT_EQ(designer->windowTitle(), QStringLiteral("Invoice Wizard"));
    EXPECT_TRUE(designer->document().isChanged());

    responder.answerFile(folder.filePath(QStringLiteral("old.dtm")));
    responder.answerMessage(ui::vbYes);
    designer->mnuSaveAs_Click();
    EXPECT_TRUE(folder.readFile(QStringLiteral("old.dtm")).startsWith("\"document\""));
}

// The file's document record names Invoice. Opening it in a Product label designer is refused with
// a message, yet it still leaves the document empty, with no current file and no iFile.
TEST_F(TemplateDesigner, AnItemLabelDesignerRefusesAnotherKindsFile)
{
    const std::int32_t key = addTemplate(QStringLiteral("Product"), QStringLiteral("Labels"),
                                         BuiltInTemplates::printText(QStringLiteral("Product")));
    folder.writeFile(QStringLiteral("invoice.dtm"), "\"document\",\"Invoice\"\r\n\"main\",\"head\",500,9000,0,\"\"\r\n");
    auto designer = open(key, QStringLiteral("Product"), QStringLiteral("Product"));
    ASSERT_FALSE(designer->document().elements().isEmpty());
    responder.answerFile(folder.filePath(QStringLiteral("invoice.dtm")));
    responder.answerMessage(ui::vbOK);
    designer->mnuOpen_Click();
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("It is not label template"));
    EXPECT_TRUE(designer->document().elements().isEmpty());
    EXPECT_EQ(designer->document().currentFile(), QString());
    EXPECT_EQ(designer->iFile, QString());
}

// Opening a folder shows one message and leaves the elements, the clean flag and the title as they
// were.
TEST_F(TemplateDesigner, AFileThatCannotBeReadChangesNothing)
{
    const std::int32_t key = addTemplate(QStringLiteral("Invoice"), QStringLiteral("Mine"),
                                         BuiltInTemplates::printText(QStringLiteral("Invoice")));
    auto designer = open(key);
    const qsizetype elements = designer->document().elements().size();
    // A folder is there by that name: it exists and cannot be read.
    responder.answerFile(folder.path());
    responder.answerMessage(ui::vbOK);
    designer->mnuOpen_Click();
    EXPECT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(designer->document().elements().size(), elements);
    EXPECT_FALSE(designer->document().isChanged());
    EXPECT_EQ(designer->windowTitle(), QStringLiteral("Template: Mine"));
}

// With changes unsaved, answering No at close keeps the window open and writes no settings key.
// After Save As clears the flag, closing asks nothing, so there is still one message, and the file
// path is written under Estimate/Template.
TEST_F(TemplateDesigner, ClosingAsksOnlyWhenChangedAndWritesTheFileUsed)
{
    auto designer = open(0, {}, QStringLiteral("Estimate"));
    show(*designer);
    designer->document().markChanged();
    responder.answerMessage(ui::vbNo);
    designer->reject();
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("Are you sure you want to close the form without save?"));
    EXPECT_TRUE(designer->isVisible());
    EXPECT_EQ(templateKey(QStringLiteral("Estimate")), QStringLiteral("<none>"));

    const QString file = folder.filePath(QStringLiteral("mine.dtm"));
    responder.answerFile(file);
    designer->mnuSaveAs_Click();  // clears the flag: closing does not ask
    designer->reject();
    EXPECT_FALSE(designer->isVisible());
    EXPECT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(templateKey(QStringLiteral("Estimate")), file);

    // Open without a file: the key is written empty.
    auto plain = open(0, {}, QStringLiteral("Estimate"));
    show(*plain);
    plain->reject();
    EXPECT_EQ(templateKey(QStringLiteral("Estimate")), QString());
}

}  // namespace
