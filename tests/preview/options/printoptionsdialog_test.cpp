// The print-options window of documents, statements and payments: what it
// shows from a section, what OK stores and what it leaves as it was.

#include "support/qstringprinter.h"
#include "core/settings/modini.h"
#include "preview/options/documentprintsettings.h"
#include "preview/options/printoptionsdialog.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tiz::preview;

namespace {

// Each test gets its own temporary folder and a responder that answers the dialogs' prompts from a
// script.
class PrintOptionsDialogTest : public ::testing::Test
{
protected:
    QString ini() const { return m_folder.settingsPath(); }
    QString get(const QString &section, const QString &key, const QString &fallback = QStringLiteral("<absent>"))
    {
        // Missing keys read as "<absent>" unless another fallback is given.
        return modINI::GetProfileValue(ini(), section, key, fallback);
    }
    void put(const QString &section, const QString &key, const QString &value)
    {
        // A failed write stops only this helper, not the test that called it.
        ASSERT_TRUE(modINI::PutProfileValue(ini(), section, key, value, nullptr));
    }
    // A caption box is either a line edit or a plain text edit under the same name. "<no box>"
    // makes a missing box fail the comparison instead of crashing.
    static QString text(PrintOptionsDialog &d, int n)
    {
        const QString name = QStringLiteral("txtFields(%1)").arg(n);
        if (auto *line = d.findChild<QLineEdit *>(name))
            return line->text();
        auto *plain = d.findChild<QPlainTextEdit *>(name);
        return plain ? plain->toPlainText() : QStringLiteral("<no box>");
    }
    static void type(PrintOptionsDialog &d, const QString &name, const QString &value)
    {
        // Typing is only possible into line edits; a plain text box or a missing name fails here.
        auto *line = d.findChild<QLineEdit *>(name);
        ASSERT_NE(line, nullptr) << name.toStdString();
        line->setText(value);
    }
    static QCheckBox *check(PrintOptionsDialog &d, const QString &name)
    {
        // Returns null for an unknown name, and callers use the result without checking it.
        return d.findChild<QCheckBox *>(name);
    }

    tiz::test::TemporaryAppFolder m_folder;
    tiz::test::ScriptedResponder m_responder;
};

// Nothing is stored in this test, so every dialog loads a section still holding only its defaults.
TEST_F(PrintOptionsDialogTest, CaptionsOfAFreshSectionPerKind)
{
    struct Case
    {
        const char *section;
        const char *title;
        QList<std::pair<int, const char *>> boxes;
    };
    // Customer and Vendor share the "Statement Options" title but keep different captions.
    // Vendor's box 17 is empty, unlike the single space of Invoice's boxes.
    const Case cases[] = {
        {"Invoice", "Invoice Options", {{6, "Invoice"}, {3, " "}, {35, " "}}},
        {"Customer", "Statement Options", {{4, "Customer"}, {31, "Invoice #"}, {34, "Paid Amount"}, {35, "Balance Due"}, {6, "Statement"}}},
        {"Vendor", "Statement Options", {{4, "Vendor"}, {31, "Receive #"}, {34, "Applay Paid"}, {35, "Credit"}, {17, ""}}},
        {"PaymentVen", "PaymentVen Options", {{6, "PaymentVen"}, {19, " "}}},
    };
    for (const Case &c : cases) {
        PrintOptionsDialog dialog(QString::fromLatin1(c.section), ini());
        // The boxes stay unfilled until loadSettings is called, so each dialog is loaded before it
        // is read.
        dialog.loadSettings();
        EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.title));
        for (const auto &[n, expected] : c.boxes)
            EXPECT_EQ(text(dialog, n), QString::fromLatin1(expected)) << c.section << " box " << n;
    }
}

TEST_F(PrintOptionsDialogTest, OkStoresEveryKeyAndABlankTitleShowsTheKindAgain)
{
    {
        PrintOptionsDialog dialog(QStringLiteral("Payment"), ini());
        dialog.loadSettings();
        // A title of only spaces is stored blank, and the next opening shows the kind's name in
        // its place.
        type(dialog, QStringLiteral("txtFields(6)"), QStringLiteral("   "));
        type(dialog, QStringLiteral("txtFields(17)"), QStringLiteral("Sum:"));
        check(dialog, QStringLiteral("chkFields(3)"))->setChecked(true);
        ASSERT_TRUE(dialog.storeSettings());
    }
    EXPECT_TRUE(get(QStringLiteral("Payment"), QStringLiteral("Label6")).trimmed().isEmpty());
    EXPECT_EQ(get(QStringLiteral("Payment"), QStringLiteral("Label17")), QStringLiteral("Sum:"));
    EXPECT_EQ(get(QStringLiteral("Payment"), QStringLiteral("Check3")), QStringLiteral("1"));
    // Check 7 was never touched yet is written as "0", and font 4's size of 10 is written too: OK
    // stores every key the window shows.
    EXPECT_EQ(get(QStringLiteral("Payment"), QStringLiteral("Check7")), QStringLiteral("0"));
    EXPECT_EQ(get(QStringLiteral("Payment"), QStringLiteral("Font4Size")), QStringLiteral("10"));
    // Payment keeps no tax keys, so OK writes none.
    EXPECT_EQ(get(QStringLiteral("Payment"), QStringLiteral("TaxRate")), QStringLiteral("<absent>"));
    // Another kind's captions are its own.
    EXPECT_EQ(get(QStringLiteral("PaymentVen"), QStringLiteral("Label17")), QStringLiteral("<absent>"));
    // Opening Payment again shows the blank title replaced by the kind's name and the check still
    // set.
    PrintOptionsDialog again(QStringLiteral("Payment"), ini());
    again.loadSettings();
    EXPECT_EQ(text(again, 6), QStringLiteral("Payment"));
    EXPECT_TRUE(check(again, QStringLiteral("chkFields(3)"))->isChecked());
}

// Receiver hides some controls. Their loaded values must still be stored unchanged, since OK
// writes every key.
TEST_F(PrintOptionsDialogTest, ReceiverStoresItsHiddenControlsAsLoaded)
{
    const QString s = QStringLiteral("Receiver");
    // The keys are written before the dialog opens, so loadSettings picks them up.
    put(s, QStringLiteral("Check8"), QStringLiteral("1"));
    put(s, QStringLiteral("TaxRate2"), QStringLiteral("2.5"));
    put(s, QStringLiteral("CalcTax2"), QStringLiteral("1"));
    put(s, QStringLiteral("Label24"), QStringLiteral("Second rate"));
    PrintOptionsDialog dialog(s, ini());
    dialog.loadSettings();
    EXPECT_TRUE(check(dialog, QStringLiteral("chkFields(8)"))->isHidden());
    EXPECT_TRUE(dialog.findChild<QLineEdit *>(QStringLiteral("TaxRate(2)"))->isHidden());
    // Box 25 stays visible, while the second rate box and check 8 are hidden.
    EXPECT_FALSE(dialog.findChild<QLineEdit *>(QStringLiteral("txtFields(25)"))->isHidden());
    ASSERT_TRUE(dialog.storeSettings());
    EXPECT_EQ(get(s, QStringLiteral("Check8")), QStringLiteral("1"));
    EXPECT_EQ(get(s, QStringLiteral("TaxRate2")), QStringLiteral("2.5"));
    EXPECT_EQ(get(s, QStringLiteral("CalcTax2")), QStringLiteral("1"));
    EXPECT_EQ(get(s, QStringLiteral("Label24")), QStringLiteral("Second rate"));
}

TEST_F(PrintOptionsDialogTest, ABadTaxRateStoresNothing)
{
    // Each rate box is tried in a new dialog on a still-empty Order section, so the first pass
    // leaves nothing for the second to find.
    for (const char *box : {"TaxRate(1)", "TaxRate(2)"}) {
        const QString s = QStringLiteral("Order");
        PrintOptionsDialog dialog(s, ini());
        dialog.loadSettings();
        type(dialog, QStringLiteral("txtFields(3)"), QStringLiteral("When:"));
        type(dialog, QString::fromLatin1(box), QStringLiteral("seven"));
        // The scripted OK answers the message the bad rate brings up.
        m_responder.answerMessage(tiz::ui::vbOK);
        EXPECT_FALSE(dialog.storeSettings()) << box;
        // The message quotes the text that could not be read as a rate.
        EXPECT_TRUE(m_responder.lastPrompt().contains(QStringLiteral("seven")));
        // The caption typed before the bad rate is not stored either: the rate is checked before
        // any key is written.
        EXPECT_EQ(get(s, QStringLiteral("Label3")), QStringLiteral("<absent>")) << box;
        EXPECT_EQ(get(s, QStringLiteral("TaxRate")), QStringLiteral("<absent>")) << box;
    }
}

// 11.6 points is stored as "12", so the font size is rounded to whole points before it is stored.
TEST_F(PrintOptionsDialogTest, FontButtonsSetTheirGroupInWholePoints)
{
    struct Case
    {
        const char *section;
        const char *button;
        int font;       // the keys it stores under
        int otherFont;  // a group that stays as it was
    };
    // The statement's payment and comments buttons set fonts 5 and 4.
    const Case cases[] = {
        {"Invoice", "cmdFont6", 6, 5},
        {"Customer", "cmdFont4", 5, 4},
        {"Customer", "cmdFont5", 4, 5},
        {"Payment", "cmdFont4", 4, 5},
    };
    for (const Case &c : cases) {
        // Each case gets its own folder, so a font stored by an earlier case cannot be read as
        // another's.
        tiz::test::TemporaryAppFolder folder;
        const QString s = QString::fromLatin1(c.section);
        PrintOptionsDialog dialog(s, folder.settingsPath());
        dialog.loadSettings();
        QFont chosen(QStringLiteral("Courier New"));
        chosen.setPointSizeF(11.6);
        chosen.setItalic(true);
        // The next font dialog the button opens returns this font.
        m_responder.answerFont(chosen);
        dialog.findChild<QPushButton *>(QString::fromLatin1(c.button))->click();
        ASSERT_TRUE(dialog.storeSettings());
        auto stored = [&](int n, const char *what) {
            return modINI::GetProfileValue(folder.settingsPath(), s, QStringLiteral("Font%1%2").arg(n).arg(QLatin1String(what)), QStringLiteral("<absent>"));
        };
        EXPECT_EQ(stored(c.font, "Name"), QStringLiteral("Courier New")) << c.section << c.button;
        EXPECT_EQ(stored(c.font, "Size"), QStringLiteral("12")) << c.section << c.button;
        EXPECT_EQ(stored(c.font, "Italic"), QStringLiteral("True")) << c.section << c.button;
        // The other group keeps its "Arial" default, so a button changes only its own group.
        EXPECT_EQ(stored(c.otherFont, "Name"), QStringLiteral("Arial")) << c.section << c.button;
    }
}

TEST_F(PrintOptionsDialogTest, CharsetIsKeptWhereTheWindowDoesNotEditIt)
{
    // Vendor's font 2 and Invoice's font 6 get character sets before the windows open, to show
    // what OK keeps and what it writes.
    put(QStringLiteral("Vendor"), QStringLiteral("Font2Charset"), QStringLiteral("204"));
    put(QStringLiteral("Invoice"), QStringLiteral("Font6Charset"), QStringLiteral("161"));
    for (const char *section : {"Vendor", "Invoice"}) {
        PrintOptionsDialog dialog(QString::fromLatin1(section), ini());
        dialog.loadSettings();
        // Both windows get a new font for group 6 and are then stored.
        m_responder.answerFont(QFont(QStringLiteral("Times New Roman"), 9));
        dialog.findChild<QPushButton *>(QStringLiteral("cmdFont6"))->click();
        ASSERT_TRUE(dialog.storeSettings());
    }
    // Vendor keeps the set it loaded for font 2 and gets none for font 6, although its window
    // stored a new font 6.
    EXPECT_EQ(get(QStringLiteral("Vendor"), QStringLiteral("Font2Charset")), QStringLiteral("204"));
    EXPECT_EQ(get(QStringLiteral("Vendor"), QStringLiteral("Font6Charset")), QStringLiteral("<absent>"));
    // Invoice's font 6 gets a new name but keeps the character set it had.
    EXPECT_EQ(get(QStringLiteral("Invoice"), QStringLiteral("Font6Charset")), QStringLiteral("161"));
    EXPECT_EQ(get(QStringLiteral("Invoice"), QStringLiteral("Font6Name")), QStringLiteral("Times New Roman"));
}

TEST_F(PrintOptionsDialogTest, TwoOpeningsWithoutOkShowTheStoredValues)
{
    put(QStringLiteral("Estimate"), QStringLiteral("Label2"), QStringLiteral("Rep:"));
    for (int opening = 0; opening < 2; ++opening) {
        // The scripted modal answer checks the box, types into it and then cancels, the same way
        // at each opening.
        m_responder.answerModal([&](QDialog &d) {
            auto &dialog = static_cast<PrintOptionsDialog &>(d);
            EXPECT_EQ(text(dialog, 2), QStringLiteral("Rep:")) << opening;
            type(dialog, QStringLiteral("txtFields(2)"), QStringLiteral("Changed"));
            return int(QDialog::Rejected);
        });
        // openPrintOptions returns false when the window is cancelled.
        EXPECT_FALSE(openPrintOptions(QStringLiteral("Estimate"), nullptr));
    }
    // Neither cancelled opening wrote the change, so the second one also loaded "Rep:".
    EXPECT_EQ(get(QStringLiteral("Estimate"), QStringLiteral("Label2")), QStringLiteral("Rep:"));
}

TEST_F(PrintOptionsDialogTest, LogoIsStoredOnlyWhenTheFileIsAPicture)
{
    // The file has a picture's extension but no picture in it, so only its contents can get it
    // refused.
    m_folder.writeFile(QStringLiteral("notes.bmp"), "plain text, not a picture");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(m_folder.filePath(QStringLiteral("logo.bmp"))));
    PrintOptionsDialog dialog(QStringLiteral("Customer"), ini());
    dialog.loadSettings();
    m_responder.answerFile(m_folder.filePath(QStringLiteral("notes.bmp")));
    // Answers the message that refuses the file.
    m_responder.answerMessage(tiz::ui::vbOK);
    dialog.cmdLogo_Click();
    // The refused file leaves no Logo key. The logo is kept under InventoryMain, not under the
    // window's section.
    EXPECT_EQ(get(QStringLiteral("InventoryMain"), QStringLiteral("Logo")), QStringLiteral("<absent>"));
    m_responder.answerFile(m_folder.filePath(QStringLiteral("logo.bmp")));
    dialog.cmdLogo_Click();
    // Stored at once, whether or not the window is confirmed.
    EXPECT_EQ(get(QStringLiteral("InventoryMain"), QStringLiteral("Logo")), m_folder.filePath(QStringLiteral("logo.bmp")));
    // An empty file name, as when the file chooser is cancelled, keeps the logo already stored.
    m_responder.answerFile(QString());
    dialog.cmdLogo_Click();
    EXPECT_EQ(get(QStringLiteral("InventoryMain"), QStringLiteral("Logo")), m_folder.filePath(QStringLiteral("logo.bmp")));
}

}  // namespace

// Ok is the window's default button: Enter in a caption box presses it and
// stores what was typed, in each of the three windows; Enter on another
// focused button presses that one, and a bad rate keeps the window open.
TEST_F(PrintOptionsDialogTest, EnterInABoxPressesOk)
{
    // The same Enter behaviour is checked in the three sections read back in the round-trip test.
    for (const char *section : {"Invoice", "Customer", "PaymentVen"}) {
        SCOPED_TRACE(section);
        const QString s = QString::fromLatin1(section);
        PrintOptionsDialog dialog(s, ini());
        dialog.loadSettings();
        // The window has to be shown, exposed and active, or key events would not reach the
        // focused box.
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QApplication::setActiveWindow(&dialog);
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("cmdOk"));
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isDefault()) << "Ok is not drawn as the default";
        auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("txtFields(3)"));
        ASSERT_NE(box, nullptr);
        box->setFocus(Qt::TabFocusReason);
        // Focus can arrive after setFocus returns, so the test waits for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
        // Selecting all makes the typed caption replace the one loaded.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("Ship to:"));
        // Return is sent to the box itself, and the window's default button handles it.
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible()) << "Enter left the window open";
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(get(s, QStringLiteral("Label3")), QStringLiteral("Ship to:"));
    }

    // Cancel focused: Enter presses Cancel, and nothing is stored.
    {
        PrintOptionsDialog dialog(QStringLiteral("Order"), ini());
        dialog.loadSettings();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QApplication::setActiveWindow(&dialog);
        // The caption is typed without focus, so Enter reaches Cancel only because Cancel has the
        // focus.
        type(dialog, QStringLiteral("txtFields(3)"), QStringLiteral("Never"));
        auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("cmdCancel"));
        cancel->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return cancel->hasFocus(); }));
        QTest::keyClick(cancel, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // Cancel stores nothing, not even the typed caption.
        EXPECT_EQ(get(QStringLiteral("Order"), QStringLiteral("Label3")), QStringLiteral("<absent>"));
    }

    // A rate that is no number: Enter presses Ok, which says so and stays.
    {
        PrintOptionsDialog dialog(QStringLiteral("Estimate"), ini());
        dialog.loadSettings();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QApplication::setActiveWindow(&dialog);
        type(dialog, QStringLiteral("TaxRate(1)"), QStringLiteral("seven"));
        auto *rate = dialog.findChild<QLineEdit *>(QStringLiteral("TaxRate(1)"));
        rate->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return rate->hasFocus(); }));
        m_responder.answerMessage(tiz::ui::vbOK);
        // This time the keypad Enter key is used, next to Return in the cases above.
        QTest::keyClick(rate, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(m_responder.lastPrompt().contains(QStringLiteral("seven"))) << m_responder.lastPrompt().toStdString();
        // The refused rate keeps the window open, and no rate is stored.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(get(QStringLiteral("Estimate"), QStringLiteral("TaxRate")), QStringLiteral("<absent>"));
    }
}
