// The print command and the commands of the Report and Fonts menus.
#include "reports/wizard/reportlistdin.h"

#include "controls/commondlg.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "reports/wizard/reportcsvfile.h"
#include "reports/wizard/reportprinter.h"
#include "reports/wizard/reportquery.h"
#include "reports/wizard/reportwizardsettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>

namespace tiz::reports {

// Reads all RowCount rows straight from their widgets, in row order, as the print job and the CSV
// query take them: the operator as its text and the group and sort choices as a tick per row.
QList<WizardRow> ReportListDin::wizardRows() const
{
    QList<WizardRow> rows;
    for (std::size_t r = 0; r < std::size_t(RowCount); ++r) {
        WizardRow row;
        // A field box with nothing chosen (index -1) counts as field 0.
        row.field = std::max(0, Combo1[r]->currentIndex());
        // A row whose field has no type has an emptied operator box (see fillRowOperators), so it
        // gets an empty operator rather than text left over from before.
        row.op = Combo2[r]->count() > 0 ? Combo2[r]->currentText() : QString();
        row.first = Text1[r]->text();
        row.second = Text2[r]->text();
        row.shown = chkReport[r]->isChecked();
        row.group = grpReport[r]->isChecked();
        row.sort = srtReport[r]->isChecked();
        row.sum = sbtTotal[r]->isChecked();
        rows << row;
    }
    return rows;
}

ReportPrintJob ReportListDin::printJob() const
{
    ReportPrintJob job;
    job.entry = m_entry;
    job.rows = wizardRows();
    job.locationKey = chosenLocationKey();
    // The location text goes only with location reports; for any other report the location box is
    // hidden.
    if (m_entry.isLocationReport())
        job.locationText = cmbLocation->currentText();
    job.printFilter = chkFilter->isChecked();
    job.header = mbHeader;
    job.comments = mbComments;
    job.fonts = mbFonts;
    return job;
}

void ReportListDin::cmdOK_Click()
{
    // At least one Show tick must be set; with none, nothing is stored and nothing prints.
    bool anyShown = false;
    for (QCheckBox *shown : chkReport)
        anyShown = anyShown || shown->isChecked();
    if (!anyShown) {
        ui::msgBox(QStringLiteral("You should set report checkboxes"));
        return;
    }
    // pbCurrent_Form names the InvReport.ini section that storeRows writes, so it must be set
    // before storeRows runs.
    pbCurrent_Form = ListReports->currentText();
    // Stored also when no report comes of it in the end.
    storeRows();
    const ReportPrintJob job = printJob();
    mbLocationKey = job.locationKey;
    printReport(job);
}

// Unlike wizardRows, this keeps indexes rather than operator text (-1 for an empty operator box),
// and the group and sort choices each as one row number; were two rows ticked, the later one would
// be kept.
StoredWizardReport ReportListDin::currentRows() const
{
    StoredWizardReport state;
    for (std::size_t r = 0; r < std::size_t(RowCount); ++r) {
        StoredWizardRow row;
        row.field = Combo1[r]->currentIndex();
        row.op = Combo2[r]->currentIndex();
        row.shown = chkReport[r]->isChecked();
        row.sum = sbtTotal[r]->isChecked();
        row.first = Text1[r]->text();
        row.second = Text2[r]->text();
        state.rows << row;
        if (grpReport[r]->isChecked())
            state.groupRow = int(r);
        if (srtReport[r]->isChecked())
            state.sortRow = int(r);
    }
    // A location is stored only while the location box shows and has a choice, which is only for
    // location reports; otherwise it stays unset.
    if (!cmbLocation->isHidden() && cmbLocation->currentIndex() >= 0)
        state.location = cmbLocation->currentData().toInt();
    return state;
}

void ReportListDin::storeRows()
{
    ReportWizardSettings settings;
    // A failed write is only reported: cmdOK_Click goes on and prints.
    if (!settings.write(pbCurrent_Form, currentRows()))
        ui::msgBox(QStringLiteral("The report's rows cannot be stored: ") + settings.errorString());
}

void ReportListDin::printReport(const ReportPrintJob &job)
{
    // A replacement printer, when set, is the only one that runs; otherwise the job prints with
    // the top-level window as the parent.
    if (m_printer) {
        m_printer(job);
        return;
    }
    printWizardReport(m_connection, job, window());
}

void ReportListDin::reportFailure(const QString &description)
{
    // The wait cursor is lifted before the beep and the message, so the message box does not show
    // under it.
    QApplication::restoreOverrideCursor();
    QApplication::beep();
    ui::msgBox(description, ui::vbOKOnly, QStringLiteral("Error Message"));
}

// Header and comments ------------------------------------------------------

void ReportListDin::mnuRHeader_Click()
{
    const QString text = ui::inputBox(QStringLiteral("Your can Edit the Report Header"),
                                      QStringLiteral("EditBox Report header"), mbHeader);
    // An empty result leaves mbHeader as it was, so the header cannot be set to empty text here.
    if (!text.isEmpty())
        mbHeader = text;
}

void ReportListDin::mnuComments_Click()
{
    const QString text = ui::inputBox(QStringLiteral("Your can Edit the Report Comments"),
                                      QStringLiteral("EditBox Report comments"), mbComments);
    if (!text.isEmpty())
        mbComments = text;
}

// Fonts ---------------------------------------------------------------------

// Edits one report font in the font dialog. Sizes go in and come back as
// whole points; the character set only for the data font.
void ReportListDin::editFont(print::PrintFont &font, bool withCharset)
{
    // m_dialog must already exist when a Fonts command runs.
    CommonDlg &dialog = *m_dialog;
    dialog.CancelError = true;
    dialog.FontBold = font.bold;
    dialog.FontItalic = font.italic;
    dialog.FontName = font.name;
    // The dialog takes whole points: 10.5 goes in as 11, because lround rounds halves away from
    // zero.
    dialog.FontSize = int(std::lround(font.size));
    dialog.FontStrikethru = font.strikethrough;
    dialog.FontUnderline = font.underline;
    if (withCharset)
        dialog.FontCharSet = font.charset;
    // A cancelled dialog, or one that leaves FLAGS at 0, changes nothing in the font.
    if (!dialog.ShowFont() || dialog.FLAGS == 0)
        return;
    font.bold = dialog.FontBold;
    font.italic = dialog.FontItalic;
    font.name = dialog.FontName;
    font.size = dialog.FontSize;
    font.strikethrough = dialog.FontStrikethru;
    font.underline = dialog.FontUnderline;
    if (withCharset)
        font.charset = dialog.FontCharSet;
}

void ReportListDin::mnuRHFont_Click()
{
    editFont(mbFonts.header, false);
}

void ReportListDin::mnuRFfont_Click()
{
    editFont(mbFonts.filter, false);
}

void ReportListDin::mnuCHFont_Click()
{
    editFont(mbFonts.columnHeader, false);
    // The page number prints in the headings' face, never bold.
    mbFonts.page.italic = mbFonts.columnHeader.italic;
    mbFonts.page.name = mbFonts.columnHeader.name;
    mbFonts.page.size = mbFonts.columnHeader.size;
    mbFonts.page.strikethrough = mbFonts.columnHeader.strikethrough;
    mbFonts.page.underline = mbFonts.columnHeader.underline;
    mbFonts.page.bold = false;
}

void ReportListDin::mnuGFont_Click()
{
    editFont(mbFonts.group, false);
}

void ReportListDin::mnuDFont_Click()
{
    editFont(mbFonts.data, true);
}

void ReportListDin::mnuTOFont_Click()
{
    editFont(mbFonts.total, false);
}

// Save as CSV ---------------------------------------------------------------

void ReportListDin::mnuSaveAs_Click()
{
    CommonDlg &dialog = *m_dialog;
    dialog.DialogTitle = QStringLiteral("Save Report As .csv file");
    dialog.CancelError = false;
    dialog.Filter = QStringLiteral("Excel Files (*.csv)|*.csv");
    dialog.InitialDir = ApplicationFolder::path();
    dialog.DefaultExt.clear();
    dialog.setFileName(QStringLiteral("Report"));
    // FLAGS is cleared before the dialog, so a zero after ShowSave shows the dialog set nothing;
    // that, like an empty path, ends the command.
    dialog.FLAGS = 0;
    // The dialog does not ask about replacing an existing file; the question below does, and No is
    // its default button.
    dialog.ShowSave(ui::ReplaceQuestion::Caller);
    const QString path = dialog.FileName();
    if (path.isEmpty() || dialog.FLAGS == 0)
        return;
    if (QFileInfo::exists(path)
        && ui::msgBox(QStringLiteral("Are you sure you want to replace existing file?"),
                      ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Save"))
               != ui::vbYes)
        return;

    pbCurrent_Form = ListReports->currentText();
    // The query is built from the rows and location on screen now, not from the rows stored at the
    // last print.
    const CsvStatement statement =
        ReportQuery(m_connection.dialect(), m_entry, wizardRows()).csvStatement(chosenLocationKey());
    // With no field to select, the command ends without a message; with fields but no captions,
    // the user is told the report is empty.
    if (!statement.hasField)
        return;
    if (statement.captions.isEmpty()) {
        ui::msgBox(QStringLiteral("Report is empty"));
        return;
    }
    // The wait cursor covers only the write, and is restored before any failure is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReportCsvFile file(m_connection);
    const bool written = file.write(statement, path);
    QApplication::restoreOverrideCursor();
    if (!written)
        reportFailure(file.errorText());
}

}  // namespace tiz::reports
