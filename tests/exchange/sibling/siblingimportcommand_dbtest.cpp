// "I&mport from Pellam IS": its dialogs, the login to the source, the new
// database file from the template and the takeover in one transaction.
#include "core/connection/database.h"
#include "core/database/databasecommandtest.h"
#include "core/login/frmlogin.h"
#include "core/login/passwordhash.h"
#include "core/settings/modini.h"
#include "db/databasebuilder.h"
#include "exchange/sibling/siblingimportcommand.h"
#include "builtmdbreader.h"
#include "siblingfixture.h"
#include "support/manualclock.h"
#include "support/qstringprinter.h"
#include "support/testdatabase.h"
#include "support/testenv.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include "platform/ui/dialogs.h"
#include "support/workwatch.h"

#include <gtest/gtest.h>

namespace {

using tiz::Value;
using tiz::testsupport::SiblingFixture;

class SiblingImportTest : public tiz::test::DatabaseCommandTest
{
protected:
    void SetUp() override
    {
        tiz::test::DatabaseCommandTest::SetUp();
        // Without a server the base set-up has failed already: stop here,
        // or the body would run on a fixture that was never made.
        if (HasFailure())
            FAIL() << "no database to test on";
        if (tiz::test::onPostgres())
            GTEST_SKIP() << "the new database is a database file (SQLite)";
        tiz::core::PasswordHash::setIterations(1000);
        // The sibling's tables are shaped after this system's.
        ASSERT_TRUE(shapes.isReady());
        tiz::schema::DatabaseBuilder builder(shapes.connection(), {});
        ASSERT_TRUE(builder.createTables());
        fixture = std::make_unique<SiblingFixture>(shapes.connection());
        fixture->addAllTables();
        fixture->setRows(QStringLiteral("Customer"),
            { { { "CustomerKey", Value(5) }, { "CustomNomer", Value("C5") }, { "CompanyName", Value("Ärger €") } } });
        fixture->setRows(QStringLiteral("Invoice"),
            { { { "InvKey", Value(50) }, { "InvNomer", Value("INV-1") }, { "Customer", Value(5) },
                { "Total", Value(120.0) }, { "BalanceDue", Value(75.0) } } });
        // Paid in the sibling: the balance here is what is left, not the
        // sibling's own figure.
        fixture->setRows(QStringLiteral("Payment"),
            { { { "PaymentKey", Value(90) }, { "PaymentNomer", Value("P-1") }, { "Customer", Value(5) },
                { "Total", Value(99.5) } } });
        fixture->setRows(QStringLiteral("PaymentDetail"),
            { { { "InvKey", Value(50) }, { "Payment", Value("Invoice") }, { "PaymentNomer", Value("P-1") },
                { "PaidAmount", Value(99.5) } } });
        fixture->setRows(QStringLiteral("InvoiceDetail"),
            { { { "InvKey", Value(50) }, { "InvNomer", Value("INV-1") }, { "Quantity", Value(2.0) } } });
        source = folder.filePath(QStringLiteral("Sibling.mdb"));
    }
    void TearDown() override
    {
        frmLogin::unload();
        tiz::test::DatabaseCommandTest::TearDown();
    }
    void writeSource() { ASSERT_EQ(fixture->write(source), QString()); }
    // Writes the sibling file and the template, and gives the file's bytes
    // as written (nothing where it could not be written or read).
    QByteArray writtenSource()
    {
        if (!fixture->write(source).isEmpty()
            || !QFile::copy(tiz::test::builtAppDir() + "/Ginvent.ddb", folder.filePath("Ginvent.ddb")))
            return {};
        QFile written(source);
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    }
    void copyTemplate()
    {
        ASSERT_TRUE(QFile::copy(tiz::test::builtAppDir() + "/Ginvent.ddb", folder.filePath("Ginvent.ddb")));
    }
    QString setting(const QString &key)
    {
        return modINI::GetProfileValue(modINI::MainSettingsPath(), "InventoryMain", key, {});
    }
    qint64 count(const QString &from)
    {
        return Module1::gConnection->scalar("SELECT COUNT(*) FROM " + from).toInteger();
    }
    // Writes `bytes` as the sibling file and runs the import on it: it is
    // refused naming the file as damaged, and nothing of it is stored.
    void expectRefusedAsDamaged(const QByteArray &bytes, int run)
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        const QString created = folder.filePath(QStringLiteral("Damaged%1.idb").arg(run));
        // Answers of its own: where the damage shows decides whether the
        // new file is asked for at all.
        tiz::test::ScriptedResponder answers;
        answers.answerFile(source);
        answers.answerFile(created);
        EXPECT_FALSE(tiz::sibling::ImportFromSibling(host));
        const QString told = answers.lastPrompt();
        EXPECT_TRUE(told.contains(source) && told.contains("may be damaged")) << told.toStdString();
        if (setting("Database") == created) {
            EXPECT_EQ(count("Customer"), 0);
            EXPECT_EQ(count("Invoice"), 0);
        }
        tiz::ui::setResponder(&responder);
    }
    void answerLogin(const QString &name, const QString &password, bool ok)
    {
        responder.answerModal([name, password, ok](QDialog &dialog) {
            auto &login = static_cast<frmLogin &>(dialog);
            login.txtUserName->setText(name);
            login.txtPassword->setText(password);
            (ok ? login.cmdOK : login.cmdCancel)->click();
            return int(ok ? QDialog::Accepted : QDialog::Rejected);
        });
    }

    tiz::test::TestDatabase shapes;
    std::unique_ptr<SiblingFixture> fixture;
    QString source;
    tiz::test::ManualClock clock { QDateTime(QDate(2026, 12, 13), QTime(9, 0)) };
};

TEST_F(SiblingImportTest, TakesTheSiblingOverIntoANewDatabaseFile)
{
    writeSource();
    copyTemplate();
    const QString chosen = folder.filePath("Invent1226.idb");
    responder.answerFile(source);
    responder.answerFile(chosen);
    ASSERT_TRUE(tiz::sibling::ImportFromSibling(host));
    ASSERT_EQ(responder.files().size(), 2);
    EXPECT_EQ(responder.files()[0].title, "Open Pellam Rivirized izeziv database");
    EXPECT_EQ(responder.files()[1].title, "Create new database");
    EXPECT_TRUE(responder.files()[1].initialPath.endsWith("/Invent1226.idb"));
    EXPECT_EQ(setting("DatabaseVostra"), source);
    EXPECT_EQ(setting("Database"), chosen);
    EXPECT_EQ(host.calls.join(","), "dock,reset,load 1,select");
    ASSERT_TRUE(Module1::gConnection);
    EXPECT_EQ(Module1::gConnection->scalar("SELECT CustomNomer FROM Customer WHERE UserKey=5").toText(),
        QStringLiteral("C5 Ärger €"));
    EXPECT_EQ(Module1::gConnection->scalar("SELECT BalanceDue FROM Invoice WHERE UserKey=50").toDouble(), 20.5);
    EXPECT_EQ(Module1::gConnection
                  ->scalar("SELECT InvPay.BalanceDue FROM InvPay JOIN Invoice ON Invoice.InvKey = InvPay.InvKey "
                           "WHERE Invoice.UserKey=50")
                  .toDouble(),
        20.5);
    EXPECT_EQ(count("InvoiceDetail WHERE InvNomer='INV-1'"), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone";
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->objectName() == "frmWait" && window->isVisible()) << "the wait window is closed";
}

TEST_F(SiblingImportTest, WhereTheDialogsEndTheCommand)
{
    writeSource();
    struct Case
    {
        const char *name;
        bool withTemplate;
        QString sourceAnswer;
        QString newFileAnswer;
        bool existingAnsweredNo;
        const char *prompt;       // part of the last message, or ""
        bool vostraWritten;
        int fileDialogs;
    };
    const QString existing = folder.filePath("Existing.idb");
    const Case cases[] = {
        { "the first dialog cancelled", true, QString(), QString(), false, "", false, 1 },
        { "not an Access file", true, folder.filePath("Pradmoor.ini"), QString(), false, "not an Access database",
            true, 1 },
        { "the second dialog cancelled", true, source, QString(), false, "", true, 2 },
        { "an existing file, answered No", true, source, existing, true, "replace existing file", true, 2 },
        { "the template chosen", true, source, folder.filePath("Ginvent.ddb"), false, "template database cannot",
            true, 2 },
        { "no template", false, source, QString(), false, "is missing", true, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder.filePath("Ginvent.ddb"));
        if (c.withTemplate)
            copyTemplate();
        folder.writeFile("Existing.idb", "old");
        put("DatabaseVostra", QString());
        host.calls.clear();
        tiz::test::ScriptedResponder &answers = responder;
        const auto dialogsBefore = answers.files().size();
        answers.answerFile(c.sourceAnswer);
        if (c.fileDialogs == 2)
            answers.answerFile(c.newFileAnswer);
        if (c.existingAnsweredNo)
            answers.answerMessage(tiz::ui::vbNo);
        EXPECT_FALSE(tiz::sibling::ImportFromSibling(host));
        EXPECT_EQ(answers.files().size() - dialogsBefore, c.fileDialogs);
        EXPECT_TRUE(answers.lastPrompt().contains(QString::fromLatin1(c.prompt))) << answers.lastPrompt().toStdString();
        EXPECT_EQ(!setting("DatabaseVostra").isEmpty(), c.vostraWritten);
        EXPECT_TRUE(host.calls.isEmpty()) << "nothing closed: " << host.calls.join(",").toStdString();
        EXPECT_EQ(folder.readFile("Existing.idb"), QByteArray("old"));
    }
}

TEST_F(SiblingImportTest, AReaderThatCrashesOnTheFileEndsOnlyTheImport)
{
    writeSource();
    copyTemplate();
    // The reading program dies as libmdb does on a damaged file.
    const QString crashing = folder.filePath("crashing-reader.sh");
    folder.writeFile("crashing-reader.sh", "#!/bin/sh\nkill -SEGV $$\n");
    QFile::setPermissions(crashing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    tiz::sibling::MdbSource::setReaderProgram(crashing);
    const QString databaseBefore = setting("Database");
    responder.answerFile(source);
    const bool imported = tiz::sibling::ImportFromSibling(host);
    tiz::sibling::MdbSource::setReaderProgram(tiz::test::builtAppDir() + "/izeziv-mdbread");
    EXPECT_FALSE(imported);
    EXPECT_EQ(responder.lastPrompt(), "The file " + source + " cannot be read.\nIt may be damaged.");
    EXPECT_EQ(responder.files().size(), 1) << "no new database is asked for";
    EXPECT_EQ(setting("Database"), databaseBefore);
    // The program goes on: the same file is taken over once it can be read.
    responder.answerFile(source);
    responder.answerFile(folder.filePath("Invent1226.idb"));
    ASSERT_TRUE(tiz::sibling::ImportFromSibling(host));
    EXPECT_EQ(count("Customer WHERE UserKey=5"), 1);
}

TEST_F(SiblingImportTest, ASourceLoginIsAskedAndItsCancelEndsOnlyTheImport)
{
    fixture->setRows(QStringLiteral("Company"),
        { { { "CompanyKey", Value(1) }, { "AdminName", Value("Boss") }, { "AdminPwd", Value("s3cret") } } });
    writeSource();
    copyTemplate();
    int programEnds = 0;
    frmLogin::setProgramEnd([&programEnds] { ++programEnds; });

    responder.answerFile(source);
    answerLogin("boss", "s3cret", false);
    EXPECT_FALSE(tiz::sibling::ImportFromSibling(host));
    EXPECT_EQ(responder.files().size(), 1) << "no new file is asked for";
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(programEnds, 0);

    frmLogin::unload();
    responder.answerFile(source);
    answerLogin("boss", "s3cret", true);
    responder.answerFile(folder.filePath("Taken.idb"));
    EXPECT_TRUE(tiz::sibling::ImportFromSibling(host));
    ASSERT_TRUE(Module1::gConnection);
    EXPECT_TRUE(tiz::core::PasswordHash::matches(
        Module1::gConnection->scalar("SELECT AdminPwd FROM Company").toText(), "s3cret"));
}

TEST_F(SiblingImportTest, AFailedCopyLeavesTheNewFileAsTheTemplateMadeIt)
{
    fixture->setRows(QStringLiteral("Vendor"), { { { "VendorKey", Value(1) }, { "VendorNomer", Value("V1") } } });
    fixture->setRows(QStringLiteral("Product"),
        { { { "ProductKey", Value(4) }, { "ProductCode", Value(QString(70, QLatin1Char('x'))) } } });
    writeSource();
    copyTemplate();
    responder.answerFile(source);
    responder.answerFile(folder.filePath("Failed.idb"));
    EXPECT_FALSE(tiz::sibling::ImportFromSibling(host));
    EXPECT_TRUE(responder.lastPrompt().contains("Product, source row 1 (ProductKey 4)")) << responder.lastPrompt().toStdString();
    ASSERT_TRUE(Module1::gConnection) << "the new database stays the open one";
    EXPECT_EQ(setting("Database"), folder.filePath("Failed.idb"));
    EXPECT_EQ(count("Vendor"), 0);
    EXPECT_EQ(count("Customer"), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->objectName() == "frmWait" && window->isVisible()) << "the wait window is closed";
}

// The pages of a written Access file: 4 kB each, a data page marked 0x01,
// one of long values carrying "LVAL" after its owner field.
constexpr int kPage = 4096;

bool isLongValuePage(const QByteArray &bytes, qsizetype at)
{
    return bytes[at] == 0x01 && bytes.mid(at + 4, 4) == "LVAL";
}

// A file damaged as disks and copies damage them is refused, saying the
// file may be damaged, before anything of it is stored: a page of rows
// wiped (the table holds fewer rows than the file declares), the file cut
// short there, a long-value page overwritten (a memo points at no text).
TEST_F(SiblingImportTest, ADamagedFileIsRefusedBeforeAnythingOfItIsStored)
{
    std::vector<tiz::testsupport::SiblingRow> customers;
    for (int i = 1; i <= 400; ++i)
        customers.push_back({ { "CustomerKey", Value(i) }, { "CustomNomer", Value(QStringLiteral("C%1").arg(i)) },
                              { "CompanyName", Value(QStringLiteral("Customer number %1").arg(i)) },
                              { "Comments", Value(QString(i == 7 ? 1500 : 4, QLatin1Char('m'))) } });
    fixture->setRows(QStringLiteral("Customer"), customers);
    const QByteArray sound = writtenSource();
    ASSERT_FALSE(sound.isEmpty());
    // The last page of rows that are no long values, and the first long-value page.
    qsizetype lastRows = -1;
    qsizetype longValues = -1;
    for (qsizetype at = 3 * kPage; at + kPage <= sound.size(); at += kPage) {
        if (isLongValuePage(sound, at))
            longValues = longValues < 0 ? at : longValues;
        else if (sound[at] == 0x01)
            lastRows = at;
    }
    ASSERT_GT(lastRows, 0);
    ASSERT_GT(longValues, 0);
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    QByteArray wiped = sound;
    wiped.replace(lastRows, kPage, QByteArray(kPage, '\0'));
    QByteArray overwritten = sound;
    overwritten.replace(longValues, 16, QByteArray(16, '\xee'));
    const Case cases[] = {
        { "a page of rows wiped", wiped },
        { "cut short", sound.left(lastRows) },
        { "a long-value page overwritten", overwritten },
    };
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectRefusedAsDamaged(c.bytes, ++run);
    }
}

// A memo longer than a page is a chain of long-value rows. A sound chain
// is taken whole; a chain whose link points past the file's end, that ends
// before the memo's length or that loops back on itself is refused as the
// damage it is (the library would give an empty, a cut or an endlessly
// repeated text, and follow a loop of rows that add no text for good).
TEST_F(SiblingImportTest, AMemoWhoseChainOfPagesIsDamagedIsRefused)
{
    const QString longMemo = QString(20000, QLatin1Char('m')) + QStringLiteral("end");
    fixture->setRows(QStringLiteral("Customer"),
        { { { "CustomerKey", Value(5) }, { "CustomNomer", Value("C5") }, { "Comments", Value(longMemo) } },
          { { "CustomerKey", Value(6) }, { "CustomNomer", Value("C6") }, { "Comments", Value("short") } } });
    const QByteArray sound = writtenSource();
    ASSERT_FALSE(sound.isEmpty());

    responder.answerFile(source);
    responder.answerFile(folder.filePath("Sound.idb"));
    ASSERT_TRUE(tiz::sibling::ImportFromSibling(host)) << responder.lastPrompt().toStdString();
    EXPECT_EQ(Module1::gConnection->scalar("SELECT Comments FROM Customer WHERE UserKey = 5").toText(),
        longMemo);

    // The chain's rows, one a page, were written last first: the memo
    // begins at the last long-value page's first row.
    std::vector<qsizetype> chainPages;
    for (qsizetype at = 3 * kPage; at + kPage <= sound.size(); at += kPage)
        if (isLongValuePage(sound, at))
            chainPages.push_back(at);
    ASSERT_GE(chainPages.size(), 3u);
    const auto rowStart = [&](qsizetype page) {
        const auto *bytes = reinterpret_cast<const unsigned char *>(sound.constData() + page);
        return page + ((bytes[14] | bytes[15] << 8) & 0x1fff);
    };
    const auto withLink = [&](qsizetype page, quint32 link) {
        QByteArray bytes = sound;
        for (int i = 0; i < 4; ++i)
            bytes[rowStart(page) + i] = char((link >> (8 * i)) & 0xff);
        return bytes;
    };
    const qsizetype first = chainPages.back();
    const qsizetype middle = chainPages[chainPages.size() / 2];
    const auto pointerOf = [](qsizetype page) { return quint32(page / kPage) << 8; };
    // The memo's first row cut to its link alone, the link pointing at
    // that row: a chain of rows that add no text, round and round.
    QByteArray noText = sound;
    const qsizetype linkOnly = first + kPage - 4;
    noText[first + 14] = char(linkOnly - first);
    noText[first + 15] = char((linkOnly - first) >> 8);
    for (int i = 0; i < 4; ++i)
        noText[linkOnly + i] = char((pointerOf(first) >> (8 * i)) & 0xff);
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        { "a link past the file's end", withLink(first, quint32(sound.size() / kPage + 40) << 8) },
        { "a chain ended early", withLink(first, 0) },
        { "a chain looping on itself", withLink(middle, pointerOf(middle)) },
        { "a chain looping back to its start", withLink(chainPages.front(), pointerOf(first)) },
        { "a chain of rows that add no text, looping", noText },
    };
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectRefusedAsDamaged(c.bytes, ++run);
    }
}

// Stopped while it copies, the import leaves the new file as the template
// made it, and says so.
TEST_F(SiblingImportTest, AStoppedCopyLeavesTheNewFileAsTheTemplateMadeIt)
{
    fixture->setRows(QStringLiteral("Vendor"), { { { "VendorKey", Value(1) }, { "VendorNomer", Value("V1") } } });
    writeSource();
    copyTemplate();
    responder.answerFile(source);
    responder.answerFile(folder.filePath("Stopped.idb"));
    int reports = 0;
    tiz::test::WorkWatch watch([&reports](WorkProgress &window) {
        return window.objectName() == "frmImportProgress" && ++reports == 3;
    });
    EXPECT_FALSE(tiz::sibling::ImportFromSibling(host));
    EXPECT_TRUE(watch.stopChosen);
    EXPECT_EQ(responder.lastPrompt(), "The import was stopped: nothing of it is stored.");
    ASSERT_TRUE(Module1::gConnection) << "the new database stays the open one";
    EXPECT_EQ(count("Vendor"), 0);
    EXPECT_EQ(count("Customer"), 0);
}

// Stop while the reading program reads a table ends that program at once
// (not at its time limit): the import ends stopped, nothing of it stored.
TEST_F(SiblingImportTest, StopWhileATableIsReadEndsTheReadingAndStoresNothing)
{
    writeSource();
    copyTemplate();
    // The real reader, but one that never ends on the customers; it leaves
    // a mark once it is reading them.
    const QString reading = folder.filePath("reading-customers");
    const QString slow = folder.filePath("slow-reader.sh");
    folder.writeFile("slow-reader.sh",
        ("#!/bin/sh\ncase \" $* \" in *\" --table Customer \"*) : > '" + reading + "'; exec sleep 600;; esac\nexec '"
            + tiz::test::builtAppDir() + "/izeziv-mdbread\' \"$@\"\n")
            .toUtf8());
    QFile::setPermissions(slow, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    tiz::sibling::MdbSource::setReaderProgram(slow);
    const auto readerBack = qScopeGuard([] {
        tiz::sibling::MdbSource::setReaderProgram(tiz::test::builtAppDir() + "/izeziv-mdbread");
    });
    responder.answerFile(source);
    responder.answerFile(folder.filePath("StoppedReading.idb"));
    tiz::test::WorkWatch watch([&reading](WorkProgress &window) {
        return window.objectName() == "frmImportProgress" && QFile::exists(reading);
    });
    EXPECT_FALSE(tiz::sibling::ImportFromSibling(host));
    EXPECT_TRUE(watch.stopChosen);
    EXPECT_EQ(responder.lastPrompt(), "The import was stopped: nothing of it is stored.");
    ASSERT_TRUE(Module1::gConnection) << "the new database stays the open one";
    EXPECT_EQ(count("Customer"), 0);
    EXPECT_EQ(count("Invoice"), 0);
}

} // namespace
