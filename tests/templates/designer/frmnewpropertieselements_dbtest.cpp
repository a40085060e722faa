// The designer's element commands on a real Template row: the field lists,
// the bar-code dialog, fonts, loading and turning pictures, selecting with
// a click and deleting; what they set is saved and read back.
#include "support/companydatabasetest.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "templates/designer/controls/shapem.h"
#include "templates/designer/designerdocument.h"
#include "templates/designer/scene/designerelementitem.h"
#include "templates/designer/designerprototypes.h"
#include "templates/designer/scene/designerscene.h"
#include "templates/designer/designerselection.h"
#include "templates/designer/frmnewproperties.h"
#include "templates/designer/properties/frmbarcode.h"
#include "templates/designer/properties/pictureturns.h"
#include "templates/text/printtemplatereader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

using namespace tiz;
using namespace tiz::templates;

namespace {

// Fixture for each test: a fresh Template row for the Invoice form with an empty TemplatePrint,
// and a designer bound to that row. The designer's field catalogue is filled before load(), so the
// lists that load() builds see these entries.
class DesignerElements : public test::CompanyDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first because db() and scalar(), used on the next lines, come from
        // it.
        test::CompanyDatabaseTest::SetUp();
        // An empty TemplatePrint opens a designer with no elements, so each saved template holds
        // only what the test itself added, and the element counts the tests check start from zero.
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Template (FormName, TemplateName, TemplatePrint) "
                                                "VALUES ('Invoice', 'Mine', '')")));
        // MAX(PKey) picks the row just inserted; saved() and the raw-text reads later find the row
        // again by this key.
        key = std::int32_t(scalar(QStringLiteral("SELECT MAX(PKey) FROM Template")).toInteger());
        designer = std::make_unique<frmNewProperties>(db());
        // The row key and the form name are set before load(), which reads them to know what it
        // edits.
        designer->pbKey = key;
        designer->mbCurrent_Form = QStringLiteral("Invoice");
        // Each row is caption, data-field code and format; the empty format on the first entry is
        // what a field chosen from it ends with.
        const char *const head[][3] = {{"Invoice No.", "aInvNomer", ""},
                                       {"Total", "aTotal", "DecimalExt"},
                                       {"Date", "aInvDate", "Short Date"}};
        for (int i = 0; i < 3; ++i) {
            TemplateFieldEntry &entry = designer->catalogue.entry(TemplateBand::Head, i + 1);
            entry.caption = QString::fromLatin1(head[i][0]);
            entry.code = QString::fromLatin1(head[i][1]);
            entry.format = QString::fromLatin1(head[i][2]);
        }
        // Footer entry 1 is what the bar-code dialog's field list offers at index 1; choosing it
        // gives a bar code the caption "Item Code" and the data field "aProductCode".
        designer->catalogue.entry(TemplateBand::Footer, 1) = {QStringLiteral("Item Code"),
                                                              QStringLiteral("aProductCode"), {}, {}};
        // load() comes after the catalogue is filled, so the lists it builds hold these entries.
        designer->load();
    }
    void TearDown() override
    {
        // The designer is destroyed before the base TearDown runs, since it was built on the
        // base's db().
        designer.reset();
        test::CompanyDatabaseTest::TearDown();
    }

    // A new element of a kind in a band, as the designer makes one.
    int added(int kind, TemplateBand band, double height = 0, double width = 0)
    {
        // The element starts as the designer's prototype for the kind, placed at top 100 and left
        // 200 twips; the picture test checks that these two values survive a refit of the box.
        TemplateElement element = DesignerPrototypes::of(kind);
        element.band = band;
        element.top = 100;
        element.left = 200;
        // A size is applied only when height is positive; otherwise the prototype's size stays.
        // Width goes with height, so a height without a width would give width 0.
        if (height > 0) {
            element.height = height;
            element.width = width;
        }
        // Returns the id that addElement gives, which the tests pass to select(), element() and
        // content().
        return designer->document().addElement(element);
    }
    // The template element that the document holds under this id, as it is now in memory rather
    // than as saved.
    const TemplateElement &element(int id) const { return designer->document().element(id).element; }
    template <typename Kind>
    const Kind &content(int id) const
    {
        // std::get throws bad_variant_access when the element holds another kind, which fails the
        // test instead of reading wrong data.
        return std::get<Kind>(element(id).content);
    }
    // The saved row read back.
    PrintTemplate saved()
    {
        // Saves through the menu command, then parses the row's TemplatePrint, so the checks see
        // what was written to the database, not the document in memory.
        designer->mnuSave_Click();
        return PrintTemplateReader::read(
            scalar(QStringLiteral("SELECT TemplatePrint FROM Template WHERE PKey = ?"), {Value(key)}).toText());
    }
    // A QFont with a fractional point size, so the font tests can offer sizes such as 7.8 that the
    // designer then rounds.
    static QFont font(const QString &family, double points)
    {
        QFont chosen(family);
        chosen.setPointSizeF(points);
        return chosen;
    }

    // folder holds files the tests write; responder gives the answers queued before each call to
    // modal dialogs, messages and the file, font and colour prompts.
    test::TemporaryAppFolder folder;
    test::ScriptedResponder responder;
    std::int32_t key = 0;
    std::unique_ptr<frmNewProperties> designer;
};

}  // namespace

TEST_F(DesignerElements, AFieldListChoiceSetsCaptionDataFieldAndFormat)
{
    QComboBox *list = designer->fieldList(0);
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    EXPECT_EQ(entries, (QStringList{QStringLiteral("<none>"), QStringLiteral("Invoice No."), QStringLiteral("Total"),
                                    QStringLiteral("Date")}));
    // The list is not editable, so text that is not in the catalogue cannot be chosen.
    EXPECT_FALSE(list->isEditable());

    // Kind 1 is a field, whose content is a FieldElement. Selecting it shows list 0 and keeps list
    // 3 hidden.
    const int field = added(1, TemplateBand::Head);
    designer->select(field);
    EXPECT_FALSE(list->isHidden());
    EXPECT_TRUE(designer->fieldList(3)->isHidden());
    const struct
    {
        int position;
        const char *caption;
        const char *dataField;
        const char *format;
    } cases[] = {
        {2, "Total", "aTotal", "DecimalExt"},
        {3, "Date", "aInvDate", "Short Date"},
        {0, "", "", ""},  // "<none>" empties the field
        {1, "Invoice No.", "aInvNomer", ""},
    };
    for (const auto &c : cases) {
        // The changed flag is cleared before each choice, so isChanged shows that this choice set
        // it.
        designer->document().clearChanged();
        // setCurrentIndex does not emit activated, and the designer acts on activated, which a
        // user's pick sends, so the test emits it itself.
        list->setCurrentIndex(c.position);
        Q_EMIT list->activated(c.position);
        EXPECT_EQ(content<FieldElement>(field).text, QLatin1String(c.caption)) << c.position;
        EXPECT_EQ(content<FieldElement>(field).tagOrData, QLatin1String(c.dataField)) << c.position;
        EXPECT_EQ(content<FieldElement>(field).format, QLatin1String(c.format)) << c.position;
        EXPECT_TRUE(designer->document().isChanged()) << c.position;
    }
    // The last case chose position 1, so the saved field reads back with data field aInvNomer.
    const PrintTemplate read = saved();
    ASSERT_EQ(read.elements.size(), 1);
    EXPECT_EQ(std::get<FieldElement>(read.elements[0].content).tagOrData, QStringLiteral("aInvNomer"));

    // Typing into the list chooses nothing.
    QTest::keyClicks(list, QStringLiteral("T"));
    // "Total" starts with T, yet the position stays at 1 and the field keeps aInvNomer.
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(content<FieldElement>(field).tagOrData, QStringLiteral("aInvNomer"));

    // A choice while a label is selected changes nothing.
    const int label = added(0, TemplateBand::Head);
    designer->select(label);
    list->setCurrentIndex(2);
    Q_EMIT list->activated(2);
    EXPECT_TRUE(content<LabelElement>(label).text.isEmpty());
    EXPECT_EQ(content<FieldElement>(field).tagOrData, QStringLiteral("aInvNomer"));
}

TEST_F(DesignerElements, TheBarCodeDialogSetsTheElementAndOnlyOk)
{
    // Kind 3 is a bar code, 1134 twips high and 2835 wide, in the footer band.
    const int code = added(3, TemplateBand::Footer, 1134, 2835);
    designer->select(code);
    // The bar-code menu shows while a bar code is selected, and the label menu stays hidden.
    EXPECT_TRUE(designer->elementMenu(3)->menuAction()->isVisible());
    EXPECT_FALSE(designer->elementMenu(0)->menuAction()->isVisible());

    // Cancel, then closing the window: nothing changes.
    responder.answerModal([](QDialog &dialog) {
        auto &form = static_cast<frmBarCode &>(dialog);
        form.txtCode()->setText(QStringLiteral("LOST"));
        form.cmdCancel()->click();
        return int(QDialog::Rejected);
    });
    responder.answerModal([](QDialog &dialog) {
        static_cast<frmBarCode &>(dialog).txtCode()->setText(QStringLiteral("LOST"));
        dialog.close();
        return int(QDialog::Rejected);
    });
    designer->mnuBarCodeProperties_Click();
    designer->mnuBarCodeProperties_Click();
    EXPECT_TRUE(content<BarCodeElement>(code).constantCode.isEmpty());
    // Neither rejected showing sets the changed flag.
    EXPECT_FALSE(designer->document().isChanged());

    // The third showing starts with an empty code box even though "LOST" was typed twice before,
    // and option 6 is selected when it opens.
    responder.answerModal([](QDialog &dialog) {
        auto &form = static_cast<frmBarCode &>(dialog);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Bar Code Properties"));
        EXPECT_EQ(form.txtCode()->text(), QString());  // filled afresh after the cancelled showings
        EXPECT_EQ(form.selectedBarCode(), 6);
        form.txtCode()->setText(QStringLiteral("590123412345"));
        // Index 1 of the dialog's field list is footer catalogue entry 1, which gives the data
        // field and caption checked below.
        form.cmbField()->setCurrentIndex(1);
        Q_EMIT form.cmbField()->activated(1);
        // Option 0 stores the symbology EAN13.
        form.optBarCode(0)->setChecked(true);
        form.txtWidth()->setText(QStringLiteral("60"));
        // "abc" is not a number, so the height keeps its 1134 twips.
        form.txtHeight()->setText(QStringLiteral("abc"));
        form.cmdOk()->click();
        return int(QDialog::Accepted);
    });
    designer->mnuBarCodeProperties_Click();
    EXPECT_TRUE(designer->document().isChanged());
    // The 12-digit code under EAN13 raises no message.
    EXPECT_TRUE(responder.messages().isEmpty());
    const PrintTemplate read = saved();
    ASSERT_EQ(read.elements.size(), 1);
    const TemplateElement &stored = read.elements[0];
    const auto &storedCode = std::get<BarCodeElement>(stored.content);
    EXPECT_EQ(storedCode.constantCode, QStringLiteral("590123412345"));
    EXPECT_EQ(storedCode.dataField, QStringLiteral("aProductCode"));
    EXPECT_EQ(storedCode.caption, QStringLiteral("Item Code"));
    EXPECT_EQ(storedCode.symbology, QStringLiteral("EAN13"));
    EXPECT_EQ(stored.band, TemplateBand::Footer);
    // The dialog's lengths convert at 56.7 twips each: 60 in the width box gives 60 × 56.7 = 3402.
    EXPECT_EQ(stored.width, 3402);
    EXPECT_EQ(stored.height, 1134);  // "abc" kept the height
    // The font size in memory stays 7.8 after OK.
    EXPECT_EQ(content<BarCodeElement>(code).fontSize, 7.8);  // the row holds whole points
    EXPECT_EQ(storedCode.charset, 204);
}

// The bar-code dialog stores whole twips, so the stored text carries no
// float noise, and OK without an edit leaves the stored text as it was.
TEST_F(DesignerElements, TheBarCodeDialogStoresWholeTwips)
{
    const int code = added(3, TemplateBand::Footer, 1134, 2835);
    designer->select(code);
    responder.answerModal([](QDialog &dialog) {
        auto &form = static_cast<frmBarCode &>(dialog);
        // 21.16 × 56.7 = 1199.772 is stored as 1200, and 3.33 × 56.7 = 188.811 as 189; the width
        // box is left alone, so the width stays 2835.
        form.txtHeight()->setText(QStringLiteral("21.16"));  // 1199.772 twips
        form.txtLeft()->setText(QStringLiteral("3.33"));     // 188.811
        form.cmdOk()->click();
        return int(QDialog::Accepted);
    });
    designer->mnuBarCodeProperties_Click();
    const PrintTemplate read = saved();
    ASSERT_EQ(read.elements.size(), 1);
    EXPECT_EQ(read.elements[0].height, 1200);
    EXPECT_EQ(read.elements[0].left, 189);
    EXPECT_EQ(read.elements[0].width, 2835);
    // Reads the row's raw text, so the test can compare exact stored text and not only parsed
    // values.
    const auto storedText = [this] {
        return scalar(QStringLiteral("SELECT TemplatePrint FROM Template WHERE PKey = ?"), {Value(key)}).toText();
    };
    const QString first = storedText();
    // The absence of "1199.77" in the text shows that the unrounded height never reached the row.
    EXPECT_FALSE(first.contains(QStringLiteral("1199.77"))) << first.toStdString();

    // OK with no edit, then a save: the text must match the first save exactly, so reading back
    // the boxes' values does not shift them.
    responder.answerModal([](QDialog &dialog) {
        static_cast<frmBarCode &>(dialog).cmdOk()->click();
        return int(QDialog::Accepted);
    });
    designer->mnuBarCodeProperties_Click();
    designer->mnuSave_Click();
    EXPECT_EQ(storedText(), first);
    // No message was raised; if one was, its prompt is printed with the failure.
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
}

TEST_F(DesignerElements, ARefusedCodeIsShownOncePerChangeNotAtEveryRepaint)
{
    const int code = added(3, TemplateBand::Footer, 1134, 2835);
    designer->select(code);
    // "ABC" under option 0 is refused, because EAN 13 takes digits only; one vbOK is queued for
    // the message this raises.
    responder.answerModal([](QDialog &dialog) {
        auto &form = static_cast<frmBarCode &>(dialog);
        form.txtCode()->setText(QStringLiteral("ABC"));
        form.optBarCode(0)->setChecked(true);  // EAN 13 takes digits only
        form.cmdOk()->click();
        return int(QDialog::Accepted);
    });
    responder.answerMessage(ui::vbOK);
    designer->mnuBarCodeProperties_Click();
    // The OK raises exactly one message, and it has a prompt.
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_FALSE(responder.lastPrompt().isEmpty());

    // The scene is rendered twice, which repaints the bar code. The count stays at 1, so the
    // refusal is reported when the code changes, not each time it is drawn.
    QImage image(800, 600, QImage::Format_RGB32);
    for (int repaint = 0; repaint < 2; ++repaint) {
        QPainter painter(&image);
        designer->scene().render(&painter);
    }
    EXPECT_EQ(responder.messages().size(), 1);
}

TEST_F(DesignerElements, FontsTakeWholePointsOnOkAndCancelKeepsThem)
{
    const int label = added(0, TemplateBand::Head);
    const int field = added(1, TemplateBand::Head);
    const int code = added(3, TemplateBand::Footer, 1134, 2835);
    // A new bar code takes the font size 7.8 from its prototype.
    EXPECT_EQ(content<BarCodeElement>(code).fontSize, 7.8);

    designer->select(code);
    // nullopt answers the font dialog as cancelled, so the size and the changed flag stay as they
    // were.
    responder.answerFont(std::nullopt);
    designer->mnuFont_Click();
    EXPECT_EQ(content<BarCodeElement>(code).fontSize, 7.8);
    EXPECT_FALSE(designer->document().isChanged());

    // One case per element: it is selected and the font dialog answers with this font. Sizes come
    // back as whole points: 7.8 gives 8 and 11.6 gives 12, while 80 comes back as 72.
    const struct
    {
        int id;
        QFont chosen;
    } cases[] = {
        {code, font(QStringLiteral("Arial"), 7.8)},
        {label, font(QStringLiteral("Courier New"), 11.6)},
        {field, font(QStringLiteral("Times New Roman"), 80)},
    };
    for (const auto &c : cases) {
        // The flag is cleared before each case, so each OK must set it again.
        designer->document().clearChanged();
        designer->select(c.id);
        responder.answerFont(c.chosen);
        designer->mnuFont_Click();
        EXPECT_TRUE(designer->document().isChanged()) << c.id;
    }
    EXPECT_EQ(content<BarCodeElement>(code).fontSize, 8);
    EXPECT_EQ(content<LabelElement>(label).fontName, QStringLiteral("Courier New"));
    EXPECT_EQ(content<LabelElement>(label).fontSize, 12);
    EXPECT_EQ(content<FieldElement>(field).fontSize, 72);

    // A shape has no font: no dialog.
    designer->select(added(4, TemplateBand::Head));
    designer->mnuFont_Click();
    EXPECT_TRUE(responder.allAnswersUsed());
}

TEST_F(DesignerElements, LoadPictureFitsTheBoxToThePicture)
{
    // 200 × 100 pixels; 5669 dots per metre is about 144 dpi, which the comment turns into 2000 ×
    // 1000 twips.
    QImage picture(200, 100, QImage::Format_RGB32);  // 2000 x 1000 twips at 144 dpi
    picture.fill(Qt::blue);
    picture.setDotsPerMeterX(5669);
    picture.setDotsPerMeterY(5669);
    const QString path = folder.filePath(QStringLiteral("wide.bmp"));
    ASSERT_TRUE(picture.save(path));
    // Kind 2 is an image, given a 1100-twip square box.
    const int image = added(2, TemplateBand::Head, 1100, 1100);
    designer->select(image);

    // An empty path is a cancelled dialog, so nothing changes.
    responder.answerFile(QString());  // cancelled
    designer->mnuLoadPicture_Click();
    EXPECT_FALSE(designer->document().isChanged());
    // A path to a file that was never written raises one message, answered with vbOK. The box, the
    // path and the changed flag stay as they were.
    responder.answerFile(folder.filePath(QStringLiteral("missing.jpg")));
    responder.answerMessage(ui::vbOK);
    designer->mnuLoadPicture_Click();
    EXPECT_EQ(element(image).width, 1100);
    EXPECT_TRUE(content<ImageElement>(image).picturePath.isEmpty());
    EXPECT_FALSE(designer->document().isChanged());

    responder.answerFile(path);
    designer->mnuLoadPicture_Click();
    // Each of the three loads asked for one file, and the first prompt has the title and filter
    // shown.
    ASSERT_EQ(responder.files().size(), 3);
    EXPECT_EQ(responder.files()[0].title, QStringLiteral("Open"));
    EXPECT_EQ(responder.files()[0].filter, QStringLiteral("Image Files (*.bmp *.gif *.jpg *.wmf *.ico)"));
    // The image is still selected after the load.
    EXPECT_EQ(gDesignerSelection, image);
    EXPECT_TRUE(designer->document().isChanged());
    const PrintTemplate read = saved();
    ASSERT_EQ(read.elements.size(), 1);
    // The box is fitted to 1000 × 500, while top 100 and left 200 from added() stay; the path is
    // saved as it was given.
    EXPECT_EQ(read.elements[0].width, 1000);
    EXPECT_EQ(read.elements[0].height, 500);
    EXPECT_EQ(read.elements[0].top, 100);
    EXPECT_EQ(read.elements[0].left, 200);
    EXPECT_EQ(std::get<ImageElement>(read.elements[0].content).picturePath, path);
}

TEST_F(DesignerElements, AQuarterTurnSwapsTheBoxAndShowsThePictureTurned)
{
    // A 3 × 2 white picture with one red pixel at (2, 0), so a turn can be seen by where that
    // pixel lands.
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(2, 0, qRgb(255, 0, 0));
    const QString path = folder.filePath(QStringLiteral("small.bmp"));
    ASSERT_TRUE(picture.save(path));
    // Built from the prototype with the path set before addElement, so the element starts with the
    // picture; the box is 900 wide and 600 high.
    TemplateElement element = DesignerPrototypes::of(2);
    element.height = 600;
    element.width = 900;
    std::get<ImageElement>(element.content).picturePath = path;
    const int image = designer->document().addElement(element);
    designer->select(image);
    // The quarter turn swaps the box to 600 × 900, and the shown picture becomes 2 × 3 with the
    // red pixel at (0, 0).
    designer->TurnElementQuarter();
    EXPECT_EQ(this->element(image).width, 600);
    EXPECT_EQ(this->element(image).height, 900);
    const QImage &shown = designer->document().element(image).shownPicture;
    ASSERT_EQ(shown.size(), QSize(2, 3));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
    // RotateImage(false) turns the shown picture again, and the red pixel moves to (0, 2).
    designer->RotateImage(false);
    EXPECT_EQ(designer->document().element(image).shownPicture.pixel(0, 2), qRgb(255, 0, 0));
    EXPECT_EQ(content<ImageElement>(image).picturePath, path);  // the template keeps the path
}

TEST_F(DesignerElements, AClickSelectsAndDeleteOnAShapeHidesIt)
{
    const int label = added(0, TemplateBand::Head);
    const int shape = added(4, TemplateBand::Head);
    const int line = added(5, TemplateBand::Head);
    // One left press at (10, 10) in the receiving item's coordinates, sent to several items in
    // turn.
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(Qt::LeftButton);
    press.setButtons(Qt::LeftButton);
    press.setPos(QPointF(10, 10));
    // The press sent to the label's item selects it and shows the label menu.
    designer->scene().sendEvent(designer->scene().elementItem(label), &press);
    EXPECT_EQ(gDesignerSelection, label);
    EXPECT_TRUE(designer->elementMenu(0)->menuAction()->isVisible());

    // A shape's item has a control child that takes presses; a press on it selects the shape and
    // hides the label menu.
    QGraphicsItem *control = designer->scene().elementItem(shape)->control();
    ASSERT_NE(control, nullptr);
    designer->scene().sendEvent(control, &press);
    EXPECT_EQ(gDesignerSelection, shape);
    EXPECT_FALSE(designer->elementMenu(0)->menuAction()->isVisible());
    // A letter key leaves the shape visible; Delete hides it both in the document and in the
    // scene, and sets the changed flag.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    designer->scene().sendEvent(control, &letter);
    EXPECT_TRUE(designer->document().element(shape).visible);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    designer->scene().sendEvent(control, &del);
    EXPECT_FALSE(designer->document().element(shape).visible);
    EXPECT_FALSE(designer->scene().elementItem(shape)->isVisible());
    EXPECT_TRUE(designer->document().isChanged());

    // After the label is deleted from the menu, the save holds one element, the line (kind 5),
    // because the shape hidden with Delete is not saved either. The line keeps number 1.
    designer->select(label);
    designer->mnuDelete_Click();
    const PrintTemplate read = saved();
    ASSERT_EQ(read.elements.size(), 1);
    EXPECT_EQ(read.elements[0].kindIndex(), 5);
    EXPECT_EQ(designer->document().element(line).number, 1);

    // New clears the selection to noDesignerSelection and hides the label menu.
    designer->mnuNew_Click();
    EXPECT_EQ(gDesignerSelection, noDesignerSelection);
    EXPECT_FALSE(designer->elementMenu(0)->menuAction()->isVisible());
}

TEST_F(DesignerElements, NewElementsNumberByKindAndFieldsTakeTheBandsNextEntry)
{
    // Numbers are counted per kind: two shapes in different bands get 1 and 2, and the first field
    // still gets 1.
    EXPECT_EQ(designer->document().element(added(4, TemplateBand::Head)).number, 1);
    EXPECT_EQ(designer->document().element(added(4, TemplateBand::Item)).number, 2);
    EXPECT_EQ(designer->document().element(added(1, TemplateBand::Head)).number, 1);
    // Head has three catalogue entries. After entries 0, 1 and 2 comes the next one up; after 3,
    // and after any value outside 0 to 2, such as 50 or -4, it starts again at 1.
    const struct
    {
        int last;
        int next;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 1}, {50, 1}, {-4, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(DesignerPrototypes::nextCatalogueIndex(designer->catalogue, TemplateBand::Head, c.last), c.next)
            << c.last;
}
