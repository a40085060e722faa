// The report wizard's window offscreen: choosing a report, the rows'
// operator lists and value boxes, date boxes, InvReport.ini (what a print
// stores and a choice restores, values a row cannot take), the report
// fonts, the header and comments, and saving the rows as a CSV file (the
// company's location named as the company is).
#include "controls/calendar.h"
#include "core/settings/globals.h"
#include "core/settings/modini.h"
#include "db/databasebuilder.h"
#include "platform/db/connection.h"
#include "platform/text/centurywindow.h"
#include "reports/wizard/reportcatalogue.h"
#include "reports/wizard/reportlistdin.h"
#include "support/qstringprinter.h"
#include "support/balancewatch.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "support/testdatabase.h"
#include "support/viewfixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

using namespace tiz;
using namespace tiz::reports;

namespace {

QStringList itemsOf(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

QStringList captionsOf(const QString &report)
{
    QStringList captions;
    const std::optional<ReportEntry> entry = ReportCatalogue::entry(report);
    for (const ReportField &field : entry->fields)
        captions << field.caption;
    return captions;
}

const QStringList kTextOperators = {"All", "Like", "=", "From"};
const QStringList kValueOperators = {"All", ">", "=", "<", "<>", "From"};

class ReportWizard : public ::testing::Test
{
protected:
    // One company for the suite: the wizard reads it and never writes.
    static void SetUpTestSuite()
    {
        database = new test::TestDatabase;
        ASSERT_TRUE(database->isReady());
        schema::DatabaseBuilder builder(database->connection());
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        ASSERT_TRUE(database->connection().execute(
            "INSERT INTO Warehouse (PKey, WarehouseName, FullName, Inactive) VALUES (7, 'North', 'North', 0)"))
            << test::errorsOf(database->connection()).toStdString();
    }
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }
    void SetUp() override { ASSERT_NE(database, nullptr); }

    std::unique_ptr<ReportListDin> openWizard()
    {
        auto wizard = std::make_unique<ReportListDin>(database->connection());
        wizard->setReportPrinter([this](const ReportPrintJob &job) { printed << job; });
        EXPECT_TRUE(wizard->load());
        return wizard;
    }
    static void choose(ReportListDin &wizard, const QString &report)
    {
        const int position = wizard.ListReports->findText(report);
        ASSERT_GE(position, 0) << report.toStdString();
        wizard.ListReports->setCurrentIndex(position);
    }
    // Sets the field first because a field change refills the operator list. The operator is
    // picked by text only when one is given, so an empty op leaves the operator the new field
    // left. Both value boxes are always written, so leaving first or second out clears what an
    // earlier call put there.
    static void setRow(ReportListDin &wizard, int row, int field, const QString &op = {}, const QString &first = {},
                       const QString &second = {})
    {
        const std::size_t r = std::size_t(row);
        wizard.Combo1[r]->setCurrentIndex(field);
        if (!op.isEmpty())
            wizard.Combo2[r]->setCurrentIndex(wizard.Combo2[r]->findText(op));
        wizard.Text1[r]->setText(first);
        wizard.Text2[r]->setText(second);
    }
    // The folder is a member, so each test starts with its own empty folder and no InvReport.ini
    // until the wizard or store() writes one.
    QString iniPath() const { return folder.filePath("InvReport.ini"); }
    // Returns "<missing>" for an absent key, so a test can tell a key that was never written from
    // one stored as an empty string.
    QString stored(const QString &section, const QString &key) const
    {
        return modINI::GetProfileValue(iniPath(), section, key, "<missing>");
    }
    void store(const QString &section, const QString &key, const QString &value)
    {
        // Writes straight into the wizard's settings file before a wizard is opened, to set up
        // what a later load() will read.
        ASSERT_TRUE(modINI::PutProfileValue(iniPath(), section, key, value));
    }

    test::TemporaryAppFolder folder;
    // Answers the wizard's message boxes, input boxes, file, font and calendar dialogs in the
    // order they are queued, and records what each dialog was asked.
    test::ScriptedResponder answers;
    // Every job the wizard sends to its report printer lands here instead of on paper, in print
    // order.
    QList<ReportPrintJob> printed;
    static test::TestDatabase *database;
};

// Null outside the suite, so SetUp stops any test that runs without the shared database.
test::TestDatabase *ReportWizard::database = nullptr;

// With no InvReport.ini, row i shows field i of the chosen report with operator "All" and every
// value box and tick cleared.
TEST_F(ReportWizard, WithoutASettingsFileEachRowShowsItsOwnFieldAndNothingElse)
{
    auto wizard = openWizard();
    EXPECT_EQ(wizard->ListReports->currentText(), "Inventory Report");
    EXPECT_EQ(wizard->cmdOK->text(), "&Print  Report");
    choose(*wizard, "Receiving Report");
    EXPECT_EQ(wizard->pbCurrent_Form, "Receiving Report");
    EXPECT_EQ(wizard->mbHeader, "Receiving Report");
    const QStringList captions = captionsOf("Receiving Report");
    // Row 0 shows field 0, the "Nothing" entry, so it alone has no operator list; every other row
    // shows a real field with "All" selected.
    for (int i = 0; i < ReportListDin::RowCount; ++i) {
        SCOPED_TRACE(i);
        const std::size_t r = std::size_t(i);
        EXPECT_EQ(itemsOf(wizard->Combo1[r]), captions);
        EXPECT_EQ(wizard->Combo1[r]->currentIndex(), i);
        if (i == 0) {
            EXPECT_TRUE(wizard->Combo2[r]->isHidden());
        } else {
            EXPECT_FALSE(wizard->Combo2[r]->isHidden());
            EXPECT_EQ(wizard->Combo2[r]->currentText(), "All");
        }
        EXPECT_TRUE(wizard->Text1[r]->isHidden());
        EXPECT_TRUE(wizard->Label1[r]->isHidden());
        EXPECT_TRUE(wizard->Text2[r]->isHidden());
        EXPECT_FALSE(wizard->chkReport[r]->isChecked());
        EXPECT_FALSE(wizard->sbtTotal[r]->isChecked());
        EXPECT_FALSE(wizard->grpReport[r]->isChecked());
        EXPECT_FALSE(wizard->srtReport[r]->isChecked());
    }
    // Receiving Report's captions have "Item" at position 1 and "Date Receipt" at position 11, so
    // row 11 shows the last of its 11 fields plus "Nothing".
    EXPECT_EQ(wizard->Combo1[1]->currentText(), "Item");
    EXPECT_EQ(wizard->Combo1[11]->currentText(), "Date Receipt");
    // -1 means that no row is ticked as the group row.
    EXPECT_EQ(wizard->mbGroupRow, -1);
    EXPECT_FALSE(wizard->Picture2->isHidden());
    // Grouping shows and the location choice stays hidden for every report but the location
    // report, which the location test checks.
    EXPECT_TRUE(wizard->cmbLocation->isHidden());
}

// Choosing a report replaces every row's field list with that report's captions and sets the
// header to the report's own title.
TEST_F(ReportWizard, TheFieldListsFollowTheChosenReport)
{
    auto wizard = openWizard();
    choose(*wizard, "Vendors Report");
    // Row 4 is used because it keeps showing a field after the lists are refilled.
    const QStringList vendors = itemsOf(wizard->Combo1[4]);
    ASSERT_GE(vendors.size(), 16);
    EXPECT_EQ(vendors.mid(0, 7),
              QStringList({"Nothing", "Group", "Vendor", "Company Name", "Phone", "Sum Receiving", "Billing Address 1"}));
    EXPECT_EQ(vendors.last(), "Web");
    // The header text can differ from the list entry: "Vendors Report" prints as "Vendor Report".
    EXPECT_EQ(wizard->mbHeader, "Vendor Report");
    choose(*wizard, "Customers Report");
    EXPECT_EQ(wizard->Combo1[4]->itemText(2), "Customer");
    EXPECT_EQ(wizard->Combo1[4]->itemText(5), "Sum Invoices");

    // From 23 fields to 11: nothing of the longer list is left.
    choose(*wizard, "Receiving Report");
    choose(*wizard, "Inventory Report");
    for (QComboBox *fields : wizard->Combo1)
        EXPECT_EQ(itemsOf(fields), captionsOf("Inventory Report"));

    // The overstock report is the reorder report under its own name.
    choose(*wizard, "Reorder Report");
    const QStringList reorder = itemsOf(wizard->Combo1[0]);
    choose(*wizard, "Overstock Report");
    EXPECT_EQ(itemsOf(wizard->Combo1[0]), reorder);
    // The two reports share fields and header, but the current form keeps the name that was
    // chosen.
    EXPECT_EQ(wizard->mbHeader, "Reorder Report");
    EXPECT_EQ(wizard->pbCurrent_Form, "Overstock Report");
}

// A field's type picks its operator list: text fields get kTextOperators, numbers and dates get
// kValueOperators. The operator then decides the value boxes: "All" shows none, "From" shows two
// joined by "to:", and any other shows one.
TEST_F(ReportWizard, EachRowOffersTheOperatorsOfItsTypeAndTheValueBoxesOfItsOperator)
{
    auto wizard = openWizard();
    // Inventory Report: 1 "Product Name" str, 2 "Department" str2, 5 "On
    // Hand" num, 6 "Cost" num2, 11 "Date Last Edit" date.
    struct Case
    {
        int field;
        const char *op;
        QStringList operators;
        bool first;
        bool second;
        int firstTwips;  // 0: not looked at
    };
    // Only "Product Name" with a single-box operator gets the wide box. "Department", also text,
    // keeps the normal width, and "From" narrows "Product Name" back so that two boxes fit.
    const Case cases[] = {
        {1, "=", kTextOperators, true, false, ReportListDin::kWideValueBoxTwips},
        {1, "Like", kTextOperators, true, false, ReportListDin::kWideValueBoxTwips},
        {1, "From", kTextOperators, true, true, ReportListDin::kValueBoxTwips},
        {2, "=", kTextOperators, true, false, ReportListDin::kValueBoxTwips},
        {5, ">", kValueOperators, true, false, ReportListDin::kValueBoxTwips},
        {6, "<>", kValueOperators, true, false, ReportListDin::kValueBoxTwips},
        {11, "From", kValueOperators, true, true, ReportListDin::kValueBoxTwips},
        {5, "All", kValueOperators, false, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " " + c.op);
        // The row is first switched to "From", so each case changes it.
        setRow(*wizard, 3, c.field, "From");
        setRow(*wizard, 3, c.field, c.op);
        EXPECT_EQ(itemsOf(wizard->Combo2[3]), c.operators);
        EXPECT_EQ(!wizard->Text1[3]->isHidden(), c.first);
        EXPECT_EQ(!wizard->Text2[3]->isHidden(), c.second);
        EXPECT_EQ(!wizard->Label1[3]->isHidden(), c.second);
        if (c.firstTwips) {
            EXPECT_EQ(wizard->Text1[3]->width(), ReportListDin::twipsToPixels(c.firstTwips));
        }
        if (c.second) {
            EXPECT_EQ(wizard->Text2[3]->width(), ReportListDin::twipsToPixels(ReportListDin::kValueBoxTwips));
            EXPECT_EQ(wizard->Label1[3]->text(), "to:");
        }
    }
    // The two widths must differ in pixels, or the width checks above could not tell a wide box
    // from a normal one.
    EXPECT_NE(ReportListDin::twipsToPixels(ReportListDin::kWideValueBoxTwips),
              ReportListDin::twipsToPixels(ReportListDin::kValueBoxTwips));
}

// Setting a row back to "Nothing" hides its operators but leaves its value box shown with its
// text. wizardRows() then reports field 0 with that text.
TEST_F(ReportWizard, ARowSetToNothingDropsItsOperatorsAndKeepsItsValues)
{
    auto wizard = openWizard();
    setRow(*wizard, 4, 1, "=", "bolt");
    wizard->chkReport[4]->setChecked(true);
    wizard->Combo1[4]->setCurrentIndex(0);
    EXPECT_TRUE(wizard->Combo2[4]->isHidden());
    EXPECT_FALSE(wizard->Text1[4]->isHidden());
    EXPECT_EQ(wizard->Text1[4]->text(), "bolt");
    const QList<WizardRow> rows = wizard->wizardRows();
    EXPECT_EQ(rows[4].field, 0);
    EXPECT_EQ(rows[4].first, "bolt");
}

// In a date row's "From" mode both value boxes are read-only date boxes, filled only by the
// Calendar dialog.
TEST_F(ReportWizard, DateBoxesTakeTheirDatesFromThePickerOnly)
{
    auto wizard = openWizard();
    setRow(*wizard, 2, 11, "From");  // "Date Last Edit"
    QLineEdit *first = wizard->Text1[2];
    QLineEdit *second = wizard->Text2[2];
    const QDate march5(2004, 3, 5);
    // The second box starts with 5 March 2004, written in the locale's short form, so the picker
    // can be seen to open at that day.
    second->setText(QLocale().toString(march5, CenturyWindow::shortDateFormat(march5, QLocale())));

    // A click opens the picker at the box's date; today for an empty box.
    QList<QDate> starts;
    // Queues one calendar answer that records the day the picker opened on and, when given a day,
    // moves the calendar to it. The answer always returns Rejected, yet the assertions show the
    // box still takes the calendar's day.
    const auto answerWith = [&](std::optional<QDate> day) {
        answers.answerModal([&starts, day](QDialog &dialog) {
            auto &calendar = static_cast<Calendar &>(dialog);
            starts << calendar.TekDate();
            if (day)
                calendar.setTekDate(Value(*day));
            return int(QDialog::Rejected);
        });
    };
    // Sends only a press straight to the box, so the picker opens on press without needing a
    // window on screen.
    const auto click = [](QLineEdit *box) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &press);
    };
    answerWith(std::nullopt);
    click(first);
    answerWith(QDate(2004, 3, 9));
    click(second);
    ASSERT_EQ(starts.size(), 2);
    // The empty first box opened the picker on today, and the second box opened it on its own
    // date, 5 March.
    EXPECT_EQ(starts[0], QDate::currentDate());
    EXPECT_EQ(starts[1], march5);
    // Whether or not a day was accepted, the box shows the picker's date.
    EXPECT_EQ(CenturyWindow::readDate(first->text(), QLocale()), QDate::currentDate());
    EXPECT_EQ(CenturyWindow::readDate(second->text(), QLocale()), QDate(2004, 3, 9));

    // A typed character opens the picker instead of appearing; Tab moves on.
    answerWith(QDate(2005, 1, 2));
    // Typing "7" opens a third picker, and the box ends up showing that picker's day, 2 January
    // 2005, not a 7.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
    QCoreApplication::sendEvent(first, &typed);
    EXPECT_EQ(CenturyWindow::readDate(first->text(), QLocale()), QDate(2005, 1, 2));
    EXPECT_EQ(starts.size(), 3);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(first, &tab);
    // Tab opens no picker: the count stays at 3.
    EXPECT_EQ(starts.size(), 3);

    // In a text row the same box takes typing and clicks as usual.
    setRow(*wizard, 2, 1, "=");
    click(first);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(first, &letter);
    EXPECT_EQ(starts.size(), 3);
    EXPECT_FALSE(first->isReadOnly());
    // No calendar answer was left over, so neither the click nor the letter opened a picker.
    EXPECT_TRUE(answers.allAnswersUsed());
}

TEST_F(ReportWizard, APrintStoresTheRowsAndChoosingTheReportRestoresThem)
{
    auto wizard = openWizard();
    setRow(*wizard, 0, 1, "Like", "bolt");  // "Product Name"
    wizard->chkReport[0]->setChecked(true);
    setRow(*wizard, 3, 5, "From", "5", "");  // "On Hand"
    wizard->chkReport[3]->setChecked(true);
    wizard->sbtTotal[3]->setChecked(true);
    setRow(*wizard, 6, 0);  // "Nothing": no operators
    wizard->grpReport[2]->setChecked(true);
    wizard->srtReport[4]->setChecked(true);
    // The group ticks act as one exclusive set, and the wizard tracks the ticked row in
    // mbGroupRow.
    EXPECT_EQ(wizard->mbGroupRow, 2);
    wizard->cmdOK_Click();

    ASSERT_EQ(printed.size(), 1);
    const ReportPrintJob &job = printed.first();
    EXPECT_EQ(job.entry.name, "Inventory Report");
    EXPECT_EQ(job.header, "Inventory Report");
    ASSERT_EQ(job.rows.size(), ReportListDin::RowCount);
    EXPECT_EQ(job.rows[0].field, 1);
    EXPECT_EQ(job.rows[0].op, "Like");
    EXPECT_EQ(job.rows[0].first, "bolt");
    EXPECT_TRUE(job.rows[0].shown);
    EXPECT_TRUE(job.rows[3].sum);
    EXPECT_TRUE(job.rows[2].group);
    EXPECT_TRUE(job.rows[4].sort);
    // A "Nothing" row carries an empty operator in the job.
    EXPECT_EQ(job.rows[6].op, "");

    const QString section = "Inventory Report";
    // Filt keeps the operator's position in that row's own list. "Like" is 1 in {All, Like, =,
    // From} and "From" is 5 in kValueOperators. The "Nothing" row stores -1 because it has no
    // list. Untouched row 11 stores field 11 with "All" (0) and no tick. A report other than the
    // location report stores no Location key.
    const QList<std::pair<const char *, const char *>> keys = {
        {"Combo0", "1"},     {"Filt0", "1"},     {"chkReport0", "1"}, {"sbtTotal0", "0"}, {"TextF0", "bolt"},
        {"TextS0", ""},      {"Combo3", "5"},    {"Filt3", "5"},      {"chkReport3", "1"}, {"sbtTotal3", "1"},
        {"TextF3", "5"},     {"Combo6", "0"},    {"Filt6", "-1"},     {"Combo11", "11"},  {"Filt11", "0"},
        {"chkReport11", "0"}, {"grpReport", "2"}, {"srtReport", "4"}, {"Location", "<missing>"},
    };
    for (const auto &[key, value] : keys)
        EXPECT_EQ(stored(section, key), value) << key;

    // Another report, changed and not printed, then back.
    choose(*wizard, "Receiving Report");
    setRow(*wizard, 0, 3, "=", "9");
    // Going back reloads the stored rows: field, operator, values, which boxes are shown, and
    // every tick and radio.
    choose(*wizard, "Inventory Report");
    EXPECT_EQ(wizard->Combo1[0]->currentIndex(), 1);
    EXPECT_EQ(wizard->Combo2[0]->currentText(), "Like");
    EXPECT_EQ(wizard->Text1[0]->text(), "bolt");
    EXPECT_FALSE(wizard->Text1[0]->isHidden());
    EXPECT_TRUE(wizard->chkReport[0]->isChecked());
    EXPECT_EQ(wizard->Combo2[3]->currentText(), "From");
    EXPECT_EQ(wizard->Text1[3]->text(), "5");
    EXPECT_FALSE(wizard->Text2[3]->isHidden());
    EXPECT_TRUE(wizard->sbtTotal[3]->isChecked());
    EXPECT_EQ(wizard->Combo1[6]->currentIndex(), 0);
    EXPECT_TRUE(wizard->Combo2[6]->isHidden());
    EXPECT_TRUE(wizard->grpReport[2]->isChecked());
    EXPECT_EQ(wizard->mbGroupRow, 2);
    EXPECT_TRUE(wizard->srtReport[4]->isChecked());
    // The changes made without a print are gone.
    choose(*wizard, "Receiving Report");
    // The unprinted edit to Receiving Report's row 0 is gone, and the row is back to its default
    // field 0 with an empty box.
    EXPECT_EQ(wizard->Combo1[0]->currentIndex(), 0);
    EXPECT_TRUE(wizard->Text1[0]->text().isEmpty());

    // A later print without a group row leaves the stored one.
    choose(*wizard, "Inventory Report");
    // An auto-exclusive radio button that is checked cannot be unchecked by setChecked(false), so
    // exclusivity is turned off first to leave the wizard with no group row.
    wizard->grpReport[2]->setAutoExclusive(false);
    wizard->grpReport[2]->setChecked(false);
    wizard->cmdOK_Click();
    // With no group row at print time, grpReport keeps its earlier value instead of being cleared.
    EXPECT_EQ(stored(section, "grpReport"), "2");
}

TEST_F(ReportWizard, PrintingWithNoRowShownAsksForTicksAndStoresNothing)
{
    auto wizard = openWizard();
    setRow(*wizard, 1, 1, "=", "bolt");
    answers.answerMessage(ui::vbOK);
    wizard->cmdOK_Click();
    EXPECT_EQ(answers.lastPrompt(), "You should set report checkboxes");
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(ReportWizard, ASettingsFileThatCannotBeWrittenIsReportedAndThePrintGoesOn)
{
    // A folder named InvReport.ini makes every read give defaults and every write fail.
    ASSERT_TRUE(QDir(folder.path()).mkdir("InvReport.ini"));
    auto wizard = openWizard();
    EXPECT_EQ(wizard->ListReports->currentText(), "Inventory Report");
    wizard->chkReport[1]->setChecked(true);
    answers.answerMessage(ui::vbOK);
    wizard->cmdOK_Click();
    // The failed write is reported in a message, and the job is still printed.
    EXPECT_TRUE(answers.lastPrompt().startsWith("The report's rows cannot be stored: ")) << answers.lastPrompt().toStdString();
    EXPECT_EQ(printed.size(), 1);
    answers.answerMessage(ui::vbOK);
    // saveState() writes the current report through the same file and reports its own failure
    // message.
    wizard->saveState();
    EXPECT_TRUE(answers.lastPrompt().startsWith("The chosen report cannot be remembered: "));
    EXPECT_TRUE(answers.allAnswersUsed());
}

// saveState() keeps the chosen report under [Current] Report, and a newly opened wizard selects it
// and fills its rows.
TEST_F(ReportWizard, ClosingRemembersTheChosenReportForTheNextWizard)
{
    {
        auto wizard = openWizard();
        choose(*wizard, "Vendors Report");
        wizard->saveState();
    }
    // "9" is what choosing "Vendors Report" stores; the next wizard turns it back into that list
    // entry.
    EXPECT_EQ(stored("Current", "Report"), "9");
    auto next = openWizard();
    EXPECT_EQ(next->ListReports->currentText(), "Vendors Report");
    EXPECT_EQ(next->Combo1[2]->currentText(), "Vendor");
}

// Each strip's heading is the heading cell of its column: it stands over
// the strip (from its left edge to past its right one), its wrapped lines
// show whole with the first off the cell's top, and the headings sit on
// the rows' border, the options and ticks in their strips under them.
TEST_F(ReportWizard, EachHeadingStandsOverItsColumnWithItsLinesWhole)
{
    auto wizard = openWizard();
    // At its minimum size the layout is tightest, so headings that fit here fit at any larger
    // size.
    wizard->resize(wizard->minimumSize());
    // TIZ_WINDOW_SHOTS=<folder> keeps a picture of the wizard to look at.
    if (const QString shots = qEnvironmentVariable("TIZ_WINDOW_SHOTS"); !shots.isEmpty()) {
        wizard->show();
        wizard->grab().save(shots + QStringLiteral("/ReportListDin.png"));
    }
    const struct
    {
        const char *what;
        QLabel *heading;
        QFrame *strip;
        QAbstractButton *option;
    } columns[] = {
        {"Group by", wizard->Label2[0], wizard->Picture2, wizard->grpReport[0]},
        {"Show columns", wizard->Label2[3], wizard->Picture5, wizard->chkReport[0]},
        {"Sum", wizard->Label2[2], wizard->Picture3, wizard->sbtTotal[0]},
        {"Sort by", wizard->Label2[1], wizard->Picture1, wizard->srtReport[0]},
    };
    // Shape1 is the border the headings sit on: each heading ends one pixel above its top edge.
    const QFrame *border = wizard->Frame1->findChild<QFrame *>("Shape1");
    ASSERT_NE(border, nullptr);
    for (const auto &column : columns) {
        SCOPED_TRACE(column.what);
        const QRect heading = column.heading->geometry();
        const QRect strip = column.strip->geometry();
        // Each heading spans at least its strip's width, so the option column is fully under its
        // heading.
        EXPECT_LE(heading.left(), strip.left()) << heading.left() << " " << strip.left();
        EXPECT_GE(heading.right(), strip.right()) << heading.right() << " " << strip.right();
        EXPECT_EQ(heading.bottom() + 1, border->y());
        // The option's geometry is in strip coordinates, so it is compared with the strip's own
        // rect.
        EXPECT_TRUE(column.strip->rect().contains(column.option->geometry()));
        EXPECT_LE(heading.right(), border->geometry().right());
    }
    for (QLabel *heading : wizard->Label2) {
        SCOPED_TRACE(heading->text().toStdString());
        const QRect room = heading->contentsRect();
        // Lays out the heading's text with word wrap inside its contents rect; if the laid-out
        // lines fit inside that rect, no wrapped line is cut off.
        const QRect lines = heading->fontMetrics().boundingRect(room, int(heading->alignment()) | Qt::TextWordWrap,
                                                                heading->text());
        EXPECT_TRUE(room.contains(lines)) << "lines " << lines.top() << ".." << lines.bottom() << " in " << room.top()
                                          << ".." << room.bottom();
        // A heading that paints its own background must start its first line below the cell's top
        // edge.
        if (heading->autoFillBackground()) {
            EXPECT_GT(lines.top(), 0);
        }
    }
}

// "Inventory Location Report" swaps the group column for a location choice. The chosen warehouse
// key goes into the job and into the report's Location key, and is restored when the report is
// chosen again.
TEST_F(ReportWizard, TheLocationReportHidesGroupingAndKeepsItsLocation)
{
    auto wizard = openWizard();
    choose(*wizard, "Inventory Location Report");
    EXPECT_TRUE(wizard->Picture2->isHidden());
    EXPECT_TRUE(wizard->Label2[0]->isHidden());
    EXPECT_FALSE(wizard->cmbLocation->isHidden());
    EXPECT_FALSE(wizard->lblLocation->isHidden());
    // "<All locations>" plus the two warehouses: the one keyed 1 and North, keyed 7, added by
    // SetUpTestSuite.
    ASSERT_EQ(wizard->cmbLocation->count(), 3);
    EXPECT_EQ(wizard->cmbLocation->itemText(0), "<All locations>");
    // Nothing stored: the location whose key is 1.
    EXPECT_EQ(wizard->cmbLocation->currentData().toInt(), 1);

    wizard->cmbLocation->setCurrentIndex(wizard->cmbLocation->findText("North"));
    wizard->chkReport[1]->setChecked(true);
    wizard->cmdOK_Click();
    ASSERT_EQ(printed.size(), 1);
    // The job carries both the key and the text of the chosen location.
    EXPECT_EQ(printed[0].locationKey, 7);
    EXPECT_EQ(printed[0].locationText, "North");
    EXPECT_EQ(wizard->mbLocationKey, 7);
    EXPECT_EQ(stored("Inventory Location Report", "Location"), "7");

    // Leaving the location report hides the location choice and shows grouping again.
    choose(*wizard, "Inventory Report");
    EXPECT_TRUE(wizard->cmbLocation->isHidden());
    EXPECT_FALSE(wizard->Picture2->isHidden());
    choose(*wizard, "Inventory Location Report");
    EXPECT_EQ(wizard->cmbLocation->currentText(), "North");

    // "<All locations>" prints every location together.
    wizard->cmbLocation->setCurrentIndex(0);
    wizard->cmdOK_Click();
    ASSERT_EQ(printed.size(), 2);
    // "<All locations>" is key 0, and 0 is stored.
    EXPECT_EQ(printed[1].locationKey, 0);
    EXPECT_EQ(stored("Inventory Location Report", "Location"), "0");
}

// What a hand-edited or damaged InvReport.ini may hold: each value a row
// cannot take is passed over and the rows after it are still restored.
TEST_F(ReportWizard, StoredValuesARowCannotTakeAreIgnored)
{
    const QString section = "Inventory Report";
    // These values go into Inventory Report rows before the wizard loads, each chosen to hit one
    // rejection the loader makes.
    store(section, "Combo1", "x");    // no number: the empty field
    store(section, "Combo2", "99");   // past the list: field 2 stays
    store(section, "Combo3", "-4");   // below the list: field 3 stays
    store(section, "Filt3", "17");    // past the operators: "All" stays
    // "2" is "=" in the text operator list {All, Like, =, From}.
    store(section, "Filt4", "2");     // "="
    store(section, "TextF4", "ten");
    store(section, "Filt5", "abc");
    // Only "1" ticks a box: "yes" and "2" leave theirs unticked.
    store(section, "chkReport6", "yes");
    store(section, "chkReport7", "1");
    store(section, "sbtTotal7", "2");
    // 15 names no row and -1 names none, so no group or sort radio is ticked.
    store(section, "grpReport", "15");
    store(section, "srtReport", "-1");
    // 999 matches no warehouse, so the location choice is left empty and chosenLocationKey() gives
    // 0.
    store("Inventory Location Report", "Location", "999");
    // A negative remembered report falls back to "Inventory Report".
    store("Current", "Report", "-3");

    auto wizard = openWizard();
    EXPECT_EQ(wizard->ListReports->currentText(), "Inventory Report");
    EXPECT_EQ(wizard->Combo1[1]->currentIndex(), 0);
    EXPECT_TRUE(wizard->Combo2[1]->isHidden());
    EXPECT_EQ(wizard->Combo1[2]->currentIndex(), 2);
    EXPECT_EQ(wizard->Combo1[3]->currentIndex(), 3);
    EXPECT_EQ(wizard->Combo2[3]->currentText(), "All");
    EXPECT_EQ(wizard->Combo2[4]->currentText(), "=");
    EXPECT_EQ(wizard->Text1[4]->text(), "ten");
    EXPECT_FALSE(wizard->Text1[4]->isHidden());
    EXPECT_EQ(wizard->Combo2[5]->currentText(), "All");
    EXPECT_FALSE(wizard->chkReport[6]->isChecked());
    EXPECT_TRUE(wizard->chkReport[7]->isChecked());
    EXPECT_FALSE(wizard->sbtTotal[7]->isChecked());
    for (int i = 0; i < ReportListDin::RowCount; ++i) {
        EXPECT_FALSE(wizard->grpReport[std::size_t(i)]->isChecked()) << i;
        EXPECT_FALSE(wizard->srtReport[std::size_t(i)]->isChecked()) << i;
    }
    EXPECT_EQ(wizard->mbGroupRow, -1);
    choose(*wizard, "Inventory Location Report");
    EXPECT_EQ(wizard->cmbLocation->currentIndex(), -1);
    EXPECT_EQ(wizard->chosenLocationKey(), 0);

    // Other remembered reports that name no list position.
    for (const char *report : {"abc", "11", "2.5"}) {
        store("Current", "Report", report);
        EXPECT_EQ(openWizard()->ListReports->currentText(), "Inventory Report") << report;
    }
    // A stored location that is not a number is treated as nothing stored and selects key 1. This
    // differs from 999 above, which selects nothing.
    store("Inventory Location Report", "Location", "none");
    auto another = openWizard();
    choose(*another, "Inventory Location Report");
    EXPECT_EQ(another->cmbLocation->currentData().toInt(), 1);
}

// Each font command shows the font dialog for one member of mbFonts. Cancel leaves it alone, and a
// confirmed choice sets its name, size, italic and bold.
TEST_F(ReportWizard, TheFontCommandsEditOneReportFontInWholePoints)
{
    auto wizard = openWizard();
    // The wizard starts from the design fonts built with the global character set.
    const ReportFonts design = ReportFonts::design(Module1::gFontCharset);
    EXPECT_EQ(wizard->mbFonts.data.size, design.data.size);
    EXPECT_EQ(wizard->mbFonts.data.charset, Module1::gFontCharset);

    using Command = void (ReportListDin::*)();
    struct Case
    {
        const char *what;
        Command command;
        print::PrintFont ReportFonts::*font;
    };
    const Case cases[] = {
        {"header", &ReportListDin::mnuRHFont_Click, &ReportFonts::header},
        {"filter", &ReportListDin::mnuRFfont_Click, &ReportFonts::filter},
        {"column header", &ReportListDin::mnuCHFont_Click, &ReportFonts::columnHeader},
        {"group", &ReportListDin::mnuGFont_Click, &ReportFonts::group},
        {"data", &ReportListDin::mnuDFont_Click, &ReportFonts::data},
        {"total", &ReportListDin::mnuTOFont_Click, &ReportFonts::total},
    };
    QFont chosen("Courier New");
    chosen.setPointSize(12);
    chosen.setItalic(true);
    chosen.setBold(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Choosing another report and back resets mbFonts to the design fonts, so every case
        // starts from the same fonts.
        choose(*wizard, "Receiving Report");
        choose(*wizard, "Inventory Report");
        const ReportFonts before = wizard->mbFonts;
        // Cancel changes nothing.
        answers.answerFont(std::nullopt);
        (wizard.get()->*c.command)();
        EXPECT_EQ((wizard->mbFonts.*c.font).size, (before.*c.font).size);
        EXPECT_EQ((wizard->mbFonts.*c.font).name, (before.*c.font).name);

        answers.answerFont(chosen);
        (wizard.get()->*c.command)();
        const print::PrintFont &font = wizard->mbFonts.*c.font;
        EXPECT_EQ(font.name, "Courier New");
        EXPECT_EQ(font.size, 12);
        EXPECT_TRUE(font.italic);
        EXPECT_TRUE(font.bold);
        // The others keep theirs, but for the page font that follows the
        // column headings.
        for (const Case &other : cases) {
            if (other.font != c.font) {
                EXPECT_EQ((wizard->mbFonts.*other.font).name, (before.*other.font).name) << other.what;
            }
        }
        // The column header command also gives the page font the same name, size and italic, but
        // leaves the page font not bold.
        if (c.font == &ReportFonts::columnHeader) {
            EXPECT_EQ(wizard->mbFonts.page.name, "Courier New");
            EXPECT_EQ(wizard->mbFonts.page.size, 12);
            EXPECT_TRUE(wizard->mbFonts.page.italic);
            EXPECT_FALSE(wizard->mbFonts.page.bold);
        } else {
            EXPECT_EQ(wizard->mbFonts.page.name, before.page.name);
        }
    }

    // Confirming without a change rounds to whole points; the data font
    // keeps its character set.
    choose(*wizard, "Receiving Report");
    EXPECT_EQ(wizard->mbFonts.data.name, design.data.name);  // a new choice, the design fonts
    // The design data font is 8.4 points. Confirming an 8-point font stores 8, not the 8.4 that
    // was shown.
    EXPECT_EQ(wizard->mbFonts.data.size, 8.4);
    // A character set put into the data font by hand must survive the font dialog.
    wizard->mbFonts.data.charset = 204;
    QFont same(design.data.name);
    same.setPointSize(8);
    answers.answerFont(same);
    wizard->mnuDFont_Click();
    EXPECT_EQ(wizard->mbFonts.data.size, 8);
    EXPECT_EQ(wizard->mbFonts.data.charset, 204);
    // printJob() carries the edited fonts into the job.
    EXPECT_EQ(wizard->printJob().fonts.data.size, 8);
}

// The header and comments are each edited in an input box whose default is the current text. A
// cancel or an empty answer keeps the old value.
TEST_F(ReportWizard, HeaderAndCommentsAreEditedInInputBoxes)
{
    auto wizard = openWizard();
    answers.answerInput(QString("Stock on hand"));
    wizard->mnuRHeader_Click();
    ASSERT_EQ(answers.inputs().size(), 1);
    EXPECT_EQ(answers.inputs()[0].prompt, "Your can Edit the Report Header");
    EXPECT_EQ(answers.inputs()[0].title, "EditBox Report header");
    EXPECT_EQ(answers.inputs()[0].defaultText, "Inventory Report");
    EXPECT_EQ(wizard->mbHeader, "Stock on hand");
    // Neither a cancelled input nor an empty one changes the header.
    answers.answerInput(std::nullopt);
    wizard->mnuRHeader_Click();
    answers.answerInput(QString());
    wizard->mnuRHeader_Click();
    EXPECT_EQ(wizard->mbHeader, "Stock on hand");

    answers.answerInput(QString("Checked by Ann"));
    wizard->mnuComments_Click();
    // inputs() records every input box shown, so the fourth box is the comments editor.
    EXPECT_EQ(answers.inputs()[3].prompt, "Your can Edit the Report Comments");
    EXPECT_EQ(answers.inputs()[3].title, "EditBox Report comments");
    EXPECT_EQ(answers.inputs()[3].defaultText, "");
    // Once entered, comments cannot be emptied.
    answers.answerInput(QString());
    wizard->mnuComments_Click();
    EXPECT_EQ(wizard->mbComments, "Checked by Ann");

    // Another report: its own title, the same comments.
    choose(*wizard, "Shipping Report");
    // A new report brings its own header, "Sales Report" for "Shipping Report", while the comments
    // carry over unchanged.
    EXPECT_EQ(wizard->mbHeader, "Sales Report");
    EXPECT_EQ(wizard->printJob().comments, "Checked by Ann");
}

class ReportWizardCsv : public ReportWizard
{
protected:
    // Returns "missing" for a file that cannot be opened, so an absent file never matches expected
    // content.
    QByteArray fileText(const QString &name) const
    {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
    }
};

// mnuSaveAs_Click writes the shown columns' captions to the chosen path as it is, adding no ".csv"
// suffix. The dialog opens at "Report" in the app folder.
TEST_F(ReportWizardCsv, TheChosenNameIsUsedAsItIs)
{
    auto wizard = openWizard();
    wizard->chkReport[1]->setChecked(true);  // "Product Name"
    wizard->chkReport[5]->setChecked(true);  // "On Hand"
    answers.answerFile(folder.filePath("Stock"));
    wizard->mnuSaveAs_Click();
    ASSERT_EQ(answers.files().size(), 1);
    EXPECT_EQ(answers.files()[0].title, "Save Report As .csv file");
    EXPECT_EQ(answers.files()[0].initialPath, folder.filePath("Report"));
    EXPECT_TRUE(answers.files()[0].defaultSuffix.isEmpty());
    // No item yet: the captions and two line ends.
    EXPECT_EQ(fileText("Stock"), "Product Name,On Hand\r\n\r\n");
    EXPECT_FALSE(QFile::exists(folder.filePath("Stock.csv")));
    // Saving does not change the chosen report.
    EXPECT_EQ(wizard->pbCurrent_Form, "Inventory Report");
}

// An empty file name writes nothing. An existing file is replaced only after a Yes to a question
// whose default button is No.
TEST_F(ReportWizardCsv, CancelOrNoWritesNothing)
{
    auto wizard = openWizard();
    wizard->chkReport[1]->setChecked(true);
    const QStringList before = QDir(folder.path()).entryList(QDir::Files);
    answers.answerFile(QString());
    wizard->mnuSaveAs_Click();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before);

    folder.writeFile("old.csv", "kept");
    answers.answerFile(folder.filePath("old.csv"));
    answers.answerMessage(ui::vbNo);
    wizard->mnuSaveAs_Click();
    ASSERT_EQ(answers.messages().size(), 1);
    EXPECT_EQ(answers.messages()[0].prompt, "Are you sure you want to replace existing file?");
    // The replace prompt is the only question asked.
    EXPECT_EQ(answers.questions(), QStringList { answers.messages()[0].prompt });
    EXPECT_EQ(answers.messages()[0].title, "Save");
    EXPECT_EQ(answers.messages()[0].style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
    EXPECT_EQ(fileText("old.csv"), "kept");

    answers.answerFile(folder.filePath("old.csv"));
    answers.answerMessage(ui::vbYes);
    wizard->mnuSaveAs_Click();
    // After Yes, the old content is replaced by the captions line and the closing empty line.
    EXPECT_EQ(fileText("old.csv"), "Product Name\r\n\r\n");
}

// With fields but no column ticked the save says "Report is empty". With every row set to
// "Nothing" it returns without any message. Either way no file is written.
TEST_F(ReportWizardCsv, RowsWithoutAShownColumnSaveNothing)
{
    auto wizard = openWizard();
    // Fields but none shown.
    answers.answerFile(folder.filePath("none.csv"));
    answers.answerMessage(ui::vbOK);
    wizard->mnuSaveAs_Click();
    EXPECT_EQ(answers.lastPrompt(), "Report is empty");
    EXPECT_FALSE(QFile::exists(folder.filePath("none.csv")));

    // No field at all: nothing to say.
    for (QComboBox *fields : wizard->Combo1)
        fields->setCurrentIndex(0);
    answers.answerFile(folder.filePath("none.csv"));
    wizard->mnuSaveAs_Click();
    // The count stays at the one message from the first save.
    EXPECT_EQ(answers.messages().size(), 1);
    EXPECT_FALSE(QFile::exists(folder.filePath("none.csv")));
    EXPECT_TRUE(answers.allAnswersUsed());
}

TEST_F(ReportWizardCsv, AFileThatCannotBeWrittenIsReported)
{
    auto wizard = openWizard();
    wizard->chkReport[1]->setChecked(true);
    // A path inside a folder that does not exist cannot be opened for writing.
    const QString path = folder.filePath("missing folder/Report.csv");
    answers.answerFile(path);
    answers.answerMessage(ui::vbOK);
    wizard->mnuSaveAs_Click();
    ASSERT_EQ(answers.messages().size(), 1);
    // The failure is shown under "Error Message" with a non-empty reason, and no file is left
    // behind.
    EXPECT_EQ(answers.messages()[0].title, "Error Message");
    EXPECT_FALSE(answers.messages()[0].prompt.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

// The fixture company's documents, with a transfer from North to the
// company's own location.
class ReportWizardCompanyLocation : public ReportWizardCsv
{
protected:
    // Replaces the base suite's data with the view fixture. It also adds one transfer, tr000002,
    // whose receiving line puts product 1 into warehouse 1, the company's own location.
    static void SetUpTestSuite()
    {
        database = new test::TestDatabase;
        ASSERT_TRUE(database->isReady());
        schema::DatabaseBuilder builder(database->connection());
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        const QList<test::FixtureTable> inward = {
            { "Invoice", { "InvKey", "InvNomer", "TxnType", "Date", "Status", "Warehouse", "TermPkey" },
              { { 8, "tr000002", 3, QDate(2024, 5, 2), 0, 100, 1 } } },
            { "InvoiceDetail", { "InvDetKey", "InvKey", "InvNomer", "ProductKey", "Description", "Quantity",
                                 "Warehouse", "ItemType", "Status" },
              { { 20, -8, "tr000002", 1, "Widget sales", 1.0, 100, 2, 0 } } },
            { "ReceiverDetail", { "RecDetKey", "ReceiverNomer", "ProductKey", "ToDayReceiv", "ItemType", "Warehouse",
                                  "Status", "Transfer" },
              { { 20, "t", 1, 1.0, 2, 1, 0, 8 } } },
        };
        ASSERT_TRUE(test::ViewFixture::insertInto(database->connection())
                    && test::ViewFixture::insertInto(database->connection(), inward))
            << test::errorsOf(database->connection()).toStdString();
    }
    // Renames warehouse 1, the company's location; a null name leaves it unnamed.
    static void nameCompanyLocation(const Value &name)
    {
        const test::FixtureWrites fixture;
        ASSERT_TRUE(database->connection().execute("UPDATE Warehouse SET WarehouseName = ? WHERE PKey = 1", {name}));
    }
};

// A report saved as a file names the company's own location as the company
// is named, and Our Company while it has no name.
TEST_F(ReportWizardCompanyLocation, TheSavedReportNamesTheCompanysLocationAsTheCompanyIsNamed)
{
    // Each entry shows one location column in row 1 and filters row 2 by a document number with
    // "=", so the file holds only that document's lines.
    const struct
    {
        const char *report;
        const char *location; // the caption of the location column shown
        const char *numberField;
        const char *number;
    } reports[] = {
        {"Shipping Report", "Location", "Invoice No", "I1"},
        {"Receiving Report", "Location", "Item Receipt No", "R1"},
        {"Transfer Report", "From Location", "Transfer No", "tr000001"},
        {"Transfer Report", "To Location", "Transfer No", "tr000002"},
    };
    const struct
    {
        Value stored;
        QByteArray shown;
    } names[] = {{Value::null(), "Our Company"}, {Value("Acme & Sons"), "Acme & Sons"}};
    for (const auto &name : names) {
        nameCompanyLocation(name.stored);
        for (const auto &r : reports) {
            SCOPED_TRACE(std::string(r.report) + " " + r.location + " " + name.shown.toStdString());
            auto wizard = openWizard();
            choose(*wizard, r.report);
            const QStringList captions = captionsOf(r.report);
            // The row's field index is the caption's position in the report's list.
            setRow(*wizard, 1, int(captions.indexOf(r.location)));
            wizard->chkReport[1]->setChecked(true);
            setRow(*wizard, 2, int(captions.indexOf(r.numberField)), "=", r.number);
            // The old file is removed so no replace question is asked; any message at all would
            // mean the save failed.
            QFile::remove(folder.filePath("located.csv"));
            answers.answerFile(folder.filePath("located.csv"));
            wizard->mnuSaveAs_Click();
            EXPECT_TRUE(answers.messages().isEmpty()) << answers.lastPrompt().toStdString();
            // A file "Location\r\nOur Company\r\n\r\n" splits on '\n' into "Location\r", "Our
            // Company\r", "\r" and "". The check loop therefore runs from element 1 up to the two
            // closing elements.
            const QList<QByteArray> lines = fileText("located.csv").split('\n');
            ASSERT_GE(lines.size(), 4) << fileText("located.csv").toStdString();
            EXPECT_EQ(lines.first().toStdString(), std::string(r.location) + "\r");
            // Every line the document gave, then the empty line that ends the file.
            for (qsizetype i = 1; i + 2 < lines.size(); ++i)
                EXPECT_EQ(lines[i].toStdString(), name.shown.toStdString() + "\r");
            // No placeholder of the form "_Company" may reach the file in place of the company's
            // name.
            EXPECT_FALSE(fileText("located.csv").contains("_Company"));
        }
    }
}

}  // namespace
