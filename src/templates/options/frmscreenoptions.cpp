/*
 * Runs the Screen Options dialog, where a template of one kind gets a name and the set of 44 boxes
 * the document editors show, with their captions. load() opens the row by pbKey or, with pbNew,
 * prepares a fresh one copied from the kind's first template. applyKind() then lays out the three
 * frames from the kind's captions and hidden boxes, and runs again at each show. OK checks the
 * name, writes name, kind and box text into the row, saves it and passes the key back in pbKey.
 * The File menu can also write the boxes to a .dts file or read one in.
 */
#include "templates/options/frmscreenoptions.h"

#include "core/windows/keys/entermoveson.h"
#include "core/files/helpcontents.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "templates/options/checkcaptionboxes.h"
#include "templates/screen/screenkinds.h"
#include "templates/screen/screentemplatefile.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tiz::templates {

namespace {

// The three frames and the boxes each holds, in the order they are laid out.
const QList<int> kHeaderBoxes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
const QList<int> kGridBoxes = {26, 27, 28, 29, 30, 31, 32, 33, 34, 42, 43, 40};
const QList<int> kFooterBoxes = {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 35, 36, 37, 38, 39, 41};

// Box numbers used by this dialog: 17 and 33 are the pair locationRule() keeps from both being
// checked, and 40 is the box whose caption box applyKind() always hides.
constexpr int kDocumentLocation = 17;
constexpr int kLineLocation = 33;
constexpr int kPriceSwitch = 40;

const QString kFilter = QStringLiteral("Template Files (*.dts);;All Files (*.*)");

// A frame's title, the box indexes it holds and how many check/caption column pairs its grid uses.
struct FrameBoxes
{
    const char *title;
    const QList<int> *indexes;
    int columns;
};

const FrameBoxes kFrames[] = {
    {"Header", &kHeaderBoxes, 3},
    {"Items", &kGridBoxes, 2},
    {"Footer", &kFooterBoxes, 3},
};

// Lays the boxes the kind offers into `grid` column by column, leaving no
// gaps where the kind hides a box: the dialog is then no taller than the
// kind needs.
void layOut(QGridLayout &grid, const FrameBoxes &frame, CheckCaptionBoxes &boxes)
{
    // Every box of the frame is taken out of the grid first, so a repeated layout (at load and at
    // each show) starts from an empty grid and a newly hidden box leaves no cell behind.
    QList<int> shown;
    for (int index : *frame.indexes) {
        grid.removeWidget(boxes.check(index));
        grid.removeWidget(boxes.caption(index));
        if (!boxes.isHidden(index))
            shown << index;
    }
    // Rows are the shown count divided by the columns, rounded up and at least 1, and boxes fill a
    // column top to bottom before the next: 12 shown Items boxes in 2 columns make 6 rows, so the
    // eighth (n = 7) goes to row 1, grid column 2.
    const int rows = std::max<int>(1, (int(shown.size()) + frame.columns - 1) / frame.columns);
    for (int n = 0; n < shown.size(); ++n) {
        const int row = n % rows;
        const int column = (n / rows) * 2;
        grid.addWidget(boxes.check(shown[n]), row, column);
        grid.addWidget(boxes.caption(shown[n]), row, column + 1);
    }
}

}  // namespace

frmScreenOptions::frmScreenOptions(db::Connection &connection, QWidget *parent)
    : QDialog(parent), m_connection(connection)
{
    buildForm();
    // Enter in a box moves on; only the window's own button acts.
    tiz::core::EnterMovesOn::install(*this);
}

frmScreenOptions::~frmScreenOptions() = default;

void frmScreenOptions::buildForm()
{
    setObjectName(QStringLiteral("frmScreenOptions"));
    setWindowTitle(QStringLiteral("Screen Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto *layout = new QVBoxLayout(this);

    auto *menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("mnuBar"));
    QMenu *file = menu->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    const auto action = [](QMenu *in, const char *name, const QString &text) {
        QAction *a = in->addAction(text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    action(file, "mnuNew", QStringLiteral("&New"));  // no action of its own
    connect(action(file, "mnuSave", QStringLiteral("&Save")), &QAction::triggered, this, [this] { okClicked(); });
    connect(action(file, "mnuSaveAs", QStringLiteral("Save&As")), &QAction::triggered, this, [this] { saveAs(); });
    connect(action(file, "mnuExport", QStringLiteral("&Import ")), &QAction::triggered, this,
            [this] { importFile(); });
    file->addSeparator();
    action(file, "mnuExit", QStringLiteral("&Exit"));  // no action of its own
    QMenu *help = menu->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    // Help > Context sends an F1 press to the dialog itself, so it reaches keyPressEvent() and
    // opens the same help as the key.
    connect(action(help, "mnuContext", QStringLiteral("Context")), &QAction::triggered, this, [this] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(this, &press);
    });
    layout->setMenuBar(menu);

    auto *top = new QHBoxLayout;
    auto *nameLabel = new QLabel(QStringLiteral("Template Name"), this);
    nameLabel->setObjectName(QStringLiteral("Label1"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Text3"));
    nameLabel->setBuddy(m_name);
    m_regim = new QLabel(QStringLiteral("Form Name"), this);
    m_regim->setObjectName(QStringLiteral("lblRegim"));
    top->addWidget(nameLabel);
    top->addWidget(m_name, 1);
    top->addWidget(m_regim);
    layout->addLayout(top);

    // Hidden boxes keep the record apply() gave them when text() writes, and every box toggled
    // goes through locationRule().
    m_boxes = new CheckCaptionBoxes(BoxCount, CheckCaptionBoxes::HiddenBoxes::KeptAsGiven, this);
    m_boxes->onToggled = [this](int index, bool checked) { locationRule(index, checked); };
    for (int f = 0; f < 3; ++f) {
        auto *box = new QGroupBox(QLatin1String(kFrames[f].title), this);
        new QGridLayout(box);
        m_frames[f] = box;
        layout->addWidget(box);
    }

    auto *buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        pbNeedSave = false;
        reject();
    });
}

void frmScreenOptions::keyPressEvent(QKeyEvent *event)
{
    // Only an unmodified F1 opens help, looked up by the window title; every other key gets the
    // dialog's usual handling.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        core::openHelp(windowTitle());
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmScreenOptions::prepareNewRow()
{
    // A new template starts as a copy of the kind's first one, print layout
    // included; without one, from the kind's usual boxes.
    TemplateRow first(m_connection);
    bool found = false;
    // A read failure stops here before any row is kept; a kind with no template yet is not a
    // failure, it only leaves found false.
    if (!first.openFirstOfKind(pbRegim, found))
        return false;
    m_row = std::make_unique<TemplateRow>(m_connection);
    if (!m_row->openNew(pbRegim))
        return false;
    // The screen and print texts are copied into the new row only, leaving the first template
    // unchanged; load() then applies the copied screen text to the boxes.
    if (found) {
        m_row->setText("TemplateScreen", first.text("TemplateScreen"));
        m_row->setText("TemplatePrint", first.text("TemplatePrint"));
        return true;
    }
    for (int i = 0; i < BoxCount; ++i)
        m_boxes->check(i)->setChecked(ScreenKinds::checkedForNewTemplate(pbRegim, i));
    return true;
}

bool frmScreenOptions::load()
{
    pbNeedSave = false;
    // pbNew takes the new-row path and ignores pbKey; otherwise pbKey must name a stored row, and
    // a missing one is reported by its key.
    if (pbNew) {
        if (!prepareNewRow()) {
            ui::msgBox(QStringLiteral("The templates could not be read:\n") + m_connection.errors().value(0).description);
            return false;
        }
    } else {
        m_row = std::make_unique<TemplateRow>(m_connection);
        bool found = false;
        if (!m_row->openExisting(pbKey, found)) {
            ui::msgBox(QStringLiteral("The template could not be read:\n") + m_connection.errors().value(0).description);
            return false;
        }
        if (!found) {
            ui::msgBox(QStringLiteral("The template %1 does not exist.").arg(pbKey));
            return false;
        }
    }
    // The boxes are set from the row's screen text before applyKind() lays the kind's captions and
    // visibility over them.
    m_name->setText(m_row->text("TemplateName"));
    m_boxes->apply(m_row->text("TemplateScreen"));
    applyKind();
    return true;
}

bool frmScreenOptions::showModal()
{
    ui::execModal(*this);
    return pbNeedSave;
}

void frmScreenOptions::showEvent(QShowEvent *event)
{
    applyKind();
    QDialog::showEvent(event);
}

void frmScreenOptions::applyKind()
{
    m_regim->setText(ScreenKinds::displayName(pbRegim));
    const bool label = ScreenKinds::isLabelKind(pbRegim);
    // The price switch's caption box is hidden only after this loop, since setHidden() shows or
    // hides a caption box along with its check box and would show it again.
    for (int i = 0; i < BoxCount; ++i) {
        m_boxes->check(i)->setText(ScreenKinds::caption(pbRegim, i));
        m_boxes->setHidden(i, ScreenKinds::hidden(pbRegim, i));
    }
    // The price switch is a plain switch: its caption is not edited.
    m_boxes->caption(kPriceSwitch)->setHidden(true);
    for (int f = 0; f < 3; ++f) {
        layOut(*static_cast<QGridLayout *>(m_frames[f]->layout()), kFrames[f], *m_boxes);
        // A label kind hides all three frames, so only the name line and the buttons remain.
        m_frames[f]->setHidden(label);
    }
    m_boxes->fillEmptyCaptions();
}

void frmScreenOptions::locationRule(int index, bool checked)
{
    // Only checking a box turns the other one off; clearing it calls this again with checked false
    // and returns here, so the pair cannot bounce back and forth.
    if (!checked || !ScreenKinds::hasLocationRule(pbRegim))
        return;
    if (index == kDocumentLocation)
        m_boxes->check(kLineLocation)->setChecked(false);
    else if (index == kLineLocation)
        m_boxes->check(kDocumentLocation)->setChecked(false);
}

void frmScreenOptions::okClicked()
{
    if (m_name->text().isEmpty()) {
        ui::msgBox(QStringLiteral("You should enter a  Template name"));
        m_name->setFocus();
        return;
    }
    const QString name = m_name->text().trimmed();
    // nameTakenByAnother() gives no value when the names could not be read, which is reported
    // apart from a name that is already in use.
    const std::optional<bool> taken = m_row->nameTakenByAnother(name);
    if (!taken) {
        ui::msgBox(QStringLiteral("The template names could not be read:\n")
                   + m_connection.errors().value(0).description);
        return;
    }
    if (*taken) {
        ui::msgBox(QStringLiteral("This  Name is already in use.\r Please use another Name."));
        m_name->setFocus();
        return;
    }
    m_row->setText("TemplateName", name);
    // An existing template keeps its kind: an editor lists the templates of
    // related kinds too.
    if (m_row->isNew())
        m_row->setText("FormName", pbRegim);
    m_row->setText("TemplateScreen", m_boxes->text());
    std::int32_t key = 0;
    if (!m_row->save(key)) {
        ui::msgBox(QStringLiteral("The template could not be saved:\n") + m_connection.errors().value(0).description);
        return;
    }
    // The saved row's key goes back through pbKey, so the caller of a new template learns which
    // row was stored.
    pbKey = key;
    pbNeedSave = true;
    accept();
}

void frmScreenOptions::saveAs()
{
    ui::FileRequest request;
    request.mode = ui::FileRequest::Mode::Save;
    request.title = QStringLiteral("Save Screen Template");
    request.filter = kFilter;
    request.initialPath = ApplicationFolder::path();
    request.defaultSuffix = QStringLiteral("dts");
    request.replaceQuestion = ui::ReplaceQuestion::Caller;
    const QString path = ui::responder().file(request).trimmed();
    if (path.isEmpty())
        return;
    // The replace question is asked here, with No as the default button, because the file request
    // leaves it to the caller (ReplaceQuestion::Caller); any answer but Yes stops.
    if (QFileInfo::exists(path)
        && ui::msgBox(QStringLiteral("Are you sure you want to replace existing file?"),
                      ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Save Template"))
               != ui::vbYes)
        return;
    // The boxes' text is split into its records at each CR LF, and the last piece of that split is
    // dropped before the records go to the file.
    QStringList records = m_boxes->text().split(QStringLiteral("\r\n"));
    records.removeLast();
    QString error;
    if (!ScreenTemplateFile::write(path, records, &error))
        ui::msgBox(QStringLiteral("The file %1 could not be written:\n%2").arg(path, error));
}

void frmScreenOptions::importFile()
{
    ui::FileRequest request;
    request.mode = ui::FileRequest::Mode::Open;
    request.title = QStringLiteral("Open Screen Template File");
    request.filter = kFilter;
    const QString path = ui::responder().file(request);
    if (path.isEmpty())
        return;
    // Importing into an opened template starts a new row and clears the name, so OK saves the
    // import as another template and the opened one is not overwritten.
    if (!m_row->isNew()) {
        // An import starts a new template beside the one that was opened.
        auto fresh = std::make_unique<TemplateRow>(m_connection);
        if (!fresh->openNew(pbRegim)) {
            ui::msgBox(QStringLiteral("The template could not be started:\n")
                       + m_connection.errors().value(0).description);
            return;
        }
        m_row = std::move(fresh);
        m_name->clear();
    }
    const std::optional<QString> text = ScreenTemplateFile::read(path);
    // A file that cannot be read leaves the boxes as they were, with no message from this method.
    if (!text)
        return;
    // The file's text goes into the row, so OK saves it, and into the boxes, so the dialog shows
    // it.
    m_row->setText("TemplateScreen", *text);
    m_boxes->apply(*text);
}

}  // namespace tiz::templates
