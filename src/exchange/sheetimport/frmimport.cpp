#include "exchange/sheetimport/frmimport.h"

#include "core/windows/keys/entermoveson.h"
#include "controls/statusline.h"
#include "core/settings/modini.h"
#include "core/windows/placement/ordinarywindow.h"
#include "core/work/workprogress.h"
#include "exchange/sheetimport/child/childsheetsource.h"
#include "exchange/sheetimport/importkinds.h"
#include "exchange/sheetimport/importrun.h"
#include "exchange/sheetimport/sources/sheetsource.h"
#include "exchange/sheetimport/sourcerowsmodel.h"
#include "platform/grid/columnwidths.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

using tiz::sheetimport::ChildSheetSource;
using tiz::sheetimport::ImportRun;

namespace {

// The window a reading of the file shows, with its Stop.
WorkProgress::Names fileReadingNames()
{
    return { QStringLiteral("frmImportReading"), QStringLiteral("Import"), QStringLiteral("File read"),
             QStringLiteral("Stop reading the file") };
}

// A reading's steps shown in `window`: the reading program at work, then
// its answer taken in.
ChildSheetSource::Progress readingShownIn(WorkProgress &window)
{
    return [&window](qint64 done, qint64 total) {
        return total > 0 ? window.report(QStringLiteral("Taking in what the file holds."), done, total)
                         : window.reportBusy(QStringLiteral("Reading the file."));
    };
}

constexpr int kImportTwipsPerPixel = 15;  // at 96 dpi
const QString &importHint()
{
    static const QString hint = QStringLiteral("Click on the grid header for change column titles.");
    return hint;
}

}  // namespace

frmImport::frmImport(tiz::db::Connection &connection, QWidget *parent)
    : QDialog(parent), m_connection(connection), m_model(new tiz::sheetimport::SourceRowsModel(this))
{
    buildControls();
    // Enter in a box moves on; only the window's own button acts.
    tiz::core::EnterMovesOn::install(*this);
}

frmImport::~frmImport() = default;

void frmImport::buildControls()
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Import from csv File"));
    // Its grid of rows wants room: the window is maximised like any other.
    tiz::core::OrdinaryWindow::apply(*this);
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Begin from"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtBegin = new QLineEdit(QStringLiteral("2"), this);
    txtBegin->setObjectName(QStringLiteral("txtBegin"));
    txtBegin->setAlignment(Qt::AlignRight);
    txtBegin->setMaximumWidth(60);
    txtBegin->setAccessibleName(QStringLiteral("Begin from row"));
    Label1->setBuddy(txtBegin);
    Label2 = new QLabel(QStringLiteral("row"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    cmdRefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    Label3 = new QLabel(QStringLiteral("Excel page:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setAccessibleName(QStringLiteral("Excel page"));
    Combo2->setMinimumContentsLength(16);
    Label3->setBuddy(Combo2);
    Label3->hide();
    Combo2->hide();

    DataGrid1 = new QTableView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setAccessibleName(QStringLiteral("Rows to import"));
    DataGrid1->setModel(m_model);
    DataGrid1->horizontalHeader()->setSectionsClickable(true);
    // Tab leaves the grid for the next control; the arrows move between cells.
    DataGrid1->setTabKeyNavigation(false);
    DataGrid1->verticalHeader()->setDefaultSectionSize(DataGrid1->fontMetrics().height() + 6);
    // A column wider than the grid scrolls into view to its last pixel.
    DataGrid1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setAccessibleName(QStringLiteral("Target column"));
    Combo1->hide();
    Combo1->installEventFilter(this);

    cmdAdd = new QPushButton(QStringLiteral("Add Products"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->hide();
    cmdImport = new QPushButton(QStringLiteral("&Import"), this);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    StatusBar1 = new StatusLine(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));

    auto *top = new QHBoxLayout;
    for (QWidget *control : std::initializer_list<QWidget *>{ Label1, txtBegin, Label2, cmdRefresh, Label3, Combo2 })
        top->addWidget(control);
    top->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *button : { cmdAdd, cmdImport, cmdClose })
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DataGrid1, 1);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    setTabOrder(txtBegin, cmdRefresh);
    setTabOrder(cmdRefresh, Combo2);
    setTabOrder(Combo2, DataGrid1);
    setTabOrder(DataGrid1, cmdAdd);
    setTabOrder(cmdAdd, cmdImport);
    setTabOrder(cmdImport, cmdClose);
    resize(9636 / kImportTwipsPerPixel, 3612 / kImportTwipsPerPixel + 120);

    connect(cmdAdd, &QPushButton::clicked, this, &frmImport::cmdAdd_Click);
    connect(cmdImport, &QPushButton::clicked, this, &frmImport::cmdImport_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmImport::cmdRefresh_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmImport::cmdClose_Click);
    connect(Combo2, &QComboBox::activated, this, &frmImport::Combo2_Click);
    connect(DataGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmImport::DataGrid1_HeadClick);
    connect(Combo1, &QComboBox::activated, this, &frmImport::Combo1_Validate);
    connect(DataGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, Combo1, &QWidget::hide);
    connect(DataGrid1->verticalScrollBar(), &QScrollBar::valueChanged, Combo1, &QWidget::hide);
    // A column shows its heading ("Name -> ProductName") and its values whole.
    const auto widen = [this] { widenColumns(); };
    connect(m_model, &QAbstractItemModel::modelReset, this, widen);
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, widen);
}

void frmImport::showSpreadsheetMode()
{
    setWindowTitle(QStringLiteral("Update information about ") + pbRegim + QStringLiteral("s from Excel file"));
    cmdImport->setText(QStringLiteral("Update"));
    cmdAdd->show();
    txtBegin->hide();
    cmdRefresh->hide();
    Label2->hide();
    Label1->clear();
    Label1->hide();
}

bool frmImport::load(QString *error)
{
    const bool loaded = pbUpdXls == 1 ? loadSpreadsheet(error) : loadTextFile(error);
    if (loaded)
        StatusBar1->setStext(importHint());
    return loaded;
}

bool frmImport::openTarget(QString *error)
{
    const tiz::sheetimport::ImportKind *kind = tiz::sheetimport::findImportKind(pbRegim);
    if (!kind) {
        *error = QStringLiteral("The list '%1' has no import.").arg(pbRegim);
        return false;
    }
    return mTargetRecordset.open(m_connection, pbSQLstring, QLatin1String(kind->table),
                                 QLatin1String(kind->rowKey), pbKeyField, error);
}

void frmImport::fillTargetList(bool withFullName)
{
    Combo1->clear();
    for (const QString &name : mTargetRecordset.columnNames())
        if (withFullName || name != QLatin1String("FullName"))
            Combo1->addItem(name);
    Combo1->addItem(QStringLiteral("Nothing"));
}

bool frmImport::loadSpreadsheet(QString *error)
{
    // A workbook from outside is read by a program of its own, so that no
    // file can crash or exhaust this one.
    // A workbook read before is let go first: one is held at a time.
    m_model->setRows({}, {});
    m_shownSheet.reset();
    m_workbook.reset();
    {
        WorkProgress reading(fileReadingNames());
        m_workbook = ChildSheetSource::open(pbFileName, error, ChildSheetSource::Kind::ByContents,
                                            readingShownIn(reading));
    }
    if (!m_workbook)
        return false;
    Combo2->clear();
    Combo2->addItems(m_workbook->sheetNames());
    Label3->show();
    Combo2->show();
    if (!openTarget(error))
        return false;
    fillTargetList(true);
    if (Combo2->count() > 0) {
        Combo2->setCurrentIndex(0);
        Combo2_Click();
    }
    return true;
}

void frmImport::Combo2_Click()
{
    const QString sheet = Combo2->currentText();
    if (sheet.trimmed().isEmpty() || !m_workbook)
        return;
    // The sheet the grid shows, chosen again, is not read again: its mapping
    // alone comes back as saved.
    if (m_shownSheet && *m_shownSheet == sheet) {
        m_mapping.reset(m_shownColumns);
        m_mapping.load(modINI::MainSettingsPath(), pbRegim);
        showHeadings();
        return;
    }
    m_shownSheet.reset();
    // The grid lets go of the sheet it shows first: the sheet asked for is
    // taken from the workbook, which is read again for a sheet shown before.
    m_model->setRows({}, {});
    tiz::sheetimport::SheetTable table;
    QString error;
    bool taken = false;
    {
        WorkProgress reading(fileReadingNames());
        taken = m_workbook->takeSheet(sheet, table, &error, readingShownIn(reading));
    }
    if (!taken) {
        tiz::ui::msgBox(error, tiz::ui::vbOKOnly, QStringLiteral("Error Message"));
        return;
    }
    m_mapping.reset(table.columns);
    m_mapping.load(modINI::MainSettingsPath(), pbRegim);
    const QStringList columns = table.columns;
    m_model->setRows(columns, std::move(table));
    m_shownSheet = sheet;
    m_shownColumns = columns;
    showHeadings();
}

void frmImport::showHeadings()
{
    QStringList headings;
    for (int i = 0; i < m_mapping.size(); ++i)
        headings << m_mapping.heading(i, mTargetRecordset);
    m_model->setHeadings(headings);
}

bool frmImport::readTextFile(tiz::sheetimport::SheetTable &file, QString *error)
{
    file = tiz::sheetimport::SheetTable();
    WorkProgress reading(fileReadingNames());
    const std::unique_ptr<ChildSheetSource> source
        = ChildSheetSource::open(pbFileName, error, ChildSheetSource::Kind::PlainText, readingShownIn(reading));
    if (!source)
        return false;
    const QStringList sheets = source->sheetNames();
    return sheets.isEmpty() || source->takeSheet(sheets.first(), file, error);
}

// The file's records from `firstLine` on as rows of `columns` values each.
void frmImport::showTextRows(tiz::sheetimport::SheetTable &file, const QStringList &headings, int firstLine,
                             std::size_t firstRow)
{
    tiz::sheetimport::SheetTable table;
    table.columns = headings;
    const std::size_t columns = std::size_t(headings.size());
    table.rows.reserve(file.rows.size());
    table.rowNumbers.reserve(file.rows.size());
    for (std::size_t r = firstRow; r < file.rows.size(); ++r) {
        if (file.rowNumbers[r] < firstLine)
            continue;
        // The row's filled cells within the columns, taken as they are; the
        // file's row is let go at once, so that the file and the grid's rows
        // are never held whole side by side.
        tiz::sheetimport::SheetRow fileRow = std::move(file.rows[r]);
        const auto &cells = fileRow.cells();
        tiz::sheetimport::SheetRow row;
        row.reserve(std::size_t(std::count_if(cells.begin(), cells.end(),
                                              [columns](const auto &cell) { return cell.first < columns; })));
        for (const auto &[column, value] : cells)
            if (column < columns)
                row.set(column, value);
        table.addRow(std::move(row), file.rowNumbers[r]);
    }
    file = tiz::sheetimport::SheetTable();
    m_model->setRows(headings, std::move(table));
}

// The file is read as text by the reading program: its first record is a
// row of the answer too, and its fields are the answer's columns.
bool frmImport::loadTextFile(QString *error)
{
    Label3->hide();
    Combo2->hide();
    tiz::sheetimport::SheetTable file;
    if (!readTextFile(file, error))
        return false;
    mLastColumn = int(file.columns.size()) - 1;
    if (!openTarget(error))
        return false;
    mLastColumn = std::min(mLastColumn, mTargetRecordset.columnCount() - 1);
    QStringList headings;
    for (int i = 0; i <= mLastColumn; ++i)
        headings << mTargetRecordset.column(i).name;
    fillTargetList(false);
    // The first record gives the columns, not a row.
    showTextRows(file, headings, 0, 1);
    return true;
}

// Rebuilds the columns from the headings and reads the file again from the
// begin row; the last column stays the grid's last column.
void frmImport::cmdRefresh_Click()
{
    Combo1->hide();
    QStringList headings = m_model->headings();
    for (int i = 0; i < headings.size(); ++i)
        if (headings.at(i).contains(QStringLiteral("Nothing")))
            headings[i] = QStringLiteral("Nothing_%1").arg(i);
    mLastColumn = int(headings.size()) - 1;
    tiz::sheetimport::SheetTable table;
    table.columns = headings;
    m_model->setRows(headings, std::move(table));
    LoadTextRows();
}

// Reads the file again from the begin row into the grid's columns.
void frmImport::LoadTextRows()
{
    tiz::sheetimport::SheetTable file;
    QString error;
    if (!readTextFile(file, &error)) {
        QApplication::beep();
        tiz::ui::msgBox(error, tiz::ui::vbOKOnly, QStringLiteral("Error Message"));
        return;
    }
    bool numeric = false;
    const int begin = txtBegin->text().trimmed().toInt(&numeric);
    showTextRows(file, m_model->headings(), numeric ? begin : 1, 0);
    if (m_model->rowCount() > 0)
        DataGrid1->setCurrentIndex(m_model->index(0, 0));
}

void frmImport::widenColumns()
{
    tiz::grid::ColumnWidths::widenAll(*DataGrid1);
    // The scroll range follows the new widths at once: a mapping widens its
    // column, and the columns after it must still scroll into view.
    QMetaObject::invokeMethod(DataGrid1, "updateGeometries");
}

QRect frmImport::mappingListPlace(int column) const
{
    const QHeaderView *header = DataGrid1->horizontalHeader();
    const QWidget *view = DataGrid1->viewport();
    const int viewLeft = view->mapTo(this, QPoint(0, 0)).x();
    const int viewRight = viewLeft + view->width();
    // Over the column's visible part, never past the grid's edges.
    const int sectionLeft = viewLeft + header->sectionViewportPosition(column);
    int left = std::max(sectionLeft, viewLeft);
    const int right = std::min(sectionLeft + header->sectionSize(column), viewRight);
    const int width = std::min(std::max(right - left, 60), std::max(view->width(), 1));
    left = std::max(viewLeft, std::min(left, viewRight - width));
    const int top = DataGrid1->y() + (pbUpdXls == 1 ? 50 / kImportTwipsPerPixel : 0);
    return QRect(left, top, width, Combo1->sizeHint().height());
}

void frmImport::DataGrid1_HeadClick(int column)
{
    if (column < 0 || column >= m_model->columnCount())
        return;
    mMapColumn = column;
    // The column comes into view first (whole, where it fits).
    if (m_model->rowCount() > 0)
        DataGrid1->scrollTo(m_model->index(std::max(DataGrid1->rowAt(0), 0), column));
    Combo1->setGeometry(mappingListPlace(column));
    const QString current = pbUpdXls == 1 ? m_mapping.entry(column) : m_model->headings().at(column);
    const int at = Combo1->findText(current);
    Combo1->setCurrentIndex(at);
    Combo1->show();
    Combo1->raise();
    Combo1->setFocus();
}

void frmImport::Combo1_Validate()
{
    if (mMapColumn < 0 || mMapColumn >= m_model->columnCount() || Combo1->currentIndex() < 0)
        return;
    const QString chosen = Combo1->currentText();
    if (pbUpdXls == 1) {
        m_mapping.assign(mMapColumn, chosen);
        showHeadings();
    } else {
        QStringList titles = m_model->headings();
        tiz::sheetimport::assignTitle(titles, mMapColumn, chosen, mLastColumn + 1);
        m_model->setHeadings(titles);
    }
    Combo1->hide();
}

bool frmImport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Combo1 && event->type() == QEvent::FocusOut && !Combo1->view()->isVisible())
        Combo1->hide();
    return QDialog::eventFilter(watched, event);
}

tiz::sheetimport::SourceRows frmImport::sourceRows(bool spreadsheet) const
{
    tiz::sheetimport::SourceRows rows;
    rows.table = &m_model->table();
    rows.fromSheet = spreadsheet && m_workbook && !pbFileName.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
    if (spreadsheet) {
        rows.targets = m_mapping.entries();
        for (int i = 0; i < m_mapping.size(); ++i)
            rows.columnNames << m_mapping.sheetColumn(i);
    } else {
        rows.targets = m_model->headings().mid(0, mLastColumn + 1);
        rows.columnNames = rows.targets;
    }
    return rows;
}

void frmImport::runImport(int mode)
{
    Combo1->hide();
    ImportRun::Settings settings;
    settings.mode = ImportRun::Mode(mode);
    settings.regim = pbRegim;
    settings.keyField = pbKeyField;
    settings.caption = windowTitle();
    pbAdd = 0;
    if (!mTargetRecordset.isOpen()) {
        QApplication::beep();
        tiz::ui::msgBox(QStringLiteral("The rows of the table are not open."), tiz::ui::vbOKOnly,
                        QStringLiteral("Error Message"));
        return;
    }
    ImportRun run(m_connection, mTargetRecordset, settings);
    const ImportRun::Outcome outcome = run.run(sourceRows(settings.mode != ImportRun::Mode::Append));
    pbAdd = outcome.added;
    if (settings.mode == ImportRun::Mode::Append && outcome.stored) {
        m_model->keepRows(outcome.leftRows);
        if (outcome.red)
            m_model->setRed(true);
    }
}

void frmImport::cmdAdd_Click()
{
    runImport(int(ImportRun::Mode::AddAndUpdate));
}

void frmImport::cmdImport_Click()
{
    if (pbUpdXls == 2)
        return;
    runImport(int(pbUpdXls == 1 ? ImportRun::Mode::Update : ImportRun::Mode::Append));
}

void frmImport::saveMapping()
{
    if (pbUpdXls != 1 || m_closed)
        return;
    m_closed = true;
    QString error;
    if (!m_mapping.save(modINI::MainSettingsPath(), pbRegim, &error))
        tiz::ui::msgBox(error.isEmpty() ? QStringLiteral("The column titles could not be kept.") : error,
                        tiz::ui::vbOKOnly, QStringLiteral("Error Message"));
}

void frmImport::cmdClose_Click()
{
    saveMapping();
    close();
}

// Every way the window closes (the button, the close box, Escape) keeps
// the mapping.
void frmImport::done(int result)
{
    saveMapping();
    QDialog::done(result);
}
