// Choosing a report, restoring its rows and what the rows' controls do.
#include "reports/wizard/reportlistdin.h"

#include "controls/calendar.h"
#include "core/fillers/combofillers.h"
#include "core/fillers/comboselection.h"
#include "core/settings/globals.h"
#include "platform/db/connection.h"
#include "platform/db/providererror.h"
#include "platform/text/centurywindow.h"
#include "platform/ui/dialogs.h"
#include "reports/wizard/reportwizardsettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tiz::reports {

namespace reportlistdinrows_detail {

// Operators for text fields. Their order matters: restoreRows chooses an operator by its stored
// position, and position 0, "All", is what a freshly filled row starts with.
const QStringList &textOperators()
{
    static const QStringList operators = {QStringLiteral("All"), QStringLiteral("Like"), QStringLiteral("="),
                                          QStringLiteral("From")};
    return operators;
}

const QStringList &valueOperators()
{
    // The operators for every field that is not text, such as dates and numbers.
    static const QStringList operators = {QStringLiteral("All"), QStringLiteral(">"),  QStringLiteral("="),
                                          QStringLiteral("<"),   QStringLiteral("<>"), QStringLiteral("From")};
    return operators;
}

// Keys that move the focus or close the window, not typing.
bool isNavigationKey(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        // Besides the listed keys, any key that yields no text (arrows, Shift alone, function
        // keys) counts as navigation; a letter or digit does not.
        return event.text().isEmpty();
    }
}

}  // namespace reportlistdinrows_detail

bool ReportListDin::load()
{
    // m_filling is raised while the list fills; ListReports_Click is then called once, directly,
    // for the first report.
    m_filling = true;
    ListReports->clear();
    const QStringList names = ReportCatalogue::names();
    const QList<int> listData = ReportCatalogue::listData();
    for (int i = 0; i < names.size(); ++i)
        ListReports->addItem(names[i], listData.value(i));
    ListReports->setCurrentIndex(0);
    m_filling = false;
    ListReports_Click();
    // The report chosen when the wizard last closed. A stored position that
    // is no list position leaves the first report.
    const std::optional<int> remembered = ReportWizardSettings().currentReport();
    // Position 0 is passed over because the first report is already chosen. With five reports, a
    // stored 3 chooses the fourth, and a stored 7 leaves the first.
    if (remembered && *remembered > 0 && *remembered < ListReports->count())
        ListReports->setCurrentIndex(*remembered);
    return true;
}

void ReportListDin::saveState()
{
    // A list with no chosen report has nothing worth remembering.
    if (ListReports->currentIndex() < 0)
        return;  // never loaded
    ReportWizardSettings settings;
    if (!settings.setCurrentReport(ListReports->currentIndex()))
        ui::msgBox(QStringLiteral("The chosen report cannot be remembered: ") + settings.errorString());
}

void ReportListDin::cmdClose_Click()
{
    saveState();
    hide();
}

ReportFieldType ReportListDin::rowType(int row) const
{
    const int field = Combo1[std::size_t(row)]->currentIndex();
    // A field index outside the report's fields, such as -1 from an empty field box, makes the row
    // type None.
    if (field < 0 || field >= m_entry.fields.size())
        return ReportFieldType::None;
    return m_entry.fields[field].type;
}

void ReportListDin::ListReports_Click()
{
    const QString name = ListReports->currentText();
    const std::optional<ReportEntry> entry = ReportCatalogue::entry(name);
    // A name the catalogue does not know leaves the wizard as it was.
    if (!entry)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Picture2->show();
    Label2[0]->show();
    lblLocation->hide();
    cmbLocation->hide();

    // The header goes back to the report's title on each choice; the comments are kept from the
    // report chosen before.
    m_entry = *entry;
    mbGroupRow = -1;
    mbHeader = m_entry.title;
    if (m_entry.isLocationReport()) {
        // This report is never grouped.
        Picture2->hide();
        Label2[0]->hide();
        fillLocations();
        cmbLocation->show();
        lblLocation->show();
    }

    QStringList captions;
    for (const ReportField &field : m_entry.fields)
        captions << field.caption;
    for (int i = 0; i < RowCount; ++i) {
        QComboBox *fields = Combo1[std::size_t(i)];
        m_filling = true;
        fields->clear();
        fields->addItems(captions);
        // Row i starts on field i; with fewer fields than rows, the rest start on field 0. With
        // five fields, rows 5 to 11 show the first field.
        fields->setCurrentIndex(i < fields->count() ? i : 0);
        m_filling = false;
        Combo1_Click(i);
    }
    clearOptions(grpReport);
    clearOptions(srtReport);
    mbGroupRow = -1;

    // Fonts go back to their design on every report choice, so font edits do not carry over to
    // another report.
    mbFonts = ReportFonts::design(Module1::gFontCharset);
    pbCurrent_Form = name;
    // The stored rows are laid over the defaults just set, so a row with nothing stored keeps its
    // default.
    restoreRows(ReportWizardSettings().read(name));
    QApplication::restoreOverrideCursor();
}

void ReportListDin::fillLocations()
{
    m_filling = true;
    const bool filled = Module1::FillLocationCombo(m_connection, cmbLocation, 0, true);
    m_filling = false;
    // On failure the provider's errors are shown; the location box is still shown after.
    if (!filled)
        reportFailure(errorDescriptions(m_connection.errors()));
}

void ReportListDin::clearOptions(std::array<QRadioButton *, RowCount> &options)
{
    // Exclusive options cannot all be turned off while they are exclusive.
    for (QRadioButton *option : options) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
}

void ReportListDin::restoreRows(const StoredWizardReport &stored)
{
    // A stored value a row cannot take is passed over: the row keeps what
    // choosing the report gave it.
    for (int i = 0; i < RowCount && i < stored.rows.size(); ++i) {
        const std::size_t r = std::size_t(i);
        const StoredWizardRow &row = stored.rows[i];
        // A row stored without a field takes its own row number: row 3 gets field 3.
        const int field = row.field.value_or(i);
        if (field >= 0 && field < Combo1[r]->count()) {
            m_filling = true;
            Combo1[r]->setCurrentIndex(field);
            m_filling = false;
            // Choosing the field first refills the operator box, so the stored operator index is
            // checked against the operators of the new field.
            Combo1_Click(i);
        }
        if (Combo2[r]->count() > 0) {
            // A missing operator means 0, "All".
            const int op = row.op.value_or(0);
            if (op >= 0 && op < Combo2[r]->count()) {
                m_filling = true;
                Combo2[r]->setCurrentIndex(op);
                m_filling = false;
                Combo2_Click(i);
            }
        }
        chkReport[r]->setChecked(row.shown.value_or(false));
        sbtTotal[r]->setChecked(row.sum.value_or(false));
        Text1[r]->setText(row.first);
        Text2[r]->setText(row.second);
    }
    if (stored.groupRow)
        grpReport[std::size_t(*stored.groupRow)]->setChecked(true);
    if (stored.sortRow)
        srtReport[std::size_t(*stored.sortRow)]->setChecked(true);
    if (m_entry.isLocationReport()) {
        m_filling = true;
        // A location report with no stored location chooses the location whose key is 1.
        Module1::SelectComboItem(cmbLocation, std::int32_t(stored.location.value_or(1)));
        m_filling = false;
    }
}

WizardChoices ReportListDin::choices() const
{
    WizardChoices choices;
    choices.report = ListReports->currentText();
    // The rows are taken as currentRows keeps them, as indexes, so restoreChoices can hand them
    // straight to restoreRows.
    choices.rows = currentRows();
    choices.printFilter = chkFilter->isChecked();
    choices.header = mbHeader;
    choices.comments = mbComments;
    choices.fonts = mbFonts;
    return choices;
}

void ReportListDin::restoreChoices(const WizardChoices &choices)
{
    const int report = ListReports->findText(choices.report);
    if (report < 0)
        return;  // the rows belong to a report this list does not offer
    if (report != ListReports->currentIndex())
        ListReports->setCurrentIndex(report);
    // The rows the user left, not those stored at the last print: a group
    // or sort row only InvReport.ini had goes.
    clearOptions(grpReport);
    clearOptions(srtReport);
    mbGroupRow = -1;
    restoreRows(choices.rows);
    chkFilter->setChecked(choices.printFilter);
    mbHeader = choices.header;
    mbComments = choices.comments;
    // The fonts the user set replace the design fonts that choosing the report put in place.
    mbFonts = choices.fonts;
}

void ReportListDin::Combo1_Click(int row)
{
    // Refilling the operators resets the row's operator to "All" and lays out its value boxes.
    fillRowOperators(row);
    // A date row takes its values only from the date picker.
    const bool date = rowType(row) == ReportFieldType::Date;
    for (QLineEdit *box : {Text1[std::size_t(row)], Text2[std::size_t(row)]}) {
        box->setReadOnly(date);
        box->setContextMenuPolicy(date ? Qt::NoContextMenu : Qt::DefaultContextMenu);
    }
}

void ReportListDin::fillRowOperators(int row)
{
    using namespace reportlistdinrows_detail;
    QComboBox *operators = Combo2[std::size_t(row)];
    m_filling = true;
    operators->clear();
    const ReportFieldType type = rowType(row);
    // A row whose field has no type gets an empty, hidden operator box.
    if (type == ReportFieldType::None) {
        // The value boxes stay as they are: the row takes no part.
        m_filling = false;
        operators->hide();
        return;
    }
    // Only Text and CentredText fields get the text operators; any other type gets the value
    // operators.
    const bool text = type == ReportFieldType::Text || type == ReportFieldType::CentredText;
    operators->addItems(text ? textOperators() : valueOperators());
    operators->setCurrentIndex(0);
    m_filling = false;
    // Called directly so the value boxes follow "All" at once.
    Combo2_Click(row);
    operators->show();
}

void ReportListDin::Combo2_Click(int row)
{
    const std::size_t r = std::size_t(row);
    const QString op = Combo2[r]->currentText();
    // Both boxes first go back to the narrow width, so a box widened for an earlier text field
    // does not stay wide.
    const int narrow = twipsToPixels(kValueBoxTwips);
    Text1[r]->resize(narrow, Text1[r]->height());
    Text2[r]->resize(narrow, Text2[r]->height());
    if (op == QLatin1String(">") || op == QLatin1String("=") || op == QLatin1String("<")
        || op == QLatin1String("<>") || op == QLatin1String("Like")) {
        Text1[r]->show();
        Text2[r]->hide();
        Label1[r]->hide();
        // A single text value gets the room of both boxes.
        if (rowType(row) == ReportFieldType::Text)
            Text1[r]->resize(twipsToPixels(kWideValueBoxTwips), Text1[r]->height());
    } else if (op == QLatin1String("From")) {
        Text1[r]->show();
        Label1[r]->show();
        Text2[r]->show();
    } else {
        // "All", or an empty operator box, hides both value boxes and the label between them.
        Text1[r]->hide();
        Label1[r]->hide();
        Text2[r]->hide();
    }
}

void ReportListDin::grpReport_Click(int row)
{
    // mbGroupRow follows only a click on a group option.
    mbGroupRow = row;
}

bool ReportListDin::isDateBox(QObject *box, int *row) const
{
    for (int i = 0; i < RowCount; ++i) {
        // row is set whenever the object is a value box of a row, even when that row is not a date
        // row.
        if (box == Text1[std::size_t(i)] || box == Text2[std::size_t(i)]) {
            *row = i;
            return rowType(i) == ReportFieldType::Date;
        }
    }
    return false;
}

bool ReportListDin::eventFilter(QObject *watched, QEvent *event)
{
    using namespace reportlistdinrows_detail;
    int row = -1;
    const bool click = event->type() == QEvent::MouseButtonPress;
    // A mouse press or a typing key on a date box opens the picker and is swallowed; navigation
    // keys still pass, so Tab moves the focus on.
    const bool typed = event->type() == QEvent::KeyPress && !isNavigationKey(*static_cast<QKeyEvent *>(event));
    if ((click || typed) && isDateBox(watched, &row)) {
        // A date box is filled by the picker; what was typed is dropped.
        pickDate(static_cast<QLineEdit *>(watched));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ReportListDin::pickDate(QLineEdit *box)
{
    Calendar calendar(this);
    // An empty box, or one without a date, starts at today.
    const QDate shown = CenturyWindow::readDate(box->text().trimmed(), QLocale());
    // Text that does not read as a date gives the picker an empty value.
    calendar.setTekDate(shown.isValid() ? Value(shown) : Value());
    // Below the box and a little to its left.
    const QPoint corner = box->mapToGlobal(QPoint(0, 0));
    // The picker's corner goes a third of its own width left of the box, and three box heights
    // below the box's top.
    calendar.move(corner.x() - calendar.width() / 3, corner.y() + 3 * box->height());
    calendar.showModal();
    // Whether or not a day was accepted, the box shows the picker's date.
    const QDate day = calendar.TekDate();
    // The day is written in the short date form CenturyWindow picks for that day in the current
    // locale.
    box->setText(QLocale().toString(day, CenturyWindow::shortDateFormat(day, QLocale())));
}

}  // namespace tiz::reports
