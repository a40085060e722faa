/*
 * Runs the one shared filter dialog that the lists open, one mode at a time, with pbCurrent_Form
 * naming the mode. showModal() calls Form_Load(), which either sets up the Statement mode's date
 * range or reads the mode's stored FilterValues. In the second case it also applies the mode's
 * FilterLayout and refills the status combo from the database. On OK, cmdOK_Click() turns the
 * boxes into an SqlCondition through FilterCriteria and stores the values. It leaves the result in
 * pbCondition and pbFilter_String for the caller. Because one instance serves every mode, each
 * load resets captions, visibility, Label1's place and accessible names.
 */
#include "lists/filter/filter.h"

#include "controls/calendar.h"
#include "core/connection/database.h"
#include "core/fillers/combofillers.h"
#include "core/settings/modini.h"
#include "lists/filter/dateboxwidth.h"
#include "lists/filter/filtercriteria.h"
#include "lists/filter/filterlayout.h"
#include "platform/db/dialect.h"
#include "platform/text/centurywindow.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using tiz::lists::FilterCriteria;
using tiz::lists::FilterLayout;
using tiz::lists::FilterValues;

namespace {

// Light blue is the dialog's background and the base colour of boxes whose check box is off.
constexpr QRgb kLightBlue = 0xFFC0C0FF; // &H00FFC0C0 as red, green, blue

QString storedDate(const QString &boxText)
{
    // The box shows the user's form; the section keeps month/day/year.
    const QDate day = tiz::CenturyWindow::readDate(boxText.trimmed(), QLocale());
    // Text that reads as no date is kept as typed, so an empty or half-typed box is stored
    // unchanged.
    return day.isValid() ? day.toString(QStringLiteral("MM/dd/yy")) : boxText;
}

QString shownDate(const QString &stored)
{
    const QDate day = FilterCriteria::readStoredDate(stored);
    // An empty or unreadable stored text goes back into the box as it was.
    if (!day.isValid())
        return stored;
    return day.toString(tiz::CenturyWindow::shortDateFormat(day, QLocale()));
}

QDate boxDate(const QLineEdit *box)
{
    // An invalid QDate means the box is empty or unreadable; callers test isValid().
    return tiz::CenturyWindow::readDate(box->text().trimmed(), QLocale());
}

} // namespace

Filter::Filter(QWidget *parent)
    : QDialog(parent)
{
    build();
}

Filter &Filter::instance()
{
    // Created on first use; later calls get the same dialog, whose widgets keep their state from
    // one mode to the next.
    static Filter *shared = new Filter;
    return *shared;
}

void Filter::build()
{
    setObjectName(QStringLiteral("Filter"));
    setWindowTitle(QStringLiteral("Filter"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(kLightBlue));
    setPalette(palette);

    const auto check = [this](const char *name, const QString &caption) {
        auto *box = new QCheckBox(caption, this);
        box->setObjectName(QString::fromLatin1(name));
        // Every toggle re-runs followChecks(), which enables or greys each row according to its
        // own check box.
        connect(box, &QCheckBox::toggled, this, [this] { followChecks(); });
        return box;
    };
    const auto combo = [this](const char *name, const QStringList &entries, bool editable) {
        auto *box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(editable);
        box->addItems(entries);
        return box;
    };
    const auto line = [this](const char *name) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    const QStringList like = { QStringLiteral("Like"), QStringLiteral("=") };
    const QStringList compare
        = { QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("="), QStringLiteral("<>") };
    chkLocation = check("chkLocation", QStringLiteral("Location:"));
    chkDate = check("chkDate", QStringLiteral("Date  from:"));
    chkNumber = check("chkNumber", QStringLiteral("Number: from"));
    chkName = check("chkName", QStringLiteral("Company Name:"));
    chkTotal = check("chkTotal", QStringLiteral("Total:"));
    chkBalance = check("chkBalance", QStringLiteral("Balance Due"));
    chkGroup = check("chkGroup", QStringLiteral("Group:"));
    chkStatus = check("chkStatus", QStringLiteral("Status:"));
    cmbLocation = combo("cmbLocation", like, true);
    cmbName = combo("cmbName", like, true);
    cmbTotal = combo("cmbTotal", compare, true);
    cmbBalance = combo("cmbBalance", compare, true);
    cmbGroup = combo("cmbGroup", like, true);
    // Status is a fixed pick list that Form_Load() fills from the database on each load.
    cmbStatus = combo("cmbStatus", {}, false);
    txtLocation = line("txtLocation");
    txtDateFrom = line("txtDateFrom");
    txtDateTo = line("txtDateTo");
    txtNumberFrom = line("txtNumberFrom");
    txtNumber = line("txtNumber");
    txtName = line("txtName");
    txtTotal = line("txtTotal");
    txtBalance = line("txtBalance");
    txtGroup = line("txtGroup");
    cmdCalendarFrom = new QPushButton(QStringLiteral("..."), this);
    cmdCalendarFrom->setObjectName(QStringLiteral("cmdCalendarFrom"));
    cmdCalendarFrom->setAccessibleName(QStringLiteral("Choose the first date"));
    cmdCalendarTo = new QPushButton(QStringLiteral("..."), this);
    cmdCalendarTo->setObjectName(QStringLiteral("cmdCalendarTo"));
    cmdCalendarTo->setAccessibleName(QStringLiteral("Choose the last date"));
    lblTo = new QLabel(QStringLiteral("to:"), this);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    Label1 = new QLabel(QStringLiteral("to:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Company Name"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    // The layout and the connections come after the widgets because both use the member pointers
    // set above.
    buildLayout();
    connectControls();
}

void Filter::buildLayout()
{
    auto *grid = new QGridLayout(this);
    m_grid = grid;
    int row = 0;
    grid->addWidget(chkLocation, row, 0);
    grid->addWidget(cmbLocation, row, 1);
    grid->addWidget(txtLocation, row++, 2, 1, 3);
    // The date and number rows are remembered so that placeLabel1() can move Label1 between them.
    m_dateRow = row;
    grid->addWidget(chkDate, row, 0);
    grid->addWidget(txtDateFrom, row, 1);
    grid->addWidget(cmdCalendarFrom, row, 2);
    grid->addWidget(lblTo, row, 3);
    // The last date box and its calendar button share column 4.
    auto *to = new QHBoxLayout;
    to->addWidget(txtDateTo);
    to->addWidget(cmdCalendarTo);
    grid->addLayout(to, row++, 4);
    m_numberRow = row;
    grid->addWidget(chkNumber, row, 0);
    grid->addWidget(txtNumberFrom, row, 1, 1, 2);
    grid->addWidget(Label1, row, 3);
    grid->addWidget(txtNumber, row++, 4);
    grid->addWidget(chkName, row, 0);
    grid->addWidget(cmbName, row, 1);
    grid->addWidget(txtName, row++, 2, 1, 3);
    grid->addWidget(chkTotal, row, 0);
    grid->addWidget(cmbTotal, row, 1);
    grid->addWidget(txtTotal, row++, 2, 1, 3);
    grid->addWidget(chkBalance, row, 0);
    grid->addWidget(cmbBalance, row, 1);
    grid->addWidget(txtBalance, row++, 2, 1, 3);
    grid->addWidget(chkGroup, row, 0);
    grid->addWidget(cmbGroup, row, 1);
    grid->addWidget(txtGroup, row++, 2, 1, 3);
    grid->addWidget(chkStatus, row, 0);
    grid->addWidget(cmbStatus, row++, 1, 1, 4);
    grid->addWidget(Label2, row, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, row, 1, 1, 4);
}

void Filter::connectControls()
{
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdCalendarFrom, &QPushButton::clicked, this, [this] { pickDate(txtDateFrom); });
    connect(cmdCalendarTo, &QPushButton::clicked, this, [this] { pickDate(txtDateTo); });
    // Leaving Total or Balance with text that reads as no amount empties the box.
    connect(txtTotal, &QLineEdit::editingFinished, this, [this] { clearIfNotNumeric(txtTotal); });
    connect(
        txtBalance, &QLineEdit::editingFinished, this, [this] { clearIfNotNumeric(txtBalance); });
}

QString Filter::settingsPath() const
{
    // An empty m_settingsPath means the main settings file. The same path is read in Form_Load()
    // and written in cmdOK_Click().
    return m_settingsPath.isEmpty() ? modINI::MainSettingsPath() : m_settingsPath;
}

tiz::db::Connection *Filter::connection() const
{
    // Without its own connection the dialog uses the global one, which may also be null; every
    // caller here checks for that.
    return m_connection ? m_connection : Module1::gConnection.get();
}

void Filter::followChecks()
{
    const auto follow = [this](QCheckBox *check, std::initializer_list<QWidget *> controls) {
        for (QWidget *control : controls) {
            // A checked row is enabled on white; an unchecked one is disabled on the light blue,
            // so it blends into the background.
            control->setEnabled(check->isChecked());
            QPalette palette = control->palette();
            palette.setColor(QPalette::Base,
                check->isChecked() ? QColor(Qt::white) : QColor::fromRgba(kLightBlue));
            control->setPalette(palette);
        }
    };
    follow(chkLocation, { cmbLocation, txtLocation });
    follow(chkDate, { txtDateFrom, txtDateTo, cmdCalendarFrom, cmdCalendarTo });
    follow(chkNumber, { txtNumberFrom, txtNumber });
    follow(chkName, { cmbName, txtName });
    follow(chkTotal, { cmbTotal, txtTotal });
    follow(chkBalance, { cmbBalance, txtBalance });
    follow(chkGroup, { cmbGroup, txtGroup });
    follow(chkStatus, { cmbStatus });
}

void Filter::clearIfNotNumeric(QLineEdit *box)
{
    if (!FilterCriteria::readAmount(box->text()))
        box->clear();
}

void Filter::pickDate(QLineEdit *box)
{
    Calendar calendar(this);
    const QDate current = boxDate(box);
    // The calendar opens on the box's date, or on no date when the box is empty or unreadable.
    calendar.setTekDate(current.isValid() ? tiz::Value(current) : tiz::Value::null());
    if (calendar.showModal())
        box->setText(calendar.TekDate().toString(
            tiz::CenturyWindow::shortDateFormat(calendar.TekDate(), QLocale())));
}

FilterValues Filter::values() const
{
    FilterValues v;
    v.chkLocation = chkLocation->isChecked() ? 1 : 0;
    v.chkDate = chkDate->isChecked() ? 1 : 0;
    v.chkNumber = chkNumber->isChecked() ? 1 : 0;
    v.chkName = chkName->isChecked() ? 1 : 0;
    v.chkTotal = chkTotal->isChecked() ? 1 : 0;
    v.chkBalance = chkBalance->isChecked() ? 1 : 0;
    v.chkGroup = chkGroup->isChecked() ? 1 : 0;
    v.chkStatus = chkStatus->isChecked() ? 1 : 0;
    // Dates go to the settings as month/day/year, whatever form the locale shows.
    v.txtDateFrom = storedDate(txtDateFrom->text());
    v.txtDateTo = storedDate(txtDateTo->text());
    v.txtNumberFrom = txtNumberFrom->text();
    v.txtNumber = txtNumber->text();
    v.txtName = txtName->text();
    v.txtLocation = txtLocation->text();
    v.txtTotal = txtTotal->text();
    v.txtBalance = txtBalance->text();
    v.txtGroup = txtGroup->text();
    v.cmbName = cmbName->currentText();
    v.cmbLocation = cmbLocation->currentText();
    v.cmbTotal = cmbTotal->currentText();
    v.cmbBalance = cmbBalance->currentText();
    v.cmbGroup = cmbGroup->currentText();
    // The status is kept as its index (-1 when nothing is chosen) and as its text, which is then
    // empty.
    v.cmbStatus = cmbStatus->currentIndex();
    v.statusName = cmbStatus->currentIndex() >= 0 ? cmbStatus->currentText() : QString();
    return v;
}

void Filter::setValues(const FilterValues &v)
{
    // cmbStatus is left alone here because its entries are filled after this call, and Form_Load()
    // restores its index then.
    chkLocation->setChecked(v.chkLocation != 0);
    cmbLocation->setCurrentText(v.cmbLocation);
    txtLocation->setText(v.txtLocation);
    chkDate->setChecked(v.chkDate != 0);
    txtDateFrom->setText(shownDate(v.txtDateFrom));
    txtDateTo->setText(shownDate(v.txtDateTo));
    chkNumber->setChecked(v.chkNumber != 0);
    txtNumberFrom->setText(v.txtNumberFrom);
    txtNumber->setText(v.txtNumber);
    chkName->setChecked(v.chkName != 0);
    cmbName->setCurrentText(v.cmbName);
    txtName->setText(v.txtName);
    chkTotal->setChecked(v.chkTotal != 0);
    cmbTotal->setCurrentText(v.cmbTotal);
    txtTotal->setText(v.txtTotal);
    chkBalance->setChecked(v.chkBalance != 0);
    cmbBalance->setCurrentText(v.cmbBalance);
    txtBalance->setText(v.txtBalance);
    chkGroup->setChecked(v.chkGroup != 0);
    txtGroup->setText(v.txtGroup);
    cmbGroup->setCurrentText(v.cmbGroup);
    chkStatus->setChecked(v.chkStatus != 0);
}

void Filter::applyLayout()
{
    // Visibility, captions and widths come from the mode's FilterLayout; chkStatus keeps the same
    // caption in every mode.
    const FilterLayout l = FilterLayout::forList(pbCurrent_Form);
    const auto show = [](bool shown, std::initializer_list<QWidget *> controls) {
        for (QWidget *control : controls)
            control->setVisible(shown);
    };
    show(l.locationRow, { chkLocation, cmbLocation, txtLocation });
    // The date boxes can be shown without their check box, so each has its own flag.
    show(l.dateCheck, { chkDate });
    show(l.dateRow, { txtDateFrom, txtDateTo, cmdCalendarFrom, cmdCalendarTo, lblTo });
    show(l.numberRow, { chkNumber, txtNumberFrom, Label1, txtNumber });
    show(l.nameRow, { chkName, cmbName, txtName });
    show(l.totalRow, { chkTotal, cmbTotal, txtTotal });
    show(l.balanceRow, { chkBalance, cmbBalance, txtBalance });
    show(l.groupRow, { chkGroup, cmbGroup, txtGroup });
    show(l.statusRow, { chkStatus, cmbStatus });
    // A minimum of 0 drops the wide minimum that an earlier mode may have set.
    txtLocation->setMinimumWidth(l.wideLocation ? 180 : 0);
    chkLocation->setText(l.chkLocation);
    chkDate->setText(l.chkDate);
    chkNumber->setText(l.chkNumber);
    chkName->setText(l.chkName);
    chkTotal->setText(l.chkTotal);
    chkBalance->setText(l.chkBalance);
    chkGroup->setText(l.chkGroup);
    // Moves Label1 back to the number row, undoing the place Statement mode gave it.
    placeLabel1(m_numberRow, 3, QStringLiteral("to:"));
    // The names are set last because they are built from the captions just set.
    nameValueBoxes();
}

// Label1 captions the number row's last box, and in "Statement" mode the
// first day in the date row, where the hidden Date check box would stand.
void Filter::placeLabel1(int row, int column, const QString &caption)
{
    // removeWidget() before addWidget() keeps Label1 in a single grid cell.
    m_grid->removeWidget(Label1);
    m_grid->addWidget(Label1, row, column);
    Label1->setText(caption);
}

// The boxes beside an operator combo or a caption that changes with the list
// are named after their row, so that a screen reader announces what each
// holds in every mode of the one shared dialog.
void Filter::nameValueBoxes()
{
    const auto caption = [](const QAbstractButton *check) {
        // Mnemonic '&' and ':' are removed and runs of spaces shrink to one, so "Number: from"
        // gives "Number from".
        return check->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')).simplified();
    };
    // In Statement mode chkDate is hidden, so the date boxes are named from a fixed "Date".
    const QString date = pbCurrent_Form == QLatin1String("Statement") ? QStringLiteral("Date") : caption(chkDate);
    // The "to" boxes take the caption's first word, or all but its last word: "Number from" gives
    // "Number to", and "Date from" gives "Date to".
    const std::pair<QWidget *, QString> names[] = {
        { cmbLocation, caption(chkLocation) + QStringLiteral(" comparison") },
        { txtLocation, caption(chkLocation) + QStringLiteral(" value") },
        { txtDateFrom, date.endsWith(QLatin1String("from")) ? date : date + QStringLiteral(" from") },
        { txtDateTo, date.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" to") },
        { txtNumberFrom, caption(chkNumber) },
        { txtNumber, caption(chkNumber).section(QLatin1Char(' '), 0, -2) + QStringLiteral(" to") },
        { cmbName, caption(chkName) + QStringLiteral(" comparison") },
        { txtName, caption(chkName) + QStringLiteral(" value") },
        { cmbTotal, caption(chkTotal) + QStringLiteral(" comparison") },
        { txtTotal, caption(chkTotal) + QStringLiteral(" value") },
        { cmbBalance, caption(chkBalance) + QStringLiteral(" comparison") },
        { txtBalance, caption(chkBalance) + QStringLiteral(" value") },
        { cmbGroup, caption(chkGroup) + QStringLiteral(" comparison") },
        { txtGroup, caption(chkGroup) + QStringLiteral(" value") },
        { cmbStatus, caption(chkStatus) },
    };
    for (const auto &[control, name] : names)
        control->setAccessibleName(name);
}

bool Filter::loadStatement()
{
    setWindowTitle(QStringLiteral("Statement"));
    const QDate today = tiz::ui::clock().now().date();
    const QString format = tiz::CenturyWindow::shortDateFormat(today, QLocale());
    txtDateTo->setText(today.toString(format));
    // addDays(1 - day) steps back to the first of the month; on the 15th it is addDays(-14).
    txtDateFrom->setText(today.addDays(1 - today.day()).toString(format));
    for (QWidget *control : std::initializer_list<QWidget *> { chkDate, chkNumber, txtNumberFrom,
             txtNumber, chkBalance, cmbBalance, txtBalance, chkTotal, cmbTotal, txtTotal, chkGroup,
             cmbGroup, txtGroup, chkName, cmbName, txtName, chkLocation, cmbLocation, txtLocation,
             chkStatus, cmbStatus })
        control->hide();
    // Label1 takes the hidden Date check box's cell and captions the range.
    placeLabel1(m_dateRow, 0, QStringLiteral("Date from:"));
    Label1->show();
    nameValueBoxes();
    // An unchecked Date check box in an earlier mode may have disabled these controls, so they are
    // enabled here as well as shown.
    for (QWidget *control : std::initializer_list<QWidget *> {
             txtDateFrom, txtDateTo, cmdCalendarFrom, cmdCalendarTo, lblTo }) {
        control->show();
        control->setEnabled(true);
    }
    return true;
}

bool Filter::Form_Load()
{
    // Fitted on every load; fit() only ever raises the minimum width.
    for (QLineEdit *box : { txtDateFrom, txtDateTo })
        tiz::lists::DateBoxWidth::fit(*box, QLocale());
    if (pbCurrent_Form == QLatin1String("Statement"))
        return loadStatement();
    setWindowTitle(QStringLiteral("Filter"));
    const FilterValues stored = FilterValues::read(settingsPath(), pbCurrent_Form);
    setValues(stored);
    // setValues() emits toggled only for checks whose state changed, so followChecks() runs once
    // more to cover the rest.
    followChecks();
    applyLayout();
    cmbStatus->clear();
    if (tiz::db::Connection *db = connection()) {
        // A failed fill shows the connection's errors and returns false, so showModal() never
        // opens the dialog. Without a connection the combo stays empty.
        if (!Module1::FillStatusCombo(*db, tiz::core::EntryBox(cmbStatus))) {
            Module1::ShowConnectionErrors(*db);
            return false;
        }
    }
    // A stored index beyond the refilled list selects nothing: index 4 with 3 entries gives -1.
    cmbStatus->setCurrentIndex(stored.cmbStatus < cmbStatus->count() ? stored.cmbStatus : -1);
    return true;
}

void Filter::okStatement()
{
    pbCondition = {};
    const QDate from = boxDate(txtDateFrom);
    const QDate to = boxDate(txtDateTo);
    // pbDateFrom and pbDateFromDay change only for a readable date, and an unreadable box leaves
    // the earlier values. The condition, however, is rebuilt from both dates every time.
    if (from.isValid()) {
        pbDateFrom = from.toString(QStringLiteral("MM/dd/yy"));
        pbDateFromDay = from;
    }
    if (to.isValid()) {
        pbDateTo = to.toString(QStringLiteral("MM/dd/yy"));
        pbDateToDay = to;
    }
    pbCondition = FilterCriteria::dateRange(from, to);
    pbFilter_String = pbCondition.text;
}

bool Filter::cmdOK_Click()
{
    // Statement mode stores nothing in the settings; it only sets the date range.
    if (pbCurrent_Form == QLatin1String("Statement")) {
        okStatement();
        accept();
        return true;
    }
    const FilterValues v = values();
    const tiz::db::Dialect &dialect
        = connection() ? connection()->dialect() : tiz::db::Dialect::forDbType(0);
    tiz::lists::SqlCondition condition = FilterCriteria::build(pbCurrent_Form, v, dialect);
    QString error;
    // The condition is built first but published only after the values are stored. A failed write
    // keeps the dialog open and leaves pbCondition as it was.
    if (!v.write(settingsPath(), pbCurrent_Form, &error)) {
        tiz::ui::msgBox(error);
        return false;
    }
    pbCondition = condition;
    pbFilter_String = condition.text;
    accept();
    // pbFilterIni is set only here, after a filter has been stored and accepted.
    pbFilterIni = true;
    return true;
}

void Filter::cmdCancel_Click()
{
    // Cancel clears the condition only in Statement mode, so the caller finds no range; a filter
    // mode keeps its previous condition.
    if (pbCurrent_Form == QLatin1String("Statement")) {
        pbCondition = {};
        pbFilter_String.clear();
    }
    reject();
}

bool Filter::showModal()
{
    // A failed load returns false without showing the dialog; otherwise the result is true only
    // when OK accepted it.
    if (!Form_Load())
        return false;
    return tiz::ui::execModal(*this) == QDialog::Accepted;
}
