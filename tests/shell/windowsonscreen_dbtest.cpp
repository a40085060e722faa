// Every window that exists, opened as a user opens it on the screen of this
// run (TIZ_TEST_SCREENS: 1280x720 or 1600x1000): it lies inside the screen's
// free area, every control the Tab key stops at has a name a screen reader
// announces, and Tab walks every shown control once before it comes round.
#include "core/connection/database.h"
#include "core/database/serverrestore/restoreprogress.h"
#include "core/lookupeditors/lookupeditor.h"
#include "core/lookupeditors/lookupeditordescriptors.h"
#include "core/windows/accessiblenames.h"
#include "core/windows/placement/windowsonshow.h"
#include "documents/frame/documenteditor.h"
#include "documents/payments/payment.h"
#include "documents/payments/paymentinv.h"
#include "documents/purchasing/adjustment/frmadjust.h"
#include "documents/purchasing/order/purchaseorderinstaller.h"
#include "documents/stockmove/stockmoveinstaller.h"
#include "exchange/frmexport.h"
#include "exchange/sheetimport/frmimport.h"
#include "exchange/sheetimport/importkinds.h"
#include "layouts/preview/frmpreview.h"
#include "documents/purchasing/receiving/receivinginstaller.h"
#include "documents/pos/frmpos.h"
#include "documents/pos/frmposoption.h"
#include "documents/pos/frmtotalpos.h"
#include "lists/documents/invoicelist1.h"
#include "lists/filter/filter.h"
#include "lists/masterdata/customerlist1.h"
#include "lists/pickers/customerlistn.h"
#include "lists/pickers/invoicelist.h"
#include "admin/company.h"
#include "masterdata/party/custdet.h"
#include "masterdata/item/produdet.h"
#include "controls/statusline.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/registry/registrystore.h"
#include "platform/ui/clock.h"
#include "preview/options/printoptionsdialog.h"
#include "reports/wizard/reportlistdin.h"
#include "shell/frmmain.h"
#include "support/builtsheetreader.h"
#include "support/companydatabasetest.h"
#include "support/manualclock.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "templates/builtins/builtintemplates.h"
#include "templates/designer/designerprototypes.h"
#include "templates/designer/frmnewproperties.h"
#include "templates/options/frmscreenoptions.h"
#include "templates/labels/labelbc.h"
#include "preview/labels/labelsheetpreview.h"
#include "reports/wizard/reportcatalogue.h"
#include "reports/wizard/print/reportpagesource.h"
#include "reports/wizard/print/reportpreview.h"
#include "reports/wizard/reportprintjob.h"
#include "reports/wizard/print/wizardreport.h"
#include "templates/designer/properties/barcodeproperties.h"
#include "templates/designer/editing/frmcoordinates.h"
#include "templates/designer/properties/frmbarcode.h"

#include <QAccessible>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <cmath>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTextDocument>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

using tiz::core::AccessibleNames;

// Each test runs against a company database. SetUp stops early after a fatal failure in the base
// setup, so the later steps never touch a database that is not ready. db() is made public so the
// window makers and free helpers below can call t.db().
class WindowsOnScreen : public tiz::test::CompanyDatabaseTest
{
public:
    using CompanyDatabaseTest::db;

protected:
    WindowsOnScreen() : CompanyDatabaseTest(Views::With) {}
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // The fixture's manual clock becomes the UI clock, so dates that windows show follow it.
        // TearDown clears it before the clock member is destroyed.
        tiz::ui::setClock(&clock);
        tiz::templates::BuiltInTemplates::install();
        // The families' document kinds, as the program's start registers them.
        tiz::documents::registerPurchaseOrderKind();
        tiz::documents::registerStockMoveKinds();
        // As the program's start does.
        tiz::core::WindowsOnShow::install();
        filter.pbFilterIni = false;
        // Every message is answered with 1 unless a test queues another answer, so a prompt raised
        // during load does not stop the run.
        responder.setDefaultMessageAnswer(1);
    }
    void TearDown() override { tiz::ui::setClock(nullptr); }

public:
    // A failed Form_Load is recorded with its kind, but the editor is still returned, so the
    // layout checks still run on it.
    std::unique_ptr<tiz::documents::DocumentEditor> documentEditor(const char *kind)
    {
        auto editor = std::make_unique<tiz::documents::DocumentEditor>(db());
        editor->pbRegim = QString::fromLatin1(kind);
        EXPECT_TRUE(editor->Form_Load()) << kind;
        return editor;
    }

    // Rows as a shop has them: a long company name, a paid invoice, a
    // receipt, so that lists show values beside a column that takes the
    // spare width.
    void addShopRows()
    {
        // A non-zero invoiceKey marks the rows as already added. The Invoice and Receiver lists
        // and PaymentInv share them within one test instead of inserting duplicates.
        if (invoiceKey != 0)
            return;
        const tiz::test::FixtureWrites fixture; // the test's own rows
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Customer (CustomNomer, FullName, CompanyName) "
                                                "VALUES ('Bayview', 'Bayview', 'Bayview Builders Supply Company')")));
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Vendor (VendorNomer, FullName, CompanyName) "
                                                "VALUES ('Millworks', 'Millworks', 'Bayview Millworks and Timber')")));
        // The highest key after each insert is taken as the key of the row just inserted, and it
        // is passed to the next insert as its customer, vendor or invoice.
        const tiz::Value customer = db().scalar(QStringLiteral("SELECT MAX(CustomerKey) FROM Customer"));
        const tiz::Value vendor = db().scalar(QStringLiteral("SELECT MAX(VendorKey) FROM Vendor"));
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Customer, Date, Total) "
                                                "VALUES ('INV-20261214', 0, ?, '2026-12-14', 12345.67)"),
                                 { customer }));
        // The key is narrowed to 32 bits for the editors' fields, then widened back to a 64-bit
        // Value for the PaymentDetail insert.
        invoiceKey = std::int32_t(db().scalar(QStringLiteral("SELECT MAX(InvKey) FROM Invoice")).toInteger());
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Receiver (ReceiverNomer, TxnType, Vendor, Date, "
                                                "DateReceived, Total) VALUES ('RCV-20261214', 0, ?, '2026-12-14', "
                                                "'2026-12-14', 9876.54)"),
                                 { vendor }));
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer, Date, DatePaid, Total, "
                                                "PaidAmount) VALUES ('PAY-20261214', ?, '2026-12-14', '2026-12-14', "
                                                "55.84, 1055.84)"),
                                 { customer }));
        // The detail row ties PAY-20261214 to the invoice by both its key and its number, the pair
        // the PaymentInv case opens by.
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, "
                                                "PaidAmount) VALUES ('PAY-20261214', 'Invoice', ?, 'INV-20261214', "
                                                "55.84)"),
                                 { tiz::Value(std::int64_t(invoiceKey)) }));
    }

    // The shop rows are added first, so a document list loads with values beside its wide text
    // column.
    std::unique_ptr<QWidget> documentList(const char *regim)
    {
        addShopRows();
        auto list = std::make_unique<InvoiceList1>();
        list->regim = QString::fromLatin1(regim);
        list->setConnection(&db());
        list->setFilter(&filter);
        EXPECT_TRUE(list->LoadList());
        return list;
    }

    // 0 means the shop rows have not been added in this test yet.
    std::int32_t invoiceKey = 0;

    // A key of "-1" together with pbNew opens the payment editor on a new record.
    std::unique_ptr<QWidget> paymentEditor(const char *kind)
    {
        auto editor = std::make_unique<tiz::documents::Payment>(db());
        editor->pbRegim = QString::fromLatin1(kind);
        editor->pbPaymentKey = QStringLiteral("-1");
        editor->pbNew = true;
        EXPECT_TRUE(editor->Form_Load()) << kind;
        return editor;
    }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder responder;
    tiz::test::ManualClock clock;
    Filter filter;
};

using Maker = std::function<std::unique_ptr<QWidget>(WindowsOnScreen &)>;

// The name serves as the trace label, as part of the screenshot file name, and as the key into the
// default-button maps below.
struct WindowCase
{
    const char *name;
    Maker make;
};

// This is the primary screen's area without the parts the desktop reserves, and every size check
// measures against it.
QRect availableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Events are processed after exposure so that layouts and focus settle before anything is
// measured. A failed exposure assertion returns from this helper only, and the caller goes on.
void showAsUser(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
}

// The control the user sees as focused: a combo for its own line edit.
QWidget *stopOf(QWidget *focused)
{
    // A null focus gives null, which the Tab walk's assertions then report.
    if (!focused)
        return nullptr;
    // A combo's own line edit is reported as the combo, and a cell editor as its view, so the Tab
    // walk counts each of these once.
    if (auto *combo = qobject_cast<QComboBox *>(focused->parentWidget()))
        return combo;
    if (auto *view = qobject_cast<QAbstractItemView *>(focused->parentWidget()))
        return view;  // a cell editor
    return focused;
}

// Only widgets whose top-level window is this one are counted, so stops in child windows are left
// out. With enabledOnly false, disabled stops are included too.
QList<QWidget *> shownStops(QWidget &window, bool enabledOnly)
{
    QList<QWidget *> stops;
    for (QWidget *control : window.findChildren<QWidget *>())
        if (AccessibleNames::isStop(*control) && control->isVisible() && (!enabledOnly || control->isEnabled())
            && control->window() == &window)
            stops << control;
    return stops;
}

// An unnamed control is shown by its class name, so failure messages still say what was found.
QString nameOf(QWidget *control)
{
    QString name = control->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(control->metaObject()->className());
    return name;
}

void expectInsideTheScreen(QWidget &window, const char *name)
{
    // frameGeometry includes the decoration the platform reports, not just the client area.
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(availableArea().contains(frame))
        << name << " at " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}

// The decoration a desktop's window manager draws around a window (a title
// bar and borders), which this test's screen does not draw: the least size
// a window can take must leave room for it, else its title bar and close
// box lie beyond the screen's edge.
const QMargins kWindowManagerFrame { 5, 30, 5, 5 };

void expectRoomForItsFrame(QWidget &window, const char *name)
{
    // The least size is the larger of minimumSize and the layout's total minimum, plus the frame
    // margins. For example, a least height of 690 framed to 725 fails on a screen with 720 px of
    // free height.
    QSize least = window.minimumSize();
    if (QLayout *layout = window.layout())
        least = least.expandedTo(layout->totalMinimumSize());
    const QSize framed = least.grownBy(kWindowManagerFrame);
    EXPECT_LE(framed.height(), availableArea().height()) << name << " cannot be less than " << least.height() << " px tall";
    EXPECT_LE(framed.width(), availableArea().width()) << name << " cannot be less than " << least.width() << " px wide";
}

// Every stop, and the typing field of a combo or spin box, which assistive
// tools see as a control of its own.
void expectNamedControls(QWidget &window, const char *name)
{
    // Disabled stops are checked too, since the false argument keeps them in the list.
    QList<QWidget *> controls = shownStops(window, false);
    // Visible line edits not already listed are added, including those inside combos and spin
    // boxes.
    for (QLineEdit *field : window.findChildren<QLineEdit *>())
        if (field->isVisible() && !controls.contains(field))
            controls << field;
    QStringList unnamed;
    for (QWidget *control : std::as_const(controls)) {
        // A control with no accessible interface, or whose name is blank after trimming, is listed
        // as "control/parent", so the message shows where it sits.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << nameOf(control) + QLatin1Char('/') + nameOf(control->parentWidget());
    }
    EXPECT_TRUE(unnamed.isEmpty()) << name << ": " << unnamed.join(QStringLiteral(", ")).toStdString();
}

// Within a scroll area (a list's cell editor, a window's scrolled frames).
template<class Area>
bool isWithin(const QWidget &control)
{
    // The walk up the parents stops below the top-level window, so the window itself never counts
    // as the area.
    for (const QWidget *up = control.parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        if (qobject_cast<const Area *>(up))
            return true;
    return false;
}

// Shown, and not a list's or grid's own editor.
bool isOnView(const QWidget &control)
{
    return control.isVisible() && !isWithin<QAbstractItemView>(control);
}

// The room a line edit gives its text.
int textRoom(const QLineEdit &box)
{
    // The frame option is built the way a line edit describes itself to its style. The style's
    // contents rectangle, minus the text margins and 2 px on each side, gives the room. For
    // example, a 100-px contents rectangle with no text margins leaves 96 px.
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    const QMargins margins = box.textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * 2;  // the line edit's own margin
}

// No box is narrower than the text it shows, no check box or button than
// its caption, and nothing lies beyond the window's edge.
void expectReadableControls(QWidget &window, const char *name)
{
    QStringList cut, outside;
    for (QWidget *control : window.findChildren<QWidget *>()) {
        // Controls of child windows, hidden ones, and editors inside item views are skipped.
        if (control->window() != &window || !isOnView(*control))
            continue;
        const QRect inWindow(control->mapTo(&window, QPoint(0, 0)), control->size());
        // Only controls that Tab reaches count as outside, and only when they are not in a scroll
        // area, where a control can lie past the visible edge and be scrolled into view.
        if ((control->focusPolicy() & Qt::TabFocus) && !isWithin<QAbstractScrollArea>(*control)
            && !window.rect().contains(inWindow))
            outside << nameOf(control);
        if (auto *box = qobject_cast<QLineEdit *>(control)) {
            // The caret takes a pixel beside the text: a box that fits the
            // text alone scrolls its first letter out of sight.
            const int needed = box->fontMetrics().horizontalAdvance(box->displayText()) + 1;
            if (needed > textRoom(*box))
                cut << nameOf(box) + QStringLiteral(" \"") + box->displayText() + QLatin1Char('"');
        } else if (auto *combo = qobject_cast<QComboBox *>(control); combo && !combo->isEditable()) {
            // An editable combo is measured through its line edit in the branch above. Only a
            // non-editable combo compares its current text with the edit field rectangle the style
            // gives it.
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = false;
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, combo);
            if (combo->fontMetrics().horizontalAdvance(combo->currentText()) > field.width())
                cut << nameOf(combo) + QStringLiteral(" \"") + combo->currentText() + QLatin1Char('"');
        } else if (auto *option = qobject_cast<QAbstractButton *>(control)) {
            // Check boxes and radio buttons must be as wide as their size hint, which includes the
            // indicator. Other buttons get 4 px of slack against their caption alone: a 56-px
            // button with a 61-px caption counts as cut, because 60 < 61.
            const bool isOption = qobject_cast<QCheckBox *>(option) || qobject_cast<QRadioButton *>(option);
            // The mnemonic ampersand is removed, because it is not drawn.
            const QString caption = option->text().remove(QLatin1Char('&'));
            if (!caption.isEmpty() && option->width() + (isOption ? 0 : 4) < (isOption ? option->sizeHint().width()
                                                                  : option->fontMetrics().horizontalAdvance(caption)))
                cut << nameOf(option) + QStringLiteral(" \"") + caption + QLatin1Char('"');
        }
    }
    EXPECT_TRUE(cut.isEmpty()) << name << " cuts: " << cut.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(outside.isEmpty()) << name << " beyond its edge: " << outside.join(QStringLiteral(", ")).toStdString();
}

// The text a label shows, when it is plain text.
QString plainLabelText(const QLabel &label)
{
    // Rich or empty text gives an empty string, which the caption check then skips.
    if (label.text().isEmpty() || label.textFormat() == Qt::RichText || Qt::mightBeRichText(label.text()))
        return {};
    QString text = label.text();
    // With a buddy, a single ampersand marks a mnemonic and is not drawn. The pattern removes each
    // ampersand that is not followed by another, so "R&&D" becomes "R&D".
    if (label.buddy())
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text;
}

// Relative luminance, as the contrast of text to its ground is reckoned.
double luminance(const QColor &colour)
{
    // Each sRGB channel is linearised and weighted by its share of perceived brightness. White
    // gives 1.0 and black gives 0.0.
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// A caption shows whole (a wrapped one word by word), covers no other
// caption, and stands out from its ground.
void expectWholeCaptions(QWidget &window, const char *name)
{
    QStringList cut, overlapping, faint;
    QList<QLabel *> captions;
    for (QLabel *label : window.findChildren<QLabel *>()) {
        const QString text = plainLabelText(*label);
        // Labels of child windows, hidden labels, labels in views, and labels without plain text
        // are skipped.
        if (label->window() != &window || !isOnView(*label) || text.trimmed().isEmpty())
            continue;
        captions << label;
        const QFontMetrics metrics = label->fontMetrics();
        // The room is the contents width minus the label's margin on both sides.
        const int room = label->contentsRect().width() - 2 * label->margin();
        // A wrapping label may break between words, so each word must fit. Otherwise each line,
        // split at newlines, must fit.
        const QStringList pieces = label->wordWrap() ? text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)
                                                     : text.split(QLatin1Char('\n'));
        for (const QString &piece : pieces)
            if (metrics.horizontalAdvance(piece) > room)
                cut << nameOf(label) + QStringLiteral(" \"") + piece + QLatin1Char('"');
        // What shows behind the label: the nearest widget that paints its
        // ground. A disabled caption may be faint.
        if (!label->isEnabled())
            continue;
        const QWidget *painter = label;
        // The walk stops at the first widget that fills its own background, or at the window,
        // whose ground is then used.
        while (!painter->isWindow() && !painter->autoFillBackground())
            painter = painter->parentWidget();
        const QColor ink = label->palette().color(label->foregroundRole());
        const QColor ground = painter->palette().color(painter->backgroundRole());
        const double lighter = std::max(luminance(ink), luminance(ground));
        const double darker = std::min(luminance(ink), luminance(ground));
        // This is the contrast ratio with 4.5 as the floor. Black on white gives (1.0 + 0.05) / (0
        // + 0.05) = 21.
        if ((lighter + 0.05) / (darker + 0.05) < 4.5)
            faint << nameOf(label) + QStringLiteral(" \"") + text + QLatin1Char('"');
    }
    // Two captions side by side keep a space between their texts, or they
    // read as one word ("GroupShow"); headings that wrap over their columns
    // keep an em, or their last lines read as one caption ("Sum: by:"). A
    // caption on one line may read on into its value ("Paid Total: 55.84").
    const auto textRect = [](const QLabel &label) {
        // The text's bounding rectangle is computed inside the label's contents minus its margin,
        // with the label's alignment and wrapping. It is then moved by pos() into the parent's
        // coordinates, so sibling labels can be compared.
        const QRect room = label.contentsRect().marginsRemoved(QMargins(label.margin(), label.margin(), label.margin(), label.margin()));
        const int flags = int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
        const QRect text = label.fontMetrics().boundingRect(room, flags, plainLabelText(label));
        return text.translated(label.pos());
    };
    for (QLabel *label : std::as_const(captions))
        for (QLabel *other : std::as_const(captions)) {
            // The pointer comparison visits each unordered pair once and never pairs a label with
            // itself. Only labels with the same parent are compared.
            if (label >= other || label->parentWidget() != other->parentWidget())
                continue;
            // The gap is the wider of the two fonts' widths for a space, or for "M" when either
            // label wraps.
            const QChar gapLetter = label->wordWrap() || other->wordWrap() ? QLatin1Char('M') : QLatin1Char(' ');
            const int gap = std::max(label->fontMetrics().horizontalAdvance(gapLetter),
                                     other->fontMetrics().horizontalAdvance(gapLetter));
            // The labels' widgets must not touch, and each text rectangle is widened by gap - 1 on
            // both sides before it is tested against the other. With a 4-px space, that widening
            // is 3 px.
            if (label->geometry().intersects(other->geometry())
                || textRect(*label).adjusted(-gap + 1, 0, gap - 1, 0).intersects(textRect(*other)))
                overlapping << nameOf(label) + QLatin1Char('/') + nameOf(other);
        }
    // A frame's line passes round captions, never through them.
    for (QLabel *label : std::as_const(captions)) {
        const QRect text = textRect(*label);
        // Only frames directly under the label's parent are checked. Labels, which are frames
        // themselves, hidden frames, and frames with no shape or no line are skipped.
        for (QFrame *frame : label->parentWidget()->findChildren<QFrame *>(Qt::FindDirectChildrenOnly)) {
            if (qobject_cast<QLabel *>(frame) || !frame->isVisible() || frame->frameShape() == QFrame::NoFrame
                || frame->lineWidth() == 0)
                continue;
            const QRect outside = frame->geometry();
            const QRect inside = frame->contentsRect().translated(frame->pos());
            // Text that touches a frame's outer rectangle without lying wholly inside its contents
            // rectangle is crossed by the frame's line. Text wholly outside the frame passes.
            if (text.intersects(outside) && !inside.contains(text))
                overlapping << nameOf(label) + QStringLiteral(" under ") + nameOf(frame);
        }
    }
    EXPECT_TRUE(cut.isEmpty()) << name << " cuts: " << cut.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(overlapping.isEmpty()) << name << " overlaps: " << overlapping.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(faint.isEmpty()) << name << " faint: " << faint.join(QStringLiteral(", ")).toStdString();
}

// Every shown heading of a list or grid is as wide as its caption, and
// every column as its values in the rows shown.
void expectWholeHeadings(QWidget &window, const char *name)
{
    QStringList cut;
    for (QAbstractItemView *view : window.findChildren<QAbstractItemView *>()) {
        auto *table = qobject_cast<QTableView *>(view);
        // Only shown table views with a shown horizontal header and a model are checked.
        if (!table || !isOnView(*table) || table->horizontalHeader()->isHidden() || !table->model())
            continue;
        QHeaderView *header = table->horizontalHeader();
        QAbstractItemModel *model = table->model();
        for (int column = 0; column < header->count(); ++column) {
            // Hidden and zero-width sections are skipped.
            if (header->isSectionHidden(column) || header->sectionSize(column) == 0)
                continue;
            const QString caption = model->headerData(column, Qt::Horizontal).toString();
            QFont font = header->font();
            // A font the model gives for the header overrides the header's own font.
            if (const QVariant own = model->headerData(column, Qt::Horizontal, Qt::FontRole); own.isValid())
                font = qvariant_cast<QFont>(own);
            QStyleOptionHeader option;
            option.initFrom(header);
            option.text = caption;
            option.fontMetrics = QFontMetrics(font);
            option.section = column;
            // The needed width is what the style gives a header section holding this caption in
            // that font.
            const int needed = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
            if (!caption.isEmpty() && header->sectionSize(column) < needed)
                cut << caption + QStringLiteral(" (%1 of %2)").arg(header->sectionSize(column)).arg(needed);
            // A column partly beyond the grid's right edge is cut while the
            // screen has room for the window to show every column.
            const int beyond = header->sectionViewportPosition(column) + header->sectionSize(column)
                               - table->viewport()->width();
            const int overflow = header->length() - header->offset() - table->viewport()->width();
            if (beyond > 0 && window.frameGeometry().width() + overflow <= availableArea().width())
                cut << caption + QStringLiteral(" (%1 px beyond the grid's edge)").arg(beyond);
            // A cell paints its text between the focus frame's margins,
            // left of the grid line, at fractional widths.
            const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
            // Only the first 40 rows are measured, and hidden rows are skipped.
            for (int row = 0; row < qMin(model->rowCount(), 40); ++row) {
                const QString value = model->index(row, column).data().toString();
                const int width = int(std::ceil(QFontMetricsF(table->font()).horizontalAdvance(value))) + 2 * margin + 1;
                if (!value.isEmpty() && !table->isRowHidden(row) && header->sectionSize(column) < width)
                    cut << caption + QStringLiteral(" \"") + value + QLatin1Char('"');
            }
        }
    }
    EXPECT_TRUE(cut.isEmpty()) << name << " cuts: " << cut.join(QStringLiteral(", ")).toStdString();
}

// Tab from the first control round to it again: every shown, enabled stop
// once. A grid takes several Tabs (its cells) and counts once.
void expectTabWalksEveryControlOnce(QWidget &window, const char *name)
{
    // The expected stops are only the enabled ones, since Tab skips disabled controls.
    const QList<QWidget *> expected = shownStops(window, true);
    ASSERT_FALSE(expected.isEmpty()) << name;
    window.activateWindow();
    // Not a grid: Tab moves between its cells before it leaves it, and
    // every cell would read as the walk coming round.
    QWidget *first = expected.first();
    // If every stop is a view, the first stop is used after all.
    for (QWidget *stop : expected)
        if (!qobject_cast<QAbstractItemView *>(stop)) {
            first = stop;
            break;
        }
    first->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // The focus widget is mapped through stopOf, so the walk compares the controls a user sees,
    // not a combo's inner edit.
    QWidget *start = stopOf(QApplication::focusWidget());
    ASSERT_NE(start, nullptr) << name;
    QList<QWidget *> walk { start };
    // Each stop gets three presses, plus 200 for grids whose cells take many Tabs. Ten stops allow
    // 230 presses.
    const int limit = expected.size() * 3 + 200;
    for (int press = 0; press < limit; ++press) {
        QWidget *focused = QApplication::focusWidget();
        // A fatal assertion here ends the walk as soon as the focus leaves the application's
        // widgets.
        ASSERT_NE(focused, nullptr) << name << ": the focus left the window after " << nameOf(walk.last()).toStdString();
        QTest::keyClick(focused, Qt::Key_Tab);
        QWidget *now = stopOf(QApplication::focusWidget());
        // When TIZ_SHOW_TAB_WALK is set, each step is printed with whether cmdUpdate is enabled,
        // if the window has one.
        if (qEnvironmentVariableIsSet("TIZ_SHOW_TAB_WALK"))
            if (auto *save = window.findChild<QWidget *>(QStringLiteral("cmdUpdate")))
                qInfo("  %s save %d", qPrintable(nameOf(now)), save->isEnabled());
        // A stop repeated straight after itself, such as one grid cell after another, is added
        // once, because it is compared only with the last entry.
        if (now == start)
            break;
        if (now != walk.last())
            walk << now;
    }
    // If the press limit runs out before the start comes round, this fails and names the last stop
    // reached.
    ASSERT_EQ(stopOf(QApplication::focusWidget()), start)
        << name << ": Tab does not come round; it stays at " << nameOf(walk.last()).toStdString();
    QStringList twice, missed, foreign, order;
    for (QWidget *control : walk)
        order << nameOf(control);
    if (qEnvironmentVariableIsSet("TIZ_SHOW_TAB_WALK"))
        qInfo("%s: %s", name, qPrintable(order.join(QStringLiteral(" > "))));
    // A stop that appears in the walk more than once, not one straight after another, is a stop
    // the walk visited twice.
    for (QWidget *control : walk)
        if (walk.count(control) > 1 && !twice.contains(nameOf(control)))
            twice << nameOf(control);
    // Of a group of option buttons Tab reaches the chosen one; the arrow
    // keys move between them.
    const auto groupReached = [&walk](QWidget *control) {
        auto *option = qobject_cast<QRadioButton *>(control);
        if (!option || !option->autoExclusive())
            return false;
        for (QWidget *visited : walk)
            if (qobject_cast<QRadioButton *>(visited) && visited->parentWidget() == option->parentWidget())
                return true;
        return false;
    };
    for (QWidget *control : expected)
        if (!walk.contains(control) && !groupReached(control))
            missed << nameOf(control);
    // Stops the walk reached that are not expected, such as disabled ones or controls of another
    // window, are listed as foreign.
    for (QWidget *control : walk)
        if (!expected.contains(control))
            foreign << nameOf(control);
    EXPECT_TRUE(twice.isEmpty()) << name << " visits twice: " << twice.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(missed.isEmpty()) << name << " never reaches: " << missed.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(foreign.isEmpty()) << name << " stops at: " << foreign.join(QStringLiteral(", ")).toStdString();
}

// These helpers are declared ahead of kWindows, so its makers can call them before their
// definitions below.
std::unique_ptr<QWidget> lookupEditor(WindowsOnScreen &t, const char *form);
std::unique_ptr<QWidget> importWindow(WindowsOnScreen &t, bool spreadsheet);
std::unique_ptr<QWidget> fixedLayoutPreview(WindowsOnScreen &t);
std::unique_ptr<QWidget> reportWizard(WindowsOnScreen &t);
std::unique_ptr<QWidget> printOptions(WindowsOnScreen &t, const char *section);
std::unique_ptr<QWidget> filterDialog(WindowsOnScreen &t, const char *list);
std::unique_ptr<QWidget> screenOptions(WindowsOnScreen &t, const char *kind);

// Each maker builds one window and loads it the way a user opens it. Both loop tests go through
// the list in order and reuse the fixture, so the shop rows are inserted only the first time a
// case needs them.
const WindowCase kWindows[] = {
    { "frmMain",
      [](WindowsOnScreen &t) {
          t.folder.writeFile("Invent.idb", "db");  // a database is there: no file dialog
          auto window = std::make_unique<frmMain>();
          // The opener fails, so the main window lays out with no connection.
          window->setConnectionOpener([] { return false; });
          window->load();
          return std::unique_ptr<QWidget>(std::move(window));
      } },
    { "Invoice", [](WindowsOnScreen &t) { return std::unique_ptr<QWidget>(t.documentEditor("Invoice")); } },
    { "SaleReceipt", [](WindowsOnScreen &t) { return std::unique_ptr<QWidget>(t.documentEditor("SaleReceipt")); } },
    { "Estimate", [](WindowsOnScreen &t) { return std::unique_ptr<QWidget>(t.documentEditor("Estimate")); } },
    { "Order", [](WindowsOnScreen &t) { return std::unique_ptr<QWidget>(t.documentEditor("Order")); } },
    { "POrder", [](WindowsOnScreen &t) { return std::unique_ptr<QWidget>(t.documentEditor("POrder")); } },
    { "WorkOrder", [](WindowsOnScreen &t) { return std::unique_ptr<QWidget>(t.documentEditor("WorkOrder")); } },
    { "Transfer", [](WindowsOnScreen &t) { return std::unique_ptr<QWidget>(t.documentEditor("Transfer")); } },
    { "Payment", [](WindowsOnScreen &t) { return t.paymentEditor("Payment"); } },
    { "Receiver",
      [](WindowsOnScreen &t) {
          tiz::documents::installReceivingEditor({});
          return std::unique_ptr<QWidget>(t.documentEditor("Receiver"));
      } },
    { "PaymentVen", [](WindowsOnScreen &t) { return t.paymentEditor("PaymentVen"); } },
    { "PaymentInv",
      [](WindowsOnScreen &t) {
          t.addShopRows();
          auto viewer = std::make_unique<tiz::documents::PaymentInv>(t.db());
          viewer->pbRegim = QStringLiteral("Payment");
          viewer->pbInvKey = t.invoiceKey;
          viewer->pbInvNomer = QStringLiteral("INV-20261214");
          EXPECT_TRUE(viewer->Form_Load());
          return std::unique_ptr<QWidget>(std::move(viewer));
      } },
    { "frmAdjust",
      [](WindowsOnScreen &t) {
          auto window = std::make_unique<tiz::documents::frmAdjust>(t.db());
          window->pbNew = true;
          EXPECT_TRUE(window->Form_Load());
          return std::unique_ptr<QWidget>(std::move(window));
      } },
    { "frmPOS",
      [](WindowsOnScreen &t) {
          auto window = std::make_unique<tiz::documents::frmPOS>(t.db());
          EXPECT_TRUE(window->Form_Load());
          return std::unique_ptr<QWidget>(std::move(window));
      } },
    { "frmPOSOption",
      [](WindowsOnScreen &t) {
          auto window = std::make_unique<tiz::documents::frmPOSOption>(t.db());
          EXPECT_TRUE(window->Form_Load());
          return std::unique_ptr<QWidget>(std::move(window));
      } },
    { "frmTotalPOS",
      [](WindowsOnScreen &) {
          auto window = std::make_unique<tiz::documents::frmTotalPOS>();
          window->Form_Load();
          return std::unique_ptr<QWidget>(std::move(window));
      } },
    { "ProduDet",
      [](WindowsOnScreen &t) {
          auto editor = std::make_unique<tiz::masterdata::ProduDet>(t.db());
          editor->pbRegim = QStringLiteral("Product");
          EXPECT_TRUE(editor->load());
          // Prices as a shop types them must show whole.
          for (const char *column : { "YourCost", "ListPrice", "SalesPrice" })
              editor->field(QString::fromLatin1(column))->setText(QStringLiteral("12,345.99"));
          return std::unique_ptr<QWidget>(std::move(editor));
      } },
    { "Company",
      [](WindowsOnScreen &t) {
          auto form = std::make_unique<Company>(t.db());
          EXPECT_TRUE(form->load());
          return std::unique_ptr<QWidget>(std::move(form));
      } },
    { "CustDet Customer",
      [](WindowsOnScreen &t) {
          auto editor = std::make_unique<tiz::masterdata::CustDet>(t.db());
          editor->pbRegim = QStringLiteral("Customer");
          EXPECT_TRUE(editor->load());
          return std::unique_ptr<QWidget>(std::move(editor));
      } },
    { "CustDet Vendor",
      [](WindowsOnScreen &t) {
          auto editor = std::make_unique<tiz::masterdata::CustDet>(t.db());
          editor->pbRegim = QStringLiteral("Vendor");
          EXPECT_TRUE(editor->load());
          return std::unique_ptr<QWidget>(std::move(editor));
      } },
    { "CustomerList1 Customer",
      [](WindowsOnScreen &t) {
          auto list = std::make_unique<CustomerList1>();
          list->regim = QStringLiteral("Customer");
          list->setConnection(&t.db());
          list->setFilter(&t.filter);
          EXPECT_TRUE(list->LoadList());
          return std::unique_ptr<QWidget>(std::move(list));
      } },
    { "CustomerList1 Product",
      [](WindowsOnScreen &t) {
          auto list = std::make_unique<CustomerList1>();
          list->regim = QStringLiteral("Product");
          list->setConnection(&t.db());
          list->setFilter(&t.filter);
          EXPECT_TRUE(list->LoadList());
          return std::unique_ptr<QWidget>(std::move(list));
      } },
    { "InvoiceList1 Invoice", [](WindowsOnScreen &t) { return t.documentList("Invoice"); } },
    { "InvoiceList1 Receiver", [](WindowsOnScreen &t) { return t.documentList("Receiver"); } },
    { "CustomerListN Customer",
      [](WindowsOnScreen &t) {
          auto picker = std::make_unique<CustomerListN>();
          picker->regim = QStringLiteral("Customer");
          picker->pbSelect = true;
          picker->setConnection(&t.db());
          picker->setFilter(&t.filter);
          EXPECT_TRUE(picker->Form_Load());
          return std::unique_ptr<QWidget>(std::move(picker));
      } },
    { "InvoiceList Invoice",
      [](WindowsOnScreen &t) {
          auto picker = std::make_unique<InvoiceList>();
          picker->regim = QStringLiteral("Invoice");
          picker->setConnection(&t.db());
          picker->setFilter(&t.filter);
          EXPECT_TRUE(picker->Form_Load());
          return std::unique_ptr<QWidget>(std::move(picker));
      } },
    { "frmNewProperties",
      [](WindowsOnScreen &t) {
          EXPECT_TRUE(t.db().execute(QStringLiteral("INSERT INTO Template (FormName, TemplateName, TemplatePrint) "
                                                    "VALUES ('Invoice', 'Designed', ?)"),
                                     { tiz::Value(tiz::templates::BuiltInTemplates::printText(QStringLiteral("Invoice"))) }));
          auto designer = std::make_unique<tiz::templates::frmNewProperties>(t.db());
          designer->pbKey = std::int32_t(t.db().scalar(QStringLiteral("SELECT MAX(PKey) FROM Template")).toInteger());
          designer->mbCurrent_Form = QStringLiteral("Invoice");
          designer->load();
          return std::unique_ptr<QWidget>(std::move(designer));
      } },
    { "LabelBC",
      [](WindowsOnScreen &) {
          auto wizard = std::make_unique<tiz::templates::LabelBC>();
          wizard->pbProductCode = QStringLiteral("TIZ-1042");
          wizard->pbInvDescription = QStringLiteral("Blue widget, boxed");
          wizard->pbSalesPrice = QStringLiteral("12.50");
          wizard->Form_Load();
          return std::unique_ptr<QWidget>(std::move(wizard));
      } },
    { "frmPreview Label",
      [](WindowsOnScreen &) {
          // The printer is static, so it lives for the whole run, beyond the preview it is handed
          // to.
          static QPrinter printer(QPrinter::HighResolution);
          tiz::templates::LabelSheetSpec sheet;
          sheet.mbLWidth = 3402;
          sheet.mbLHeight = 2268;
          sheet.description = QStringLiteral("Blue widget");
          sheet.withoutBarCode = true;
          return std::unique_ptr<QWidget>(std::make_unique<tiz::preview::LabelSheetPreview>(sheet, printer));
      } },
    { "frmPreview Wizard Report",
      [](WindowsOnScreen &test) -> std::unique_ptr<QWidget> {
          tiz::reports::ReportPrintJob job;
          job.entry = *tiz::reports::ReportCatalogue::entry(QStringLiteral("Shipping Report"));
          job.header = job.entry.title;
          job.fonts = tiz::reports::ReportFonts::design(0);
          for (int field : { 3, 4, 5, 7 })
              job.rows << tiz::reports::WizardRow { field, QStringLiteral("All"), {}, {}, true, false, false, field > 4 };
          tiz::reports::WizardReport report;
          // If the report cannot be prepared, a failure is recorded and an empty widget is
          // returned, so the loop still runs its checks and moves on.
          if (!report.prepare(test.db(), job)) {
              ADD_FAILURE() << "the wizard report could not be prepared";
              return std::make_unique<QWidget>();
          }
          return std::make_unique<tiz::reports::ReportPreview>(test.db(), report.takePages());
      } },
    { "frmBarCode",
      [](WindowsOnScreen &) {
          auto dialog = std::make_unique<tiz::templates::frmBarCode>();
          tiz::templates::TemplateFieldCatalogue catalogue;
          catalogue.entry(tiz::templates::TemplateBand::Footer, 1).caption = QStringLiteral("Item Code");
          tiz::templates::TemplateElement element = tiz::templates::DesignerPrototypes::of(3);
          tiz::templates::BarCodeProperties::fill(*dialog, element, catalogue);
          return std::unique_ptr<QWidget>(std::move(dialog));
      } },
    { "frmCoordinates",
      [](WindowsOnScreen &) {
          auto dialog = std::make_unique<tiz::templates::frmCoordinates>();
          dialog->setTexts({QStringLiteral("200"), QStringLiteral("100"), QStringLiteral("800"), QStringLiteral("400")});
          return std::unique_ptr<QWidget>(std::move(dialog));
      } },
    { "frmImport text file", [](WindowsOnScreen &t) { return importWindow(t, false); } },
    { "frmImport spreadsheet", [](WindowsOnScreen &t) { return importWindow(t, true); } },
    { "frmPreview", [](WindowsOnScreen &t) { return fixedLayoutPreview(t); } },
    { "Filter InvoiceList", [](WindowsOnScreen &t) { return filterDialog(t, "InvoiceList"); } },
    { "Filter ProductList", [](WindowsOnScreen &t) { return filterDialog(t, "ProductList"); } },
    { "Filter Statement",
      [](WindowsOnScreen &t) {
          // A first day of one digit, a last of two: "1 Dec 2026" to "14 Dec 2026".
          t.clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
          return filterDialog(t, "Statement");
      } },
    { "frmScreenOptions Invoice", [](WindowsOnScreen &t) { return screenOptions(t, "Invoice"); } },
    { "frmScreenOptions Transfer", [](WindowsOnScreen &t) { return screenOptions(t, "Transfer"); } },
    { "frmScreenOptions POrder", [](WindowsOnScreen &t) { return screenOptions(t, "POrder"); } },
    { "frmExport", [](WindowsOnScreen &t) { return std::unique_ptr<QWidget>(std::make_unique<frmExport>(t.db())); } },
    { "frmRestoreProgress",
      [](WindowsOnScreen &) {
          auto window = std::make_unique<RestoreProgress>();
          window->Label1->setText(QStringLiteral("Restoring the rows of the table Customer."));
          window->ProgressBar1->setValue(window->ProgressBar1->maximum() / 2);
          return std::unique_ptr<QWidget>(std::move(window));
      } },
    { "ReportListDin", [](WindowsOnScreen &t) { return reportWizard(t); } },
    { "frmProperties Receiver", [](WindowsOnScreen &t) { return printOptions(t, "Receiver"); } },
    { "frmProperties Invoice", [](WindowsOnScreen &t) { return printOptions(t, "Invoice"); } },
    { "frmPropStatement", [](WindowsOnScreen &t) { return printOptions(t, "Vendor"); } },
    { "frmPropPay", [](WindowsOnScreen &t) { return printOptions(t, "PaymentVen"); } },
    { "frmWarehouse", [](WindowsOnScreen &t) { return lookupEditor(t, "frmWarehouse"); } },
    { "frmPaymentTerms", [](WindowsOnScreen &t) { return lookupEditor(t, "frmPaymentTerms"); } },
    { "frmComments", [](WindowsOnScreen &t) { return lookupEditor(t, "frmComments"); } },
    { "frmSalesTaxCode", [](WindowsOnScreen &t) { return lookupEditor(t, "frmSalesTaxCode"); } },
    { "frmPaymentMethod", [](WindowsOnScreen &t) { return lookupEditor(t, "frmPaymentMethod"); } },
    { "frmShipVia", [](WindowsOnScreen &t) { return lookupEditor(t, "frmShipVia"); } },
    { "frmCustomerType", [](WindowsOnScreen &t) { return lookupEditor(t, "frmCustomerType"); } },
    { "frmVendorType", [](WindowsOnScreen &t) { return lookupEditor(t, "frmVendorType"); } },
    { "frmJobType", [](WindowsOnScreen &t) { return lookupEditor(t, "frmJobType"); } },
};

// The import window over a small file, in text-file or spreadsheet mode.
std::unique_ptr<QWidget> importWindow(WindowsOnScreen &t, bool spreadsheet)
{
    // Both modes read the same CSV content. Only the file name, pbUpdXls and showSpreadsheetMode
    // differ between them.
    const QString file = spreadsheet ? QStringLiteral("rows.xlsx.csv") : QStringLiteral("rows.csv");
    t.folder.writeFile(file, "Code,Name,Price,BarCode\nA1,Apple,2,2000000004012\nB2,Pear,3,2000000004029\n");
    const auto *kind = tiz::sheetimport::findImportKind(QStringLiteral("Product"));
    auto window = std::make_unique<frmImport>(t.db());
    window->pbUpdXls = spreadsheet ? 1 : 0;
    window->pbRegim = QStringLiteral("Product");
    window->pbKeyField = QLatin1String(kind->keyField);
    window->pbSQLseek = QLatin1String(kind->seekSql);
    window->pbSQLstring = kind->selectOf(spreadsheet);
    window->pbFileName = t.folder.filePath(file);
    if (spreadsheet)
        window->showSpreadsheetMode();
    QString error;
    // Any error text from load is printed with the failure.
    EXPECT_TRUE(window->load(&error)) << error.toStdString();
    return window;
}

// The filter dialog as a list shows it; "Statement" asks for a period.
std::unique_ptr<QWidget> filterDialog(WindowsOnScreen &t, const char *list)
{
    auto dialog = std::make_unique<Filter>();
    dialog->setConnection(&t.db());
    dialog->setSettingsPath(t.folder.settingsPath());
    dialog->pbCurrent_Form = QString::fromLatin1(list);
    // The list name is printed with a failed load.
    EXPECT_TRUE(dialog->Form_Load()) << list;
    return dialog;
}

// The screen options of a new template of `kind`.
std::unique_ptr<QWidget> screenOptions(WindowsOnScreen &t, const char *kind)
{
    auto dialog = std::make_unique<tiz::templates::frmScreenOptions>(t.db());
    dialog->pbRegim = QString::fromLatin1(kind);
    dialog->pbNew = true;
    EXPECT_TRUE(dialog->load()) << kind;
    return dialog;
}

// The fixed-layout preview of a stored invoice.
std::unique_ptr<QWidget> printOptions(WindowsOnScreen &t, const char *section)
{
    // The print options dialog for the given settings section reads its values from the folder's
    // settings file.
    auto window = std::make_unique<tiz::preview::PrintOptionsDialog>(QString::fromLatin1(section),
                                                                       t.folder.settingsPath());
    window->loadSettings();
    return std::unique_ptr<QWidget>(std::move(window));
}

// The inner braces end the FixtureWrites object's scope right after the insert, before the key is
// read and the preview loads.
std::unique_ptr<QWidget> fixedLayoutPreview(WindowsOnScreen &t)
{
    {
        const tiz::test::FixtureWrites fixture; // the test's own row
        EXPECT_TRUE(
            t.db().execute(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Total) VALUES ('FIX-1', 0, 5)")));
    }
    // The highest invoice key is taken as the row just inserted, and the preview prints it.
    const auto key = std::int32_t(t.db().scalar(QStringLiteral("SELECT MAX(InvKey) FROM Invoice")).toInteger());
    auto window = std::make_unique<tiz::layouts::frmPreview>(t.db());
    window->pbRegim = QStringLiteral("Invoice");
    window->printKeys = { key };
    EXPECT_TRUE(window->Form_Load());
    return window;
}

// The report wizard with a range row, so that both value boxes show.
std::unique_ptr<QWidget> reportWizard(WindowsOnScreen &t)
{
    auto wizard = std::make_unique<tiz::reports::ReportListDin>(t.db());
    EXPECT_TRUE(wizard->load());
    // The report whose fields have the longest names, one of them chosen.
    wizard->ListReports->setCurrentIndex(wizard->ListReports->findText(QStringLiteral("Item Receipt Report")));
    // Field 2 gets the long vendor name, and comparison 1 gets From, so both value boxes of a
    // range row show.
    wizard->Combo1[2]->setCurrentIndex(wizard->Combo1[2]->findText(QStringLiteral("Vendor Company Name")));
    wizard->Combo2[1]->setCurrentIndex(wizard->Combo2[1]->findText(QStringLiteral("From")));
    return wizard;
}

std::unique_ptr<QWidget> lookupEditor(WindowsOnScreen &t, const char *form)
{
    // An unknown form name records a failure and returns null, which the loop's ASSERT_NE then
    // stops on.
    const auto *descriptor = tiz::core::findLookupEditor(QString::fromLatin1(form));
    EXPECT_NE(descriptor, nullptr) << form;
    if (!descriptor)
        return nullptr;
    auto editor = std::make_unique<tiz::core::LookupEditor>(*descriptor, t.db());
    editor->pbNew = true;
    EXPECT_TRUE(editor->load()) << form;
    return editor;
}

// Every window is made, shown as a user sees it, checked seven ways and hidden. A failed assertion
// inside a check ends only that check, but a null window ends the whole test, and no later window
// is checked.
TEST_F(WindowsOnScreen, EveryWindowFitsTheScreenNamesItsControlsAndTabsRound)
{
    for (const WindowCase &c : kWindows) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.make(*this);
        ASSERT_NE(window, nullptr);
        showAsUser(*window);
        // TIZ_WINDOW_SHOTS=<folder> keeps a picture of every window to look at.
        if (const QString shots = qEnvironmentVariable("TIZ_WINDOW_SHOTS"); !shots.isEmpty())
            window->grab().save(shots + QStringLiteral("/%1-%2x%3.png").arg(QString::fromLatin1(c.name)).arg(availableArea().width()).arg(availableArea().height()));
        // Each check records its own failures, so one window can report several problems in a
        // single run.
        expectInsideTheScreen(*window, c.name);
        expectRoomForItsFrame(*window, c.name);
        expectReadableControls(*window, c.name);
        expectWholeHeadings(*window, c.name);
        expectWholeCaptions(*window, c.name);
        expectNamedControls(*window, c.name);
        expectTabWalksEveryControlOnce(*window, c.name);
        // The window is hidden before its unique_ptr goes out of scope at the end of the
        // iteration.
        window->hide();
    }
}

TEST_F(WindowsOnScreen, OnlyTheWindowsThatNameADefaultButtonHaveOne)
{
    // An Enter in a box presses a window's default button. Only a window
    // whose Enter is meant to press one has it: the register's, a picker's
    // Select, the Filter's OK, the paid documents' Edit; in every other
    // window Enter moves on, and a record is stored by its Save or OK alone.
    const std::map<std::string, QStringList> named {
        { "frmPOS", { QStringLiteral("cmdSelect1"), QStringLiteral("cmdSelect2") } },
        { "frmPOSOption", { QStringLiteral("cmdOK") } },
        { "frmTotalPOS", { QStringLiteral("cmdSave") } },
        { "CustomerList1 Customer", { QStringLiteral("cmdSelect") } },
        { "CustomerList1 Product", { QStringLiteral("cmdSelect") } },
        { "CustomerListN Customer", { QStringLiteral("cmdSelect") } },
        { "InvoiceList Invoice", { QStringLiteral("cmdSelect") } },
        { "PaymentInv", { QStringLiteral("cmdEdit") } },
        { "Filter InvoiceList", { QStringLiteral("cmdOK") } },
        { "Filter ProductList", { QStringLiteral("cmdOK") } },
        { "Filter Statement", { QStringLiteral("cmdOK") } },
        // The print options' Ok and the export's Stop (shown while it runs).
        { "frmProperties Receiver", { QStringLiteral("cmdOk") } },
        { "frmProperties Invoice", { QStringLiteral("cmdOk") } },
        { "frmPropStatement", { QStringLiteral("cmdOk") } },
        { "frmPropPay", { QStringLiteral("cmdOk") } },
        { "frmExport", { QStringLiteral("cmdStop") } },
        // Windows of no box that stores a record, left as they stand: the
        // previews' Print, the restore's Stop, the designer's New.
        { "frmPreview", { QStringLiteral("cmdPrint") } },
        { "frmPreview Label", { QStringLiteral("cmdPrint") } },
        { "frmPreview Wizard Report", { QStringLiteral("cmdPrint") } },
        { "frmRestoreProgress", { QStringLiteral("cmdStop") } },
        { "frmNewProperties", { QStringLiteral("cmdNew") } },
    };
    // Each of these has its one default as it shows, whatever its focus.
    const std::map<std::string, QString> always {
        { "frmTotalPOS", QStringLiteral("cmdSave") },
        { "PaymentInv", QStringLiteral("cmdEdit") },
        { "Filter InvoiceList", QStringLiteral("cmdOK") },
        { "frmProperties Receiver", QStringLiteral("cmdOk") },
        { "frmProperties Invoice", QStringLiteral("cmdOk") },
        { "frmPropStatement", QStringLiteral("cmdOk") },
        { "frmPropPay", QStringLiteral("cmdOk") },
        { "frmExport", QStringLiteral("cmdStop") },
    };
    // found lists defaults that a window has but is not named for. missing lists windows that must
    // always have a default but do not.
    QStringList found;
    QStringList missing;
    for (const WindowCase &c : kWindows) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.make(*this);
        ASSERT_NE(window, nullptr);
        showAsUser(*window);
        const auto allowed = named.find(c.name);
        for (const QPushButton *button : window->findChildren<QPushButton *>()) {
            // A window missing from `named` may have no default button at all.
            if (button->isDefault() && (allowed == named.end() || !allowed->second.contains(button->objectName())))
                found << QString::fromLatin1(c.name) + QLatin1Char('/') + button->objectName();
        }
        const auto own = always.find(c.name);
        if (own != always.end()) {
            // The button is looked up by object name anywhere under the window.
            const auto *button = window->findChild<QPushButton *>(own->second);
            if (!button || !button->isDefault())
                missing << QString::fromLatin1(c.name) + QLatin1Char('/') + own->second;
        }
        window->hide();
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(missing.isEmpty()) << "no default: " << missing.join(QStringLiteral(", ")).toStdString();
}

TEST_F(WindowsOnScreen, AStoredEditorSizeLargerThanTheScreenShrinksToFit)
{
    // All four Invoice placement keys are set to 40000, far beyond any test screen.
    for (const char *key : { "InvoiceWidth", "InvoiceHeight", "InvoiceLeft", "InvoiceTop" })
        ASSERT_TRUE(tiz::registry::RegistryStore::setValue(QString::fromLatin1(key), QStringLiteral("40000")));
    auto editor = documentEditor("Invoice");
    showAsUser(*editor);
    expectInsideTheScreen(*editor, "Invoice");
    EXPECT_GE(editor->width(), 400);
    EXPECT_GE(editor->height(), 300);
}

TEST_F(WindowsOnScreen, AWindowWhoseContentWantsLittleOpensNoTallerThanIt)
{
    // The restore's window: its step and bar, then Stop right below them,
    // with no empty room in between.
    RestoreProgress window;
    window.Label1->setText(QStringLiteral("Restoring the rows of the table Customer."));
    showAsUser(window);
    // The gap from the bar's bottom to Stop's top must be under twice Stop's height. With a 30-px
    // Stop, the gap must be under 60 px.
    const int gap = window.cmdStop->geometry().top() - window.ProgressBar1->geometry().bottom();
    EXPECT_LT(gap, 2 * window.cmdStop->height()) << "opened " << window.width() << "x" << window.height();
    EXPECT_GE(window.cmdStop->width(), window.cmdStop->sizeHint().width());
}

// Every part of the register stands inside its window, none over another,
// and every button and figure inside its part, whole.
void expectTheRegistersPartsApart(tiz::documents::frmPOS &window)
{
    // Each part must be shown, lie inside the window, and overlap none of the others, which is
    // checked pair by pair.
    const QList<QWidget *> parts = { window.Frame1,     window.DataGrid1, window.frmNavigator2, window.DataGrid2,
                                     window.frmNavigator3, window.Frame2, window.StatusLine1 };
    for (QWidget *part : parts) {
        const std::string name = part->objectName().toStdString();
        EXPECT_TRUE(part->isVisible()) << name;
        EXPECT_TRUE(window.rect().contains(part->geometry())) << name << " leaves the window";
        for (QWidget *other : parts) {
            if (other != part) {
                EXPECT_FALSE(part->geometry().intersects(other->geometry()))
                    << name << " over " << other->objectName().toStdString();
            }
        }
    }
    // frmNavigator1 is checked only for its contents, since it is not among the parts above.
    const QList<QWidget *> holders = { window.frmNavigator1, window.frmNavigator2, window.frmNavigator3, window.Frame2 };
    for (QWidget *holder : holders) {
        for (QWidget *control : holder->findChildren<QWidget *>()) {
            // isVisibleTo(&window) counts controls that the window shows, whatever the state of
            // their parents outside it.
            if (!control->isVisibleTo(&window))
                continue;
            const QRect inWindow(control->mapTo(&window, QPoint(0, 0)), control->size());
            EXPECT_TRUE(window.rect().contains(inWindow)) << control->objectName().toStdString() << " leaves the window";
            EXPECT_TRUE(holder->rect().contains(control->geometry()))
                << control->objectName().toStdString() << " cut by " << holder->objectName().toStdString();
        }
    }
    EXPECT_GE(window.lblTotal->width(), window.lblTotal->sizeHint().width());
}

TEST_F(WindowsOnScreen, TheRegisterAtItsLeastSizeShowsEveryPartApartAndReopensSo)
{
    // 640 by 400 is both the minimum size the register must report and the size it must reopen at.
    const QSize least(640, 400);
    {
        tiz::documents::frmPOS window(db());
        ASSERT_TRUE(window.Form_Load());
        showAsUser(window);
        EXPECT_EQ(window.minimumSize(), least);
        window.resize(least);
        QCoreApplication::processEvents();
        ASSERT_EQ(window.size(), least);
        expectTheRegistersPartsApart(window);
        // The first register is closed at its least size. The second must then open at that same
        // size, with every part still apart.
        window.reject();
    }
    tiz::documents::frmPOS window(db());
    ASSERT_TRUE(window.Form_Load());
    showAsUser(window);
    EXPECT_EQ(window.size(), least);
    expectTheRegistersPartsApart(window);
}

TEST_F(WindowsOnScreen, TheRestoreWindowGrowsToSayWholeWhyStopIsDisabled)
{
    // Opened at its own size, then at the restore's last step: the sentence
    // that says why Stop is disabled shows whole, Stop below it.
    RestoreProgress window;
    window.Label1->setText(QStringLiteral("Restoring the rows of the table Customer."));
    showAsUser(window);
    // At the last step Stop is disabled and lblNoStop shows the reason, which must fit without
    // cutting.
    window.lastStep(QStringLiteral("Giving the restored company the company's name."));
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.cmdStop->isEnabled());
    for (const QLabel *text : { window.Label1, window.lblNoStop }) {
        SCOPED_TRACE(text->objectName().toStdString());
        EXPECT_TRUE(text->isVisible());
        // A height at least heightForWidth of the current width means the wrapped text has every
        // line showing.
        EXPECT_GE(text->height(), text->heightForWidth(text->width()))
            << "cut at " << window.width() << "x" << window.height();
        EXPECT_TRUE(window.rect().contains(text->geometry()));
    }
    EXPECT_TRUE(window.rect().contains(window.cmdStop->geometry()));
    EXPECT_GT(window.cmdStop->geometry().top(), window.lblNoStop->geometry().bottom());
}

TEST_F(WindowsOnScreen, TheSalesLinesTakeTheSpareHeightAndTheDescriptionTheSpareWidth)
{
    auto editor = documentEditor("Invoice");
    showAsUser(*editor);
    tiz::grid::GridView *grid = editor->grdDataGrid;
    // TIZ_WINDOW_SHOTS=<folder> keeps a picture of the editor to look at.
    if (const QString shots = qEnvironmentVariable("TIZ_WINDOW_SHOTS"); !shots.isEmpty())
        editor->grab().save(shots + QStringLiteral("/invoice-%1x%2.png").arg(availableArea().width()).arg(availableArea().height()));
    // The number of whole rows is the viewport height divided by the default row height. 400 px at
    // 25 px a row gives 16.
    const int rows = grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize();
    // A screen with at least 1000 px of free height must show 15 rows, and a smaller one 5.
    if (availableArea().height() >= 1000)
        EXPECT_GE(rows, 15);
    else
        EXPECT_GE(rows, 5);
    // Every part stays on the screen: the totals and the note.
    const QList<QWidget *> parts = { editor->txtFields[17], editor->txtFields[21], editor->StatusBar1 };
    for (QWidget *part : parts) {
        const QRect onScreen(part->mapToGlobal(QPoint(0, 0)), part->size());
        EXPECT_TRUE(availableArea().contains(onScreen)) << part->objectName().toStdString();
        EXPECT_TRUE(part->isVisible()) << part->objectName().toStdString();
    }
    // The columns together must be at least as wide as the viewport, so there is no empty strip at
    // the right.
    EXPECT_GE(grid->horizontalHeader()->length(), grid->viewport()->width());
    const int description = grid->recordsetModel()->columnOf(QStringLiteral("Description"));
    // 2800 twips is 2800 * 96 / 1440 ≈ 187 px at 96 dpi.
    EXPECT_GT(grid->columnWidth(description), grid->twipsToPixels(2800));

    // The lines grow and shrink with the window.
    if (editor->height() - 60 >= editor->minimumSizeHint().height()) {
        const int before = grid->viewport()->height();
        editor->resize(editor->width(), editor->height() - 60);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->viewport()->height(), before - 60);
    }
}

TEST_F(WindowsOnScreen, AListsTextColumnTakesTheSpareWidth)
{
    auto list = std::make_unique<CustomerList1>();
    list->regim = QStringLiteral("Customer");
    list->setConnection(&db());
    list->setFilter(&filter);
    ASSERT_TRUE(list->LoadList());
    // The list is sized to 90% of the free area before it is shown, so its text column has spare
    // width to take.
    list->resize(availableArea().size() * 9 / 10);
    showAsUser(*list);
    auto *grid = list->findChild<tiz::grid::GridView *>(QStringLiteral("DataGrid1"));
    ASSERT_NE(grid, nullptr);
    EXPECT_GE(grid->horizontalHeader()->length(), grid->viewport()->width());
}

TEST_F(WindowsOnScreen, DeletingAShownDocumentEditorEndsAtOnce)
{
    auto editor = documentEditor("Invoice");
    showAsUser(*editor);
    // The focus sits in a date box, whose filter sees the focus leave.
    editor->txtFields[3]->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(editor->txtFields[3]));
    // Destroying the editor while it is shown, with focus in the date box, must return. Reaching
    // SUCCEED is the whole check.
    editor.reset();
    SUCCEED();
}

}  // namespace
