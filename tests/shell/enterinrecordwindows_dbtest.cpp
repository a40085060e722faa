// Enter in a box of a window that stores one record (Our Company, a
// customer, an item, a lookup row) moves on to the next box and stores
// nothing; only the window's Save or OK button stores.
#include "admin/company.h"
#include "admin/security.h"
#include "core/lookupeditors/lookupeditor.h"
#include "core/lookupeditors/lookupeditordescriptors.h"
#include "mail/smtpmail.h"
#include "masterdata/party/custdet.h"
#include "masterdata/item/produdet.h"
#include "platform/db/statement.h"
#include "support/companydatabasetest.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fixture for the Enter tests: it widens db() to public so the free functions below can open
// windows on the test database, and it keeps a temporary app folder and a scripted responder alive
// for each test.
class EnterInRecordWindows : public tiz::test::CompanyDatabaseTest
{
protected:
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        // A message box with no scripted answer of its own gets 1, so a prompt raised while a
        // window stores does not wait for a user; the test counts these messages to tell whether
        // Enter began a store.
        responder.setDefaultMessageAnswer(1);
    }

public:
    using CompanyDatabaseTest::db;

    // Every row of the table, as text.
    QStringList rowsOf(const QString &table)
    {
        QStringList rows;
        // ORDER BY 1 sorts on the first column, so two snapshots of unchanged rows compare equal
        // whatever order the database returns them in; the table name is one of the fixed names
        // the cases give.
        tiz::db::Statement query = db().prepare(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
        // A failed query is reported with the table name and yields an empty list rather than
        // stopping the test.
        EXPECT_TRUE(query.exec()) << table.toStdString();
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.columnCount(); ++i)
                values << query.value(i).toText();
            // One string per row, its columns joined by '|': the values 1, Acme and an empty text
            // give "1|Acme|".
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder responder;
};

// A window, the box typed in, the table it stores and its Save or OK.
struct RecordWindow
{
    // The struct owns the window; box and store point at its children and are valid only while
    // window lives.
    std::unique_ptr<QWidget> window;
    QLineEdit *box;
    QString table;
    QPushButton *store;
};

// One window to try: a name for SCOPED_TRACE, a factory that opens and loads it, and the text
// typed into its box.
struct Case
{
    const char *name;
    std::function<RecordWindow(EnterInRecordWindows &)> open;
    const char *typed;
};

RecordWindow ourCompany(EnterInRecordWindows &t)
{
    auto window = std::make_unique<Company>(t.db());
    EXPECT_TRUE(window->load());
    // findChild returns null when no QLineEdit has that object name; the test asserts the box
    // before using it.
    QLineEdit *box = window->findChild<QLineEdit *>(QStringLiteral("txtCompanyName"));
    QPushButton *save = window->cmdSave;
    return { std::move(window), box, QStringLiteral("Company"), save };
}

RecordWindow newCustomer(EnterInRecordWindows &t)
{
    auto window = std::make_unique<tiz::masterdata::CustDet>(t.db());
    // The mode is set before load(), and the table the result names is the same word.
    window->pbRegim = QStringLiteral("Customer");
    EXPECT_TRUE(window->load());
    QLineEdit *box = window->findChild<QLineEdit *>(QStringLiteral("txtName"));
    QPushButton *ok = window->cmdOK;
    return { std::move(window), box, QStringLiteral("Customer"), ok };
}

RecordWindow newItem(EnterInRecordWindows &t)
{
    auto window = std::make_unique<tiz::masterdata::ProduDet>(t.db());
    window->pbRegim = QStringLiteral("Product");
    EXPECT_TRUE(window->load());
    // The item window's box is found through field() by its column name instead of by object name.
    QLineEdit *box = window->field(QStringLiteral("ProductName"));
    QPushButton *ok = window->cmdOK;
    return { std::move(window), box, QStringLiteral("Product"), ok };
}

RecordWindow newCustomerType(EnterInRecordWindows &t)
{
    const tiz::core::LookupEditorDescriptor *descriptor
        = tiz::core::findLookupEditor(QStringLiteral("frmCustomerType"));
    EXPECT_NE(descriptor, nullptr);
    auto window = std::make_unique<tiz::core::LookupEditor>(*descriptor, t.db());
    // pbNew is set before load(), as the other factories set their mode first.
    window->pbNew = true;
    EXPECT_TRUE(window->load());
    // qobject_cast gives null if the control is not a QLineEdit, which the test's ASSERT_NE on the
    // box catches.
    auto *box = qobject_cast<QLineEdit *>(window->control(QStringLiteral("Text1")));
    QPushButton *ok = window->cmdOK;
    return { std::move(window), box, QStringLiteral("CustomerType"), ok };
}

TEST_F(EnterInRecordWindows, EnterInABoxMovesOnAndOnlyTheWindowsButtonStores)
{
    const Case cases[] = {
        { "our company", &ourCompany, "Acme" },
        { "new customer's name", &newCustomer, "Ann" },
        { "new item's code", &newItem, "EN-1" },
        { "new customer type", &newCustomerType, "Retail" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a fresh window; the RecordWindow, and with it the window, is destroyed
        // at the end of the iteration.
        RecordWindow w = c.open(*this);
        ASSERT_NE(w.box, nullptr);
        // Rows and message count are taken before any key, to compare with what follows the Enter
        // presses.
        const QStringList before = rowsOf(w.table);
        const int messages = int(responder.messages().size());
        w.window->show();
        // Keys reach the box only once the window is exposed and active; setFocus on an inactive
        // window does not give hasFocus, hence the wait for focus.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window.get()));
        QApplication::setActiveWindow(w.window.get());
        w.box->setFocus(Qt::TabFocusReason);
        // qWaitFor keeps processing events until the box has focus or the wait times out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.box->hasFocus(); }));
        // Clearing first makes the box hold exactly the typed text, which is checked after the
        // Enter presses.
        w.box->clear();
        QTest::keyClicks(w.box, QLatin1String(c.typed));
        // Both Return and the keypad's Enter are tried; the second is pressed on whatever widget
        // the first moved focus to, so each press must move focus again.
        for (const Qt::Key enter : { Qt::Key_Return, Qt::Key_Enter }) {
            QWidget *from = w.window->focusWidget();
            QTest::keyClick(from, enter);
            EXPECT_NE(w.window->focusWidget(), from) << "Enter left the keys in the box";
        }
        // In a QDialog, Enter presses the default button, so no button of the window may be the
        // default.
        for (const QPushButton *button : w.window->findChildren<QPushButton *>()) {
            EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
        }
        EXPECT_TRUE(w.window->isVisible()) << "Enter closed the window";
        EXPECT_EQ(rowsOf(w.table), before) << "Enter stored the record";
        // A new message since the snapshot would mean Enter began a store that prompted.
        EXPECT_EQ(int(responder.messages().size()), messages) << "Enter started a store";
        EXPECT_EQ(w.box->text(), QLatin1String(c.typed));

        // Enter on the focused button presses it: the user chose it.
        w.store->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.store->hasFocus(); }));
        // Return on the focused Save or OK is the user's choice and must store the typed record.
        QTest::keyClick(w.store, Qt::Key_Return);
        const QStringList after = rowsOf(w.table);
        // The last prompt is printed so a refused store shows what the window said.
        EXPECT_NE(after, before) << "the window's button stored nothing: " << responder.lastPrompt().toStdString();
        // The joined rows must contain the typed text, e.g. "Acme" in the Company row.
        EXPECT_TRUE(after.join(u'\n').contains(QLatin1String(c.typed))) << after.join(u'\n').toStdString();
    }
}

// The users' window and the mail window store or send with their own button
// only: Enter in their first box moves on.
TEST_F(EnterInRecordWindows, EnterInTheUsersOrTheMailWindowMovesOn)
{
    // Security opens on the test database; the mail window takes none.
    std::unique_ptr<QWidget> windows[] = { std::make_unique<Security>(db()), std::make_unique<SMTPmail>() };
    for (const std::unique_ptr<QWidget> &window : windows) {
        // The trace joins object name and class name, since the object name may be empty.
        SCOPED_TRACE(window->objectName().toStdString() + window->metaObject()->className());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::setActiveWindow(window.get());
        for (const QPushButton *button : window->findChildren<QPushButton *>()) {
            EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
        }
        QLineEdit *box = nullptr;
        // The box is the first visible, enabled QLineEdit that is not a QComboBox's own editor,
        // since that editor belongs to the combo box rather than to the window.
        for (QLineEdit *each : window->findChildren<QLineEdit *>()) {
            if (!box && each->isVisible() && each->isEnabled() && !each->parentWidget()->inherits("QComboBox"))
                box = each;
        }
        ASSERT_NE(box, nullptr);
        box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_NE(window->focusWidget(), box) << "Enter left the keys in the box";
        EXPECT_TRUE(window->isVisible()) << "Enter closed the window";
        // Hidden before the next window, so only one window is active at a time.
        window->hide();
    }
}

}  // namespace
