/*
 * Builds and runs the template designer window: a toolbar, menus, a corner unit button with two
 * rulers, and a graphics view onto the DesignerScene whose scale turns the document's twips into
 * screen pixels. load resets the designer and reads the template text from the database row for
 * pbKey. Save writes the text back to that row and Save As writes a file; opening a file loads it
 * but marks the document changed. Scrolling, resizing and showing all go through layOutBands,
 * which tells the scene the visible area and redraws the rulers. The element commands act on the
 * element whose id is in gDesignerSelection, replacing it in the document with an edited copy.
 */
#include "templates/designer/frmnewproperties.h"

#include "core/windows/placement/ordinarywindow.h"
#include "core/files/helpcontents.h"
#include "core/settings/modini.h"
#include "core/windows/dialogs/messages.h"
#include "core/windows/placement/screenfit.h"
#include "platform/app/applicationfolder.h"
#include "platform/ui/dialogs.h"
#include "templates/designer/properties/barcodeproperties.h"
#include "templates/designer/designerdocument.h"
#include "templates/designer/scene/designerelementitem.h"
#include "templates/designer/designerpictures.h"
#include "templates/designer/designerprototypes.h"
#include "templates/designer/designerselection.h"
#include "templates/designer/scene/designerruler.h"
#include "templates/designer/scene/designerscene.h"
#include "templates/designer/designertemplaterow.h"
#include "templates/designer/designertool.h"
#include "templates/designer/editing/designercursor.h"
#include "templates/designer/editing/designereditcommands.h"
#include "templates/designer/editing/designeredititems.h"
#include "templates/designer/editing/labeltextmenu.h"
#include "templates/designer/editing/designerediting.h"
#include "templates/designer/properties/elementfont.h"
#include "templates/designer/properties/fitpicture.h"
#include "templates/designer/properties/frmbarcode.h"
#include "templates/designer/properties/pictureturns.h"
#include "templates/utilities/findcomboitem.h"
#include "templates/text/templatefile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace tiz::templates {

namespace frmnewproperties_detail {

// Twips in one millimetre, used to turn the grid step typed in millimetres into twips.
constexpr double kTwipsPerMillimetre = 56.7;
constexpr int kStartingGridStep = 114;
const char *const kFilter = "Template Files (*.dtm);;All Files (*.*)";
// Object names of the four field lists, indexed like m_cmbField.
const char *const kComboNames[] = {"cmbField(0)", "cmbField(1)", "cmbField(2)", "cmbField(3)"};

// The tool buttons from left to right: index, caption, tool tip.
struct ToolButton
{
    // index is the button's slot in m_option1 and the number passed to chooseTool; the table order
    // is only the order on screen.
    int index;
    const char *caption;
    const char *tip;
    // SP_CustomBase marks a button that shows its caption alone, without a standard icon.
    QStyle::StandardPixmap icon;
};
const ToolButton kToolButtons[] = {
    {4, "", "Line", QStyle::SP_ArrowRight},
    {1, "", "Frame", QStyle::SP_TitleBarNormalButton},
    {2, "", "Image", QStyle::SP_DirIcon},
    {5, "", "Bar Code", QStyle::SP_FileDialogDetailedView},
    {0, "Text", "Text Caption", QStyle::SP_CustomBase},
    {3, "Data", "Data Field", QStyle::SP_CustomBase},
};

// The file name part of a path, by either separator.
QString fileNamePart(const QString &path)
{
    // lastIndexOf gives -1 when neither separator occurs, so mid(0) returns the whole path;
    // "C:\a/b.dtm" gives "b.dtm".
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(cut + 1);
}

// A number as the user types it: "." always, the locale's decimal mark too.
bool readNumber(const QString &typed, double &value)
{
    bool ok = false;
    // The C locale is tried first so "2.5" reads everywhere; failing that, the user's locale is
    // tried so "2,5" reads where the comma is the decimal mark. A non-finite result counts as a
    // failure.
    value = QLocale::c().toDouble(typed.trimmed(), &ok);
    if (!ok)
        value = QLocale().toDouble(typed.trimmed(), &ok);
    return ok && std::isfinite(value);
}

}  // namespace frmnewproperties_detail

frmNewProperties::frmNewProperties(db::Connection &connection, QWidget *parent)
    : QDialog(parent),
      m_connection(connection),
      m_row(std::make_unique<DesignerTemplateRow>(connection)),
      m_pictures(std::make_unique<DesignerPictures>(ApplicationFolder::path())),
      m_cursor(std::make_unique<DesignerCursor>())
{
    // Order matters here. The scene needs the document and pictures, the editing and its commands
    // need the document, and the edit items need the scene. buildForm needs the scene for the
    // view, and connectHandlers needs the widgets that buildForm made.
    m_document = new DesignerDocument(this);
    m_scene = new DesignerScene(*m_document, *m_pictures, this);
    m_scene->setControlEvents(this);
    m_editing = std::make_unique<DesignerEditing>(*m_document, catalogue);
    m_commands = std::make_unique<DesignerEditCommands>(*m_editing);
    m_editItems = std::make_unique<DesignerEditItems>(
        *m_scene, [this](DesignerHandles set, int index, DesignerEditItems::HandleEvent event, int buttons, QPointF point) {
            handleEvent(int(set), index, int(event), buttons, point);
        });
    // The text menu reports each edit back through labelEdited with the label's id.
    m_labelText = new LabelTextMenu(*m_editing, this, [this](int id) { labelEdited(id); });
    buildForm();
    connectHandlers();
}

frmNewProperties::~frmNewProperties()
{
    // The scene's items reach the pictures and the document.
    m_editItems.reset();
    // The view, which shows the scene, goes first. Deleting the scene here removes its items
    // before m_pictures and the document, created with this as parent, are destroyed after this
    // body.
    delete m_view;
    delete m_scene;
}

void frmNewProperties::apply(const TemplateDesignerRequest &request)
{
    // load reads pbKey, pbRegim and catalogue, so the values it works with are the ones set here.
    pbKey = request.pbKey;
    pbRegim = request.pbRegim;
    mbCurrent_Form = request.mbCurrent_Form;
    iFile = request.iFile;
    pbProductCode = request.pbProductCode;
    catalogue = request.catalogue;
    setProperty("helpContext", request.helpContext);
}

void frmNewProperties::buildForm()
{
    using namespace frmnewproperties_detail;
    setObjectName(QStringLiteral("frmNewProperties"));
    tiz::core::OrdinaryWindow::apply(*this);
    setWindowTitle(QStringLiteral("Invoice Wizard"));
    setSizeGripEnabled(true);
    // Pixels per twip at 1440 twips to the inch: about 0.067 at 96 dpi.
    const double perTwip = logicalDpiX() / 1440.0;
    // The page wants the screen's room.
    core::ScreenFit::open(*this, pos());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildMenus();
    layout->addWidget(buildToolBar());

    // Checked means centimetres; the button's text names the current unit.
    m_chkInch = new QPushButton(QStringLiteral("inch"), this);
    m_chkInch->setObjectName(QStringLiteral("chkInch"));
    m_chkInch->setCheckable(true);
    m_chkInch->setToolTip(QStringLiteral("inch or cm"));
    m_chkInch->setAccessibleName(QStringLiteral("inch or cm"));
    m_rulerHor = new DesignerRuler(DesignerRuler::Direction::Horizontal, this);
    m_rulerVer = new DesignerRuler(DesignerRuler::Direction::Vertical, this);
    // A pointer over a ruler takes the default cursor back.
    for (DesignerRuler *ruler : {m_rulerHor, m_rulerVer}) {
        ruler->setMouseTracking(true);
        ruler->installEventFilter(this);
    }
    // The corner button is as tall as the horizontal ruler and 12 pixels wider than the vertical
    // ruler's hint. The vertical ruler is then made just as wide, so both rulers meet the button's
    // edges.
    m_chkInch->setFixedSize(m_rulerVer->sizeHint().width() + 12, m_rulerHor->sizeHint().height());
    m_rulerVer->setFixedWidth(m_chkInch->width());

    m_view = new QGraphicsView(m_scene, this);
    m_view->setObjectName(QStringLiteral("picParent"));
    m_view->setAccessibleName(QStringLiteral("Template page"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Scene coordinates are twips, and this scale shows them at the size the screen's DPI gives.
    m_view->setTransform(QTransform::fromScale(perTwip, perTwip));
    followWorkspaceColours();
    m_view->horizontalScrollBar()->setObjectName(QStringLiteral("HScroll1"));
    m_view->verticalScrollBar()->setObjectName(QStringLiteral("VScroll1"));
    // One scroll step is ten twips in pixels, with a minimum of one: at 96 dpi, 10 × 0.067 rounds
    // to 1.
    m_view->horizontalScrollBar()->setSingleStep(std::max(1, int(std::lround(10 * perTwip))));
    m_view->verticalScrollBar()->setSingleStep(std::max(1, int(std::lround(10 * perTwip))));
    // The cursor override belongs to the page: leaving it for the menus or
    // the toolbar takes the default cursor back.
    m_view->viewport()->installEventFilter(this);

    // Cell (0,0) holds the unit button, row 0 the horizontal ruler and column 0 the vertical
    // ruler; only the view's row and column stretch.
    auto *page = new QGridLayout;
    page->setSpacing(0);
    page->addWidget(m_chkInch, 0, 0);
    page->addWidget(m_rulerHor, 0, 1);
    page->addWidget(m_rulerVer, 1, 0);
    page->addWidget(m_view, 1, 1);
    page->setRowStretch(1, 1);
    page->setColumnStretch(1, 1);
    layout->addLayout(page, 1);
}

QWidget *frmNewProperties::buildToolBar()
{
    using namespace frmnewproperties_detail;
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("picToolBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    struct FileButton
    {
        const char *name;
        const char *caption;
        QStyle::StandardPixmap icon;
        void (frmNewProperties::*command)();
    };
    // Each entry binds a toolbar button to the same handler its menu command uses.
    const FileButton fileButtons[] = {
        {"cmdNew", "New", QStyle::SP_FileIcon, &frmNewProperties::mnuNew_Click},
        {"cmdOpen", "Open template file", QStyle::SP_DialogOpenButton, &frmNewProperties::mnuOpen_Click},
        {"cmdSave", "Save", QStyle::SP_DialogSaveButton, &frmNewProperties::mnuSave_Click},
        {"cmdSaveAs", "Save As", QStyle::SP_DriveFDIcon, &frmNewProperties::mnuSaveAs_Click},
        {"cmdDelete", "Delete", QStyle::SP_TrashIcon, &frmNewProperties::mnuDelete_Click},
    };
    for (const FileButton &b : fileButtons) {
        auto *button = new QPushButton(style()->standardIcon(b.icon), QString(), bar);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAccessibleName(QString::fromLatin1(b.caption));
        button->setToolTip(QString::fromLatin1(b.caption));
        connect(button, &QPushButton::clicked, this, b.command);
        row->addWidget(button);
    }
    row->addSpacing(8);
    for (const ToolButton &t : kToolButtons) {
        auto *button = new QPushButton(QString::fromLatin1(t.caption), bar);
        if (t.icon != QStyle::SP_CustomBase)
            button->setIcon(style()->standardIcon(t.icon));
        button->setObjectName(QStringLiteral("Option1(%1)").arg(t.index));
        button->setToolTip(QString::fromLatin1(t.tip));
        button->setAccessibleName(QString::fromLatin1(t.tip));
        button->setCheckable(true);
        // m_option1 is filled by each entry's index, not its place in the table; the indices 0 to
        // 5 each occur once, so every slot gets a button.
        m_option1[std::size_t(t.index)] = button;
        const int index = t.index;
        connect(button, &QPushButton::clicked, this, [this, index] { chooseTool(index); });
        row->addWidget(button);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        m_cmbField[i] = new QComboBox(bar);
        m_cmbField[i]->setObjectName(QString::fromLatin1(kComboNames[i]));
        m_cmbField[i]->setToolTip(QStringLiteral("List of data fields"));
        m_cmbField[i]->setAccessibleName(QStringLiteral("List of data fields"));
        m_cmbField[i]->setEditable(false);  // a list to choose from, never typed into
        // The filter swallows printable keys, so typing never changes the chosen field.
        m_cmbField[i]->installEventFilter(this);
        m_cmbField[i]->hide();
        const int band = int(i);
        // activated fires only on a user's choice, not when FillFieldCombos refills the list, so
        // refilling never rewrites an element.
        connect(m_cmbField[i], &QComboBox::activated, this, [this, band] { cmbField_Click(band); });
        row->addWidget(m_cmbField[i]);
    }
    row->addStretch(1);
    m_chkGrid = new QCheckBox(QStringLiteral("Snap to grid"), bar);
    m_chkGrid->setObjectName(QStringLiteral("chkGrid"));
    row->addWidget(m_chkGrid);
    m_txtGrid = new QLineEdit(bar);
    m_txtGrid->setObjectName(QStringLiteral("txtGrid"));
    m_txtGrid->setAlignment(Qt::AlignRight);
    m_txtGrid->setAccessibleName(QStringLiteral("Grid step in mm"));
    // Wide enough for five digits plus 12 pixels of margin.
    m_txtGrid->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    row->addWidget(m_txtGrid);
    auto *unit = new QLabel(QStringLiteral("mm"), bar);
    unit->setBuddy(m_txtGrid);
    row->addWidget(unit);
    return bar;
}

void frmNewProperties::buildMenus()
{
    auto *bar = new QMenuBar(this);
    // This needs the layout that buildForm creates before calling here.
    layout()->setMenuBar(bar);
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addAction(QStringLiteral("&New"), this, &frmNewProperties::mnuNew_Click)->setObjectName(QStringLiteral("mnuNew"));
    file->addAction(QStringLiteral("&Save"), this, &frmNewProperties::mnuSave_Click)->setObjectName(QStringLiteral("mnuSave"));
    file->addAction(QStringLiteral("Save &As"), this, &frmNewProperties::mnuSaveAs_Click)
        ->setObjectName(QStringLiteral("mnuSaveAs"));
    file->addAction(QStringLiteral("&Export"), this, &frmNewProperties::mnuOpen_Click)
        ->setObjectName(QStringLiteral("mnuOpen"));
    file->addSeparator();
    // Close goes through reject, so an unsaved template is confirmed first.
    file->addAction(QStringLiteral("&Close"), this, &frmNewProperties::reject)->setObjectName(QStringLiteral("mnuClose"));

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    struct EditItem
    {
        const char *name;
        const char *caption;
        QKeySequence keys;
        void (frmNewProperties::*command)();
    };
    const EditItem editItems[] = {
        {"mnuCut", "Cu&t", QKeySequence(QStringLiteral("Ctrl+X")), &frmNewProperties::mnuCut_Click},
        {"mnuCopy", "&Copy", QKeySequence(QStringLiteral("Ctrl+C")), &frmNewProperties::mnuCopy_Click},
        {"mnuPaste", "&Paste", QKeySequence(QStringLiteral("Ctrl+V")), &frmNewProperties::mnuPaste_Click},
    };
    for (const EditItem &item : editItems) {
        QAction *action = edit->addAction(QString::fromLatin1(item.caption), this, item.command);
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(item.keys);
        // Also while a label's box has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
    }
    edit->addAction(QStringLiteral("&Delete"), this, &frmNewProperties::mnuDelete_Click)
        ->setObjectName(QStringLiteral("mnuDelete"));
    // Nothing is copied yet.
    for (QAction *action : edit->actions())
        if (action->objectName() == QLatin1String("mnuPaste"))
            action->setEnabled(false);

    buildElementMenus(bar);

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->addAction(QStringLiteral("Co&ntents"), this, [this] { core::openHelp(windowTitle()); })
        ->setObjectName(QStringLiteral("mnuContents"));
}

void frmNewProperties::connectHandlers()
{
    connect(m_txtGrid, &QLineEdit::editingFinished, this, &frmNewProperties::txtGrid_LostFocus);
    connect(m_chkInch, &QPushButton::toggled, this, &frmNewProperties::chkInch_Click);
    connect(m_scene, &DesignerScene::pagePlaced, this, &frmNewProperties::DrawRulers);
    connectBands();
    // Scrolling moves the visible area, so the scene and the rulers are brought up to date on
    // every scroll.
    for (QScrollBar *bar : {m_view->horizontalScrollBar(), m_view->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { layOutBands(); });
}

int frmNewProperties::gridStep() const
{
    return m_scene->gridStep();
}

void frmNewProperties::load()
{
    // Clearing the guard lets unload run again after an earlier close.
    m_unloaded = false;
    select(noDesignerSelection);
    m_editing->setNewLineWidth(0);
    m_document->setCurrentFile(QString());
    m_document->setRegim(pbRegim);
    m_scene->setGridStep(frmnewproperties_detail::kStartingGridStep);
    // The box shows millimetres, while setGridStep above takes twips.
    m_txtGrid->setText(QStringLiteral("2"));
    m_document->layOutBands();
    FillFieldCombos();
    DesignerTemplateRow::Contents row;
    QString error;
    // A failed read shows its error and leaves the designer cleared; print text of five characters
    // or fewer is not loaded either.
    if (!m_row->read(pbKey, row, error))
        ui::msgBox(error);
    else if (row.printText.size() > 5)
        LoadTemplateText(row.printText, row.name);
    m_chkGrid->setChecked(false);
    // This comes last, so whatever loading did, closing right after load asks nothing.
    m_document->clearChanged();
}

std::int32_t frmNewProperties::showModal()
{
    // pbKey is returned once the modal loop has ended.
    ui::execModal(*this);
    return pbKey;
}

void frmNewProperties::FillFieldCombos()
{
    for (std::size_t b = 0; b < 4; ++b) {
        QComboBox *list = m_cmbField[b];
        list->clear();
        list->addItem(QStringLiteral("<none>"));
        for (int i = 1; i < TemplateFieldCatalogue::EntryCount; ++i) {
            const QString caption = catalogue.entry(TemplateBand(b), i).caption;
            if (!caption.trimmed().isEmpty())
                list->addItem(caption);
        }
    }
}

void frmNewProperties::layOutBands()
{
    // The viewport's rectangle in scene twips, for the scene to place its bands in.
    const QRectF shown = m_view->mapToScene(m_view->viewport()->rect()).boundingRect();
    m_scene->setViewportArea(shown);
    DrawRulers();
}

void frmNewProperties::DrawRulers()
{
    // m11 is the horizontal scale, which is the pixels per twip set in buildForm.
    const double perTwip = m_view->transform().m11();
    // Where the page's origin sits in the viewport: when the view is scrolled 40 pixels to the
    // right it is at x = -40, and the rulers start from there.
    const QPoint corner = m_view->mapFromScene(QPointF(0, 0));
    m_rulerHor->setPixelsPerTwip(perTwip);
    m_rulerVer->setPixelsPerTwip(perTwip);
    m_rulerHor->setPage(m_document->pageWidth(), corner.x());
    m_rulerVer->setPage(m_document->pageHeight(), corner.y());
}

void frmNewProperties::txtGrid_LostFocus()
{
    // Unreadable text keeps the current step, and the box's text is not reset.
    double millimetres = 0;
    if (!frmnewproperties_detail::readNumber(m_txtGrid->text(), millimetres))
        return;
    // For example, 2.5 mm gives 2.5 × 56.7 = 141.75, floored to 141 twips.
    const double step = std::floor(millimetres * frmnewproperties_detail::kTwipsPerMillimetre);
    // The step must be at least one twip: "0.01" gives 0.567, floored to 0, and is ignored, as is
    // anything past 1e9.
    if (!(step >= 1) || step > 1e9)
        return;
    m_scene->setGridStep(int(step));
    // The bands are laid out again for the new step.
    m_document->layOutBands();
}

void frmNewProperties::chkInch_Click()
{
    // toggled has already changed the state, so checked here means centimetres.
    const bool centimetres = m_chkInch->isChecked();
    m_chkInch->setText(centimetres ? QStringLiteral("cm") : QStringLiteral("inch"));
    const double unit = centimetres ? DesignerRuler::centimetre : DesignerRuler::inch;
    m_rulerHor->setUnit(unit);
    m_rulerVer->setUnit(unit);
    DrawRulers();
}

void frmNewProperties::chooseTool(int index)
{
    // One tool at a time, as option buttons; not a button group, whose
    // members Tab would pass by.
    for (QPushButton *button : m_option1)
        button->setChecked(button == m_option1[std::size_t(index)]);
    gDesignerTool = designerToolOfButton(index);
}

void frmNewProperties::setFileCaption(const QString &path)
{
    setWindowTitle(QStringLiteral("Template: ") + frmnewproperties_detail::fileNamePart(path));
}

void frmNewProperties::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Scrolls back to the page's top-left corner before the bands are laid out for the new size.
    m_view->horizontalScrollBar()->setValue(0);
    m_view->verticalScrollBar()->setValue(0);
    layOutBands();
}

void frmNewProperties::followWorkspaceColours()
{
    m_view->setBackgroundBrush(palette().window());
    // Both scene captions follow the window text colour.
    for (int n = 0; n < 2; ++n)
        m_scene->caption(n)->setBrush(palette().windowText());
}

void frmNewProperties::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // followWorkspaceColours needs the view, hence the m_view test.
    if (event->type() == QEvent::PaletteChange && m_view)
        followWorkspaceColours();
}

void frmNewProperties::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // This runs after the base call, so the viewport has its shown size when it is mapped to the
    // scene.
    layOutBands();
}

void frmNewProperties::mnuNew_Click()
{
    // Empties the page and forgets the file; nothing is written to the database row until Save.
    m_document->clearTemplate();
    m_document->setCurrentFile(QString());
    m_document->layOutBands();
}

void frmNewProperties::mnuSave_Click()
{
    // Only a successful write clears the changed flag, so a failed save still asks on close.
    if (SaveTemplateText())
        m_document->clearChanged();
}

bool frmNewProperties::SaveTemplateText()
{
    // The database form of the text; if it cannot be produced, the method stops before the row is
    // touched.
    const TemplateWriteResult written = m_document->text(TemplateTextVariant::Database);
    if (!written.ok()) {
        ui::msgBox(written.error, ui::vbOKOnly | ui::vbExclamation);
        return false;
    }
    QString error;
    if (!m_row->writePrintText(pbKey, written.text, error)) {
        ui::msgBox(error, ui::vbOKOnly | ui::vbCritical);
        return false;
    }
    return true;
}

void frmNewProperties::mnuSaveAs_Click()
{
    using namespace frmnewproperties_detail;
    ui::FileRequest request;
    request.mode = ui::FileRequest::Mode::Save;
    request.title = QStringLiteral("Save Template");
    request.filter = QString::fromLatin1(kFilter);
    request.initialPath = ApplicationFolder::filePath(mbCurrent_Form);
    request.defaultSuffix = QStringLiteral("dtm");
    // The file dialog leaves the replace question to this code, which asks it below with No as the
    // default.
    request.replaceQuestion = ui::ReplaceQuestion::Caller;
    // The choice is trimmed, and an empty result means the dialog was cancelled.
    const QString chosen = ui::responder().file(request).trimmed();
    if (chosen.isEmpty())
        return;
    if (QFileInfo::exists(chosen)
        && ui::msgBox(QStringLiteral("Are you sure you want to replace existing file?"),
                      ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Save Template"))
               != ui::vbYes)
        return;
    // On failure the current file, the changed flag and the caption stay as they were.
    if (!SaveTemplateFile(chosen))
        return;
    m_document->setCurrentFile(chosen);
    m_document->clearChanged();
    setFileCaption(chosen);
}

bool frmNewProperties::SaveTemplateFile(const QString &path)
{
    const TemplateWriteResult written = m_document->text(TemplateTextVariant::File);
    // The error starts as the text's own error, so a failed conversion shows that message;
    // TemplateFile::write gets the same string to report through.
    QString error = written.error;
    if (written.ok() && TemplateFile::write(path, written.text, error))
        return true;
    ui::msgBox(error, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Save Template"));
    return false;
}

void frmNewProperties::mnuOpen_Click()
{
    ui::FileRequest request;
    request.mode = ui::FileRequest::Mode::Open;
    request.title = QStringLiteral("Open Template File");
    request.filter = QString::fromLatin1(frmnewproperties_detail::kFilter);
    // The dialog opens where the last file came from.
    request.initialPath = iFile;
    const QString chosen = ui::responder().file(request);
    if (chosen.isEmpty())
        return;
    // Stored before loading; LoadTemplateFile clears it again if the file is not a label template.
    iFile = chosen;
    LoadTemplateFile(chosen);
}

void frmNewProperties::LoadTemplateText(const QString &text, const QString &templateName)
{
    // The template is cleared first, so blank text leaves an empty page and keeps the title as it
    // was.
    m_document->clearTemplate();
    if (text.trimmed().isEmpty())
        return;
    setWindowTitle(QStringLiteral("Template: ") + templateName);
    // Text that is not a label template drops the file names and tells the user.
    if (m_document->load(text) == DesignerDocument::LoadResult::NotLabelTemplate) {
        m_document->setCurrentFile(QString());
        iFile.clear();
        ui::msgBox(QStringLiteral("It is not label template"));
    }
}

void frmNewProperties::LoadTemplateFile(const QString &path)
{
    // A path that does not exist is not reported; the page is emptied and laid out afresh.
    if (!QFileInfo::exists(path)) {
        m_document->clearTemplate();
        m_document->layOutBands();
        return;
    }
    // Read whole first: a file that cannot be read leaves the designer as it was.
    QString text, error;
    if (!TemplateFile::read(path, text, error)) {
        ui::msgBox(error, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Open Template File"));
        return;
    }
    m_document->clearTemplate();
    // The name, caption and iFile follow the file only once it has been read.
    m_document->setCurrentFile(path);
    iFile = path;
    setFileCaption(path);
    if (m_document->load(text) == DesignerDocument::LoadResult::NotLabelTemplate) {
        m_document->setCurrentFile(QString());
        iFile.clear();
        ui::msgBox(QStringLiteral("It is not label template"));
    }
    // The row does not hold what was opened until it is saved.
    m_document->markChanged();
}

void frmNewProperties::reject()
{
    // Declining the confirmation keeps the window open; Escape and the Close command both reach
    // here.
    if (m_document->isChanged() && !Module1::ConfirmCloseWithoutSave())
        return;
    unload();
    QDialog::reject();
}

void frmNewProperties::unload()
{
    // Runs once per load; later calls return at once.
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_cursor->reset();
    if (!mbCurrent_Form.isEmpty()) {
        QString error;
        // The document's current file, empty or not, is stored under mbCurrent_Form and
        // "Template"; with no form name nothing is stored.
        if (!modINI::PutProfileValue(modINI::MainSettingsPath(), mbCurrent_Form, QStringLiteral("Template"),
                                     m_document->currentFile(), &error))
            ui::msgBox(error);
    }
    m_document->clearTemplate();
}

}  // namespace tiz::templates

namespace tiz::templates {

namespace frmnewproperties_elements {

const char *const kPictureFilter = "Image Files (*.bmp *.gif *.jpg *.wmf *.ico)";

}  // namespace frmnewproperties_elements

void frmNewProperties::cmbField_Click(int band)
{
    // Acts only on a selected element of kind index 1, whose content is then read as a
    // FieldElement.
    const int id = gDesignerSelection;
    if (id == noDesignerSelection || m_document->element(id).element.kindIndex() != 1)
        return;
    TemplateElement element = m_document->element(id).element;
    const int p = std::max(0, m_cmbField[std::size_t(band)]->currentIndex());
    // The list holds the band's captions without a gap: position p is entry p.
    const TemplateFieldEntry &entry = catalogue.entry(element.band, p);
    auto &field = std::get<FieldElement>(element.content);
    field.text = entry.caption;
    field.tagOrData = entry.code;
    field.format = entry.format;
    // The edited copy replaces the element as a whole.
    m_document->setElement(id, element);
}

frmBarCode &frmNewProperties::barCodeDialog()
{
    // Made on first use and reused afterwards; as a child of this window it is destroyed with it.
    if (!m_barCodeDialog)
        m_barCodeDialog = new frmBarCode(this);
    return *m_barCodeDialog;
}

void frmNewProperties::mnuFont_Click()
{
    const int id = gDesignerSelection;
    // Elements without a font leave the command doing nothing.
    if (id == noDesignerSelection || !ElementFont::hasFont(m_document->element(id).element))
        return;
    const DesignerElement &held = m_document->element(id);
    // The dialog opens on the element's current font, and an empty optional means it was
    // cancelled.
    const std::optional<QFont> chosen =
        ui::responder().font(ElementFont::of(held.element, held.strikethrough), QStringLiteral("Font"));
    if (!chosen)
        return;
    // Copies are taken before the document is changed below; ElementFont::apply updates both the
    // element and the strikethrough flag.
    TemplateElement element = held.element;
    bool strikethrough = held.strikethrough;
    ElementFont::apply(*chosen, element, strikethrough);
    m_document->setStrikethrough(id, strikethrough);
    m_document->setElement(id, element);
    // A bar code is redrawn, which may show its refusal message.
    if (element.kindIndex() == 3)
        DrawBarCode(id);
}

void frmNewProperties::mnuBarCodeProperties_Click()
{
    const int id = gDesignerSelection;
    if (id == noDesignerSelection || m_document->element(id).element.kindIndex() != 3)
        return;
    frmBarCode &dialog = barCodeDialog();
    // The dialog is filled afresh from the element each time.
    BarCodeProperties::fill(dialog, m_document->element(id).element, catalogue);
    ui::execModal(dialog);
    // pbChange false means the dialog closed with no change to take.
    if (!dialog.pbChange)
        return;
    // Applied to the element as it stands in the document now.
    m_document->setElement(id, BarCodeProperties::applied(dialog, m_document->element(id).element));
    DrawBarCode(id);
}

void frmNewProperties::DrawBarCode(int id)
{
    // With no item for the id, nothing is drawn.
    DesignerElementItem *item = m_scene->elementItem(id);
    if (!item)
        return;
    item->refresh();
    // A non-empty refusal text from the item is shown as a warning.
    const QString refusal = item->barCodeRefusal();
    if (!refusal.isEmpty())
        ui::msgBox(refusal, ui::vbOKOnly | ui::vbExclamation);
}

void frmNewProperties::mnuLoadPicture_Click()
{
    ui::FileRequest request;
    request.mode = ui::FileRequest::Mode::Open;
    request.title = QStringLiteral("Open");
    request.filter = QString::fromLatin1(frmnewproperties_elements::kPictureFilter);
    // The picture is chosen before the selection is checked, so a selection that is not an image
    // discards the choice without a message.
    const QString chosen = ui::responder().file(request);
    if (chosen.isEmpty())
        return;
    const int id = gDesignerSelection;
    if (id == noDesignerSelection || m_document->element(id).element.kindIndex() != 2)
        return;
    TemplateElement element = m_document->element(id).element;
    // FitPicture gets the element's current height and width and returns the size to use; an empty
    // result means the file could not be loaded.
    const std::optional<FittedPicture> fitted = FitPicture(chosen, element.height, element.width);
    if (!fitted) {
        ui::msgBox(QStringLiteral("The picture \"%1\" cannot be loaded.").arg(chosen), ui::vbOKOnly | ui::vbExclamation);
        return;
    }
    element.height = fitted->height;
    element.width = fitted->width;
    std::get<ImageElement>(element.content).picturePath = chosen;
    // Clearing the shown picture drops any earlier turn or mirror, so the new file is shown as it
    // is.
    m_document->setShownPicture(id, QImage());
    m_document->setElement(id, element);
    select(id);
}

void frmNewProperties::TurnElementQuarter()
{
    const int id = gDesignerSelection;
    if (id == noDesignerSelection || m_document->element(id).element.kindIndex() != 2)
        return;
    const DesignerElement &held = m_document->element(id);
    // A turned or mirrored copy is used if present; otherwise the picture file itself is used.
    QImage shown = held.shownPicture;
    if (shown.isNull())
        shown = m_pictures->image(std::get<ImageElement>(held.element.content).picturePath);
    // With no picture to turn, the element stays as it was.
    if (shown.isNull())
        return;
    TemplateElement element = held.element;
    // The frame turns with the picture: 2000 wide by 1000 high becomes 1000 wide by 2000 high.
    std::swap(element.width, element.height);
    m_document->setShownPicture(id, PictureTurns::quarterTurn(shown));
    m_document->setElement(id, element);
}

void frmNewProperties::RotateImage(bool horizontal)
{
    const int id = gDesignerSelection;
    if (id == noDesignerSelection || m_document->element(id).element.kindIndex() != 2)
        return;
    const DesignerElement &held = m_document->element(id);
    QImage shown = held.shownPicture;
    if (shown.isNull())
        shown = m_pictures->image(std::get<ImageElement>(held.element.content).picturePath);
    // Mirroring keeps the size, so only the shown picture changes.
    if (!shown.isNull())
        m_document->setShownPicture(id, PictureTurns::mirrored(shown, horizontal));
}

bool frmNewProperties::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && (watched == m_rulerHor || watched == m_rulerVer))
        m_cursor->reset();
    if (event->type() == QEvent::Leave && m_view && watched == m_view->viewport())
        m_cursor->reset();
    // Printable keys on a field list are eaten, so typing never picks an entry by its first
    // letter; arrows and other keys still reach the list.
    if (event->type() == QEvent::KeyPress
        && std::find(m_cmbField.begin(), m_cmbField.end(), watched) != m_cmbField.end()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
            return true;
    }
    // Every other event, the cursor cases included, goes on to QDialog.
    return QDialog::eventFilter(watched, event);
}

}  // namespace tiz::templates
