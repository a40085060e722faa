#pragma once

#include "reports/wizard/reportcatalogue.h"
#include "reports/wizard/reportprintjob.h"
#include "reports/wizard/wizardchoices.h"

#include <QString>
#include <QWidget>
#include <array>
#include <vector>
#include <functional>

class CommonDlg;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tiz::db {
class Connection;
}

namespace tiz::reports {

struct StoredWizardReport;

// The report wizard, docked in the main window's Reports tab: the user
// chooses one of the predefined reports, describes it in twelve rows (a
// field, a filter, show, group, sort, sum) and prints it. The rows of every
// report are kept in InvReport.ini at each print and come back when the
// report is chosen; the chosen report is remembered when the wizard closes.
// The Report and Fonts menus of the main window call the mnu... commands.
class ReportListDin : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RowCount = 12;

    explicit ReportListDin(db::Connection &connection, QWidget *parent = nullptr);
    ~ReportListDin() override;

    // Creating the wizard: fills the report list and chooses the report
    // remembered in InvReport.ini (the first one otherwise).
    bool load();
    // Closing: remembers the chosen report. The rows are not stored here.
    void saveState();
    // What the user has set now, and the same given to a wizard loaded
    // anew (on a company opened again): the report is chosen again when the
    // list has it, and a location the company no longer has is chosen as
    // the rows stored in InvReport.ini choose it.
    WizardChoices choices() const;
    void restoreChoices(const WizardChoices &choices);

    // The print command ("&Print  Report").
    void cmdOK_Click();
    // Esc: closes the wizard.
    void cmdClose_Click();
    // The Report menu.
    void mnuSaveAs_Click();
    void mnuRHeader_Click();
    void mnuComments_Click();
    // The Fonts menu.
    void mnuRHFont_Click();
    void mnuRFfont_Click();
    void mnuCHFont_Click();
    void mnuGFont_Click();
    void mnuDFont_Click();
    void mnuTOFont_Click();

    // What a print would hand the report printer now.
    ReportPrintJob printJob() const;
    // The rows as the user left them.
    QList<WizardRow> wizardRows() const;
    // The key of the chosen location (0: every location, or none chosen).
    int chosenLocationKey() const;

    // Replaces the report printer (tests); an empty function restores it.
    using ReportPrinter = std::function<void(const ReportPrintJob &)>;
    void setReportPrinter(ReportPrinter printer);

    QString pbCurrent_Form;
    QString mbHeader;
    QString mbComments;
    ReportFonts mbFonts;
    int mbGroupRow = -1;
    int mbLocationKey = 0;
    const ReportEntry &currentEntry() const { return m_entry; }

    QFrame *Picture4 = nullptr;
    QPushButton *cmdOK = nullptr;
    QComboBox *ListReports = nullptr;
    QCheckBox *chkFilter = nullptr;
    QGroupBox *Frame1 = nullptr;
    std::array<QLabel *, 5> Label2 {};
    QFrame *Picture2 = nullptr;  // the group options
    QFrame *Picture5 = nullptr;  // the show ticks
    QFrame *Picture3 = nullptr;  // the sum ticks
    QFrame *Picture1 = nullptr;  // the sort options
    std::array<QRadioButton *, RowCount> grpReport {};
    std::array<QCheckBox *, RowCount> chkReport {};
    std::array<QComboBox *, RowCount> Combo1 {};
    std::array<QComboBox *, RowCount> Combo2 {};
    std::array<QLineEdit *, RowCount> Text1 {};
    std::array<QLabel *, RowCount> Label1 {};
    std::array<QLineEdit *, RowCount> Text2 {};
    std::array<QCheckBox *, RowCount> sbtTotal {};
    std::array<QRadioButton *, RowCount> srtReport {};
    QLabel *lblLocation = nullptr;
    QComboBox *cmbLocation = nullptr;
    QPushButton *cmdClose = nullptr;

    // Widths of the value boxes, in twips.
    static constexpr int kValueBoxTwips = 1215;
    static constexpr int kWideValueBoxTwips = 2000;
    static int twipsToPixels(int twips);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building the window.
    void buildWindow();
    void buildTopBar();
    void buildFrame();
    QFrame *buildStrip(const char *name, const QColor &colour, int leftTwips);
    void buildHeadings(int borderTop);
    // A designed place in twips, in pixels, moved right (or widened) by
    // what the columns left of it needed beyond their design.
    QRect placed(const QRect &twips) const;
    int shiftAt(int twips) const;
    int frameWidth() const;
    void buildRow(int row);

    // Choosing a report and its rows.
    void ListReports_Click();
    void Combo1_Click(int row);
    void Combo2_Click(int row);
    void grpReport_Click(int row);
    void fillRowOperators(int row);
    void clearOptions(std::array<QRadioButton *, RowCount> &options);
    void restoreRows(const StoredWizardReport &stored);
    void fillLocations();
    ReportFieldType rowType(int row) const;
    bool isDateBox(QObject *box, int *row) const;
    void pickDate(QLineEdit *box);

    // The commands.
    StoredWizardReport currentRows() const;
    void storeRows();
    void printReport(const ReportPrintJob &job);
    void editFont(print::PrintFont &font, bool withCharset);
    void reportFailure(const QString &description);

    db::Connection &m_connection;
    ReportEntry m_entry;
    CommonDlg *m_dialog = nullptr;
    ReportPrinter m_printer;
    bool m_filling = false;
    // What stands at or right of `fromTwips` (designed) moves right by
    // `pixels`, and what spans it widens: the field boxes' extra width, and
    // a strip moved under its heading.
    struct ColumnShift
    {
        int fromTwips;
        int pixels;
    };
    std::vector<ColumnShift> m_shifts;
};

}  // namespace tiz::reports
