#pragma once

#include "exchange/sheetimport/columnmapping.h"
#include "exchange/sheetimport/targetrows.h"

#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class StatusLine;

namespace tiz::db {
class Connection;
}

namespace tiz::sheetimport {
class ChildSheetSource;
class SourceRowsModel;
struct SheetTable;
struct SourceRows;
}

// "Import from csv File": shows the rows of a text file or of one sheet of a
// workbook, lets the user give each column a target column by clicking its
// header, and adds, updates or appends customers, vendors or items.
// The opener sets the pb members, calls load() and shows the window.
class frmImport : public QDialog
{
    Q_OBJECT

public:
    explicit frmImport(tiz::db::Connection &connection, QWidget *parent = nullptr);
    ~frmImport() override;

    long pbUpdXls = 0;
    QString pbRegim;
    QString pbFileName;
    QString pbSQLstring;
    QString pbKeyField;
    QString pbSQLseek;
    long pbAdd = 0;

    // Sets the captions of spreadsheet mode (the opener's part).
    void showSpreadsheetMode();
    // Reads the file and the target rows; false with the reason in *error
    // (the opener reports it).
    bool load(QString *error);

    // The commands and events.
    void cmdAdd_Click();
    void cmdImport_Click();
    void cmdRefresh_Click();
    void cmdClose_Click();
    void Combo2_Click();
    void DataGrid1_HeadClick(int column);
    void Combo1_Validate();
    void LoadTextRows();

    // For tests and the openers.
    tiz::sheetimport::SourceRowsModel *sourceRows() const { return m_model; }
    const tiz::sheetimport::ColumnMapping &mapping() const { return m_mapping; }
    int lastColumn() const { return mLastColumn; }

    QLabel *Label1;
    QLineEdit *txtBegin;
    QLabel *Label2;
    QPushButton *cmdRefresh;
    QLabel *Label3;
    QComboBox *Combo2;
    QTableView *DataGrid1;
    QComboBox *Combo1;
    QPushButton *cmdAdd;
    QPushButton *cmdImport;
    QPushButton *cmdClose;
    StatusLine *StatusBar1;

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    bool loadSpreadsheet(QString *error);
    bool loadTextFile(QString *error);
    bool readTextFile(tiz::sheetimport::SheetTable &file, QString *error);
    void showTextRows(tiz::sheetimport::SheetTable &file, const QStringList &headings, int firstLine,
                      std::size_t firstRow);
    bool openTarget(QString *error);
    void fillTargetList(bool withFullName);
    void showHeadings();
    void widenColumns();
    // Where the target list opens over a column's heading, in the window.
    QRect mappingListPlace(int column) const;
    void runImport(int mode);
    tiz::sheetimport::SourceRows sourceRows(bool spreadsheet) const;
    void saveMapping();

    tiz::db::Connection &m_connection;
    tiz::sheetimport::SourceRowsModel *m_model;
    tiz::sheetimport::TargetRows mTargetRecordset;
    tiz::sheetimport::ColumnMapping m_mapping;  // mColumnTargets
    std::unique_ptr<tiz::sheetimport::ChildSheetSource> m_workbook;
    // The workbook's sheet the grid shows, with its columns.
    std::optional<QString> m_shownSheet;
    QStringList m_shownColumns;
    int mMapColumn = -1;
    int mLastColumn = -1;
    bool m_closed = false;
};
