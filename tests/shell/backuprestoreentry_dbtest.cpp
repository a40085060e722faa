// A backup or a restore, run from the main window's File menu (the server
// database's on the PostgreSQL run, the database file's on the SQLite run),
// leaves the entry the user chose in the navigation list as it was: the
// same heading, the same menus and the same docked form while it asks and
// works. A backup, and a restore answered No or refused, leave that very
// form docked; after a restore, that entry is docked on the restored
// company with what the user had set in it (the report wizard's report,
// ticks, rows and header).

#include "core/connection/database.h"
#include "core/database/czip.h"
#include "core/settings/modini.h"
#include "core/windows/dialogs/frmloginsql.h"
#include "db/databasebuilder.h"
#include "reports/wizard/reportlistdin.h"
#include "shell/docking/dockedforms.h"
#include "shell/docking/listforms.h"
#include "shell/docking/reportwizardform.h"
#include "shell/frmmain.h"
#include "shell/navigationlist.h"
#include "support/qstringprinter.h"
#include "support/scriptedresponder.h"
#include "support/serverloginsettings.h"
#include "support/temporaryappfolder.h"
#include "support/testdatabase.h"
#include "support/testenv.h"
#include "support/workwatch.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using tiz::reports::ReportListDin;

constexpr int kReportsTab = 11;
constexpr int kCustomersTab = 6;
// The last step of each restore, at which the company's connection is
// closed: the server's and the file's.
const QStringList kLastSteps { QStringLiteral("Putting the restored company in place."),
    QStringLiteral("Putting the restored file in place.") };

// What the menu bar shows: each visible top-level menu with its visible
// entries.
QStringList menusShown(frmMain &window)
{
    QStringList shown;
    for (QAction *top : window.menuBar()->actions()) {
        if (!top->isVisible() || !top->menu())
            continue;
        QStringList entries;
        for (QAction *entry : top->menu()->actions())
            if (entry->isVisible() && !entry->isSeparator())
                entries << entry->text();
        shown << top->text() + QStringLiteral(": ") + entries.join(QStringLiteral(", "));
    }
    return shown;
}

// Every control of the wizard the user sets, as it stands.
QStringList wizardControls(ReportListDin &wizard)
{
    QStringList state { QStringLiteral("report ") + wizard.ListReports->currentText(),
        QStringLiteral("filter %1").arg(wizard.chkFilter->isChecked()), QStringLiteral("header ") + wizard.mbHeader };
    for (std::size_t r = 0; r < std::size_t(ReportListDin::RowCount); ++r)
        state << QStringLiteral("row %1: %2 %3 [%4] [%5] shown %6 sum %7 group %8 sort %9")
                     .arg(r)
                     .arg(wizard.Combo1[r]->currentText(), wizard.Combo2[r]->currentText(), wizard.Text1[r]->text(),
                          wizard.Text2[r]->text())
                     .arg(wizard.chkReport[r]->isChecked())
                     .arg(wizard.sbtTotal[r]->isChecked())
                     .arg(wizard.grpReport[r]->isChecked())
                     .arg(wizard.srtReport[r]->isChecked());
    return state;
}

class BackupRestoreEntry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Module1::CloseConnection();
        frmLoginSQL::unload();
        responder.setDefaultMessageAnswer(tiz::ui::vbOK);
        if (tiz::test::onPostgres())
            useServerCompany();
        else
            useCompanyFile();
        if (HasFatalFailure())
            return;
        tiz::shell::installListForms();
        tiz::shell::installReportWizardForm();
        window = std::make_unique<frmMain>();
        window->restoreNavigation();
        window->LoadConnectionSettings(tiz::test::onPostgres() ? "2" : "1");
        ASSERT_TRUE(Module1::OpenConnection());
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(Module1::gConnection->execute(
                "INSERT INTO Customer (CustomNomer, FullName, CompanyName) VALUES (?, ?, ?)",
                { tiz::Value(QStringLiteral("C%1").arg(i)), tiz::Value(QStringLiteral("Customer %1").arg(i)),
                    tiz::Value(QStringLiteral("Company %1").arg(i)) }));
    }
    void TearDown() override
    {
        window.reset();
        Module1::CloseConnection();
        frmLoginSQL::unload();
        for (const tiz::shell::DockedFormKind kind : { tiz::shell::DockedFormKind::MasterDataList,
                 tiz::shell::DockedFormKind::DocumentList, tiz::shell::DockedFormKind::ReportWizard })
            tiz::shell::DockedForms::install(kind, {});
    }

    void put(const QString &key, const QString &value)
    {
        ASSERT_TRUE(modINI::PutProfileValue(modINI::MainSettingsPath(), "InventoryMain", key, value));
    }
    void useServerCompany()
    {
        ASSERT_TRUE(server.isReady());
        tiz::schema::DatabaseBuilder builder(server.connection());
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        ASSERT_TRUE(server.connection().execute("INSERT INTO Company (CompanyNomer, TaxHead) VALUES ('01', '1.1.0')"));
        ASSERT_TRUE(tiz::test::putServerLogin(server.parameters()));
        // The restore replaces the database; no session of the test may hold it.
        server.connection().close();
        // A database file the settings can name, as the window looks for one.
        folder.writeFile("Invent.idb", "db");
    }
    void useCompanyFile()
    {
        companyFile = folder.filePath("Invent.idb");
        ASSERT_TRUE(QFile::copy(tiz::test::builtAppDir() + "/Ginvent.ddb", companyFile));
        QFile::setPermissions(companyFile, QFile::ReadOwner | QFile::WriteOwner);
        put("Database", "'" + companyFile + "'");
    }

    // Chooses the entry of `tab` in the navigation list, as a click does.
    void choose(int tab)
    {
        window->List1->selectRow(window->List1->rowOfTab(tab));
        ASSERT_NE(window->dockedForm(), nullptr);
    }
    ReportListDin *wizard() const
    {
        return window->dockedForm() ? qobject_cast<ReportListDin *>(window->dockedForm()->widget()) : nullptr;
    }
    int rowsListed() const
    {
        const auto *grid = window->dockedForm()->widget()->findChild<QAbstractItemView *>("DataGrid1");
        return grid && grid->model() ? grid->model()->rowCount() : -1;
    }
    // The report, rows, filter and header a user sets in the wizard.
    void setWizard()
    {
        ReportListDin &form = *wizard();
        form.ListReports->setCurrentIndex(2);
        form.chkReport[0]->click();
        form.chkReport[3]->click();
        form.sbtTotal[3]->click();
        form.Combo1[1]->setCurrentIndex(4);
        form.Combo2[1]->setCurrentIndex(form.Combo2[1]->findText("="));
        form.Text1[1]->setText("typed");
        form.srtReport[2]->click();
        if (form.Picture2->isVisibleTo(&form))
            form.grpReport[4]->click();
        form.chkFilter->click();
        responder.answerInput(QString("The header typed"));
        window->runMenuEntry("mnuRHeader");
    }

    // The company as it is now, in an archive made through the window's
    // own backup command.
    QString backUp(const QString &name = QStringLiteral("company"))
    {
        const QString archive = folder.filePath(name + ".zip");
        responder.answerFile(archive);
        if (tiz::test::onPostgres()) {
            answerLogin();
            window->runMenuEntry("mnuBackupSQL");
        } else {
            window->runMenuEntry("mnuFileSaveAs");
        }
        EXPECT_TRUE(QFile::exists(archive)) << responder.lastPrompt().toStdString();
        return archive;
    }
    // An archive whose one entry, named as a backup's, holds no company.
    QString damagedBackup()
    {
        const QString entry = folder.filePath(tiz::test::onPostgres() ? "damaged/QuorlSQL.dat" : "damaged/Invent.idb");
        QDir().mkpath(folder.filePath("damaged"));
        QFile file(entry);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        cZip zip;
        zip.ZipFile = folder.filePath("damaged.zip");
        zip.AddFileSpec(entry);
        EXPECT_TRUE(zip.Zip());
        return zip.ZipFile;
    }
    // Restores `archive` over the company through the window's own command;
    // `meanwhile` runs when the restore asks whether to replace the
    // company, answered `replace`.
    void restore(const QString &archive, int replace, std::function<void()> meanwhile)
    {
        responder.answerFile(archive);
        if (tiz::test::onPostgres()) {
            answerLogin();
            responder.answerMessageAfter(std::move(meanwhile), replace);
            window->runMenuEntry("mnuRestoreSQL");
        } else {
            responder.answerFile(companyFile);
            responder.answerMessageAfter(std::move(meanwhile), replace);
            window->runMenuEntry("mnuRestoreAccess");
        }
    }
    void answerLogin()
    {
        const QString password = server.parameters().password;
        responder.answerModal([password](QDialog &dialog) {
            auto &login = static_cast<frmLoginSQL &>(dialog);
            login.txtPassword->setText(password);
            login.cmdOK->click();
            return int(QDialog::Accepted);
        });
    }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder responder;
    tiz::test::TestDatabase server;
    QString companyFile;
    std::unique_ptr<frmMain> window;
};

enum class Outcome { Restored, NotReplaced, Refused };

struct EntryCase
{
    const char *name;
    int tab;
    Outcome outcome; // No to "replace the company?"; Refused: a damaged backup
};

const EntryCase kEntryCases[] = {
    { "the report wizard, restored", kReportsTab, Outcome::Restored },
    { "the report wizard, not replaced", kReportsTab, Outcome::NotReplaced },
    { "the report wizard, a damaged backup", kReportsTab, Outcome::Refused },
    { "the customer list, restored", kCustomersTab, Outcome::Restored },
    { "the customer list, not replaced", kCustomersTab, Outcome::NotReplaced },
    { "the customer list, a damaged backup", kCustomersTab, Outcome::Refused },
};

TEST_F(BackupRestoreEntry, TheChosenEntryStandsThroughARestoreWithWhatTheUserSetInIt)
{
    const QString archive = backUp();
    const QString damaged = damagedBackup();
    for (const EntryCase &c : kEntryCases) {
        SCOPED_TRACE(c.name);
        // Rows made after the backup: the restore takes them away.
        ASSERT_TRUE(Module1::OpenConnection());
        ASSERT_TRUE(Module1::gConnection->execute(
            "INSERT INTO Customer (CustomNomer, FullName, CompanyName) VALUES ('LATE', 'Late customer', 'Late')"));
        // Docked anew, as the user comes to it from another entry.
        choose(c.tab == kReportsTab ? kCustomersTab : kReportsTab);
        choose(c.tab);
        if (c.tab == kReportsTab)
            setWizard();
        const QString heading = window->Label5->text();
        const QStringList menus = menusShown(*window);
        const QStringList controls = wizard() ? wizardControls(*wizard()) : QStringList();
        const int listed = wizard() ? -1 : rowsListed();
        const QPointer<QWidget> before = window->dockedForm()->widget();

        // The restore's own window: at each step it reports, whether the form
        // docked when the restore began is docked still, and what the heading
        // and the menus show.
        tiz::test::WorkWatch watch;
        QStringList steps, stepsWithoutTheForm, headings;
        QList<QStringList> menusAtSteps;
        watch.onReport = [&](WorkProgress &progress) {
            const QString step = progress.Label1->text();
            steps << step;
            const bool docked = before && window->dockedForm() && window->dockedForm()->widget() == before;
            if (!docked && !kLastSteps.contains(step))
                stepsWithoutTheForm << step;
            headings << window->Label5->text();
            menusAtSteps << menusShown(*window);
        };
        bool askedWithTheFormDocked = false;
        QStringList menusWhenAsked;
        const bool replaced = c.outcome == Outcome::Restored;
        restore(c.outcome == Outcome::Refused ? damaged : archive,
                c.outcome == Outcome::NotReplaced ? tiz::ui::vbNo : tiz::ui::vbYes, [&] {
            askedWithTheFormDocked = window->dockedForm() && window->dockedForm()->widget() == before;
            menusWhenAsked = menusShown(*window);
        });
        EXPECT_TRUE(responder.allAnswersUsed()) << responder.lastPrompt().toStdString();
        if (c.outcome != Outcome::NotReplaced) {
            EXPECT_TRUE(responder.lastPrompt().contains(replaced ? " Restored Successfully" : " Restored Not Successfull"))
                << responder.lastPrompt().toStdString();
        }

        // While the restore asks and works: the same form, heading and menus.
        EXPECT_TRUE(askedWithTheFormDocked);
        EXPECT_EQ(menusWhenAsked, menus);
        EXPECT_EQ(stepsWithoutTheForm, QStringList());
        for (qsizetype i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(headings[i], heading) << steps[i].toStdString();
            EXPECT_EQ(menusAtSteps[i], menus) << steps[i].toStdString();
        }
        if (replaced) {
            ASSERT_FALSE(steps.isEmpty());
            EXPECT_TRUE(kLastSteps.contains(steps.last())) << steps.last().toStdString();
        }

        // After it: the entry chosen, its menus and what the user set in it.
        ASSERT_NE(window->dockedForm(), nullptr);
        EXPECT_EQ(window->List1->selectedTab(), c.tab);
        EXPECT_EQ(window->Label5->text(), heading);
        EXPECT_EQ(menusShown(*window), menus);
        if (!replaced) {
            EXPECT_EQ(window->dockedForm()->widget(), before.data()) << "the form docked anew";
        }
        if (c.tab == kReportsTab) {
            ASSERT_NE(wizard(), nullptr);
            EXPECT_EQ(wizardControls(*wizard()).join("\n"), controls.join("\n"));
        } else {
            // On the restored company when replaced, without the late row.
            EXPECT_EQ(rowsListed(), listed - (replaced ? 1 : 0));
        }
        if (!replaced) {
            ASSERT_TRUE(Module1::gConnection->execute("DELETE FROM Customer WHERE CustomNomer = 'LATE'"));
        }
    }
}

TEST_F(BackupRestoreEntry, ABackupLeavesTheChosenFormAsTheUserLeftIt)
{
    for (const int tab : { kReportsTab, kCustomersTab }) {
        SCOPED_TRACE(tab);
        choose(tab);
        if (tab == kReportsTab)
            setWizard();
        const QStringList menus = menusShown(*window);
        const QStringList controls = wizard() ? wizardControls(*wizard()) : QStringList();
        const QPointer<QWidget> before = window->dockedForm()->widget();

        tiz::test::WorkWatch watch;
        QStringList stepsWithoutTheForm;
        watch.onReport = [&](WorkProgress &progress) {
            if (!before || !window->dockedForm() || window->dockedForm()->widget() != before
                || menusShown(*window) != menus)
                stepsWithoutTheForm << progress.Label1->text();
        };
        backUp(QStringLiteral("tab%1").arg(tab));
        EXPECT_FALSE(watch.reports.isEmpty());
        EXPECT_EQ(stepsWithoutTheForm, QStringList());

        ASSERT_NE(window->dockedForm(), nullptr);
        EXPECT_EQ(window->dockedForm()->widget(), before.data()) << "the form docked anew";
        EXPECT_EQ(menusShown(*window), menus);
        if (tab == kReportsTab) {
            ASSERT_NE(wizard(), nullptr);
            EXPECT_EQ(wizardControls(*wizard()).join("\n"), controls.join("\n"));
        }
    }
    EXPECT_TRUE(responder.allAnswersUsed());
}

}  // namespace
