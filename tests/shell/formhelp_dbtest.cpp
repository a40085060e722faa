// Every form's Help button, clicked in the shown form, opens the program's
// help file as the main window's Help entry does; no form answers that its
// help is missing.

#include "admin/company.h"
#include "admin/security.h"
#include "core/files/urlopener.h"
#include "lists/documents/invoicelist1.h"
#include "lists/filter/filter.h"
#include "lists/masterdata/customerlist1.h"
#include "lists/pickers/customerlistn.h"
#include "lists/pickers/invoicelist.h"
#include "masterdata/party/custdet.h"
#include "masterdata/item/produdet.h"
#include "support/companydatabasetest.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <QPushButton>
#include <QUrl>
#include <functional>
#include <memory>

using namespace tiz;

namespace {

// Fixture for the Help buttons: it passes Views::With to the database fixture, routes every URL
// the program opens into opened instead of a viewer, and writes a help file into the temporary app
// folder.
class FormHelpTest : public test::CompanyDatabaseTest
{
protected:
    FormHelpTest() : CompanyDatabaseTest(Views::With) {}
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        // The handler records the URL and reports success, so no form goes on to tell the user the
        // file could not be opened.
        core::UrlOpener::setHandler([this](const QUrl &url) {
            opened << url;
            return true;
        });
        // The help file must exist under this name; each click is expected to open exactly this
        // file's path.
        folder.writeFile("kelmot.chm", "help");
    }
    // Removing the handler keeps it from writing into opened after this fixture is gone.
    void TearDown() override { core::UrlOpener::setHandler({}); }

    test::TemporaryAppFolder folder;
    test::ScriptedResponder answers;
    // One Filter is shared by the list forms through setFilter; it outlives each form made in the
    // loop.
    Filter filter;
    QList<QUrl> opened;
};

TEST_F(FormHelpTest, EveryFormsHelpButtonOpensTheHelpFile)
{
    struct Form
    {
        const char *name;
        std::function<std::unique_ptr<QWidget>()> make;
        std::function<QPushButton *(QWidget &)> help;
    };
    // Every form here finds its Help button by the object name cmdHelp.
    auto named = [](QWidget &form) { return form.findChild<QPushButton *>(QStringLiteral("cmdHelp")); };
    const Form forms[] = {
        {"Company",
         [this] {
             auto form = std::make_unique<Company>(db());
             form->load();
             return std::unique_ptr<QWidget>(std::move(form));
         },
         named},
        {"Security",
         [this] {
             auto form = std::make_unique<Security>(db());
             form->load();
             return std::unique_ptr<QWidget>(std::move(form));
         },
         named},
        {"CustDet",
         [this] {
             auto form = std::make_unique<masterdata::CustDet>(db());
             form->pbNew = true;
             form->load();
             return std::unique_ptr<QWidget>(std::move(form));
         },
         named},
        {"ProduDet",
         [this] {
             auto form = std::make_unique<masterdata::ProduDet>(db());
             form->pbRegim = QStringLiteral("Product");
             form->load();
             return std::unique_ptr<QWidget>(std::move(form));
         },
         named},
        {"CustomerListN",
         [this] {
             // List forms get regim, connection and filter before Form_Load runs.
             auto form = std::make_unique<CustomerListN>();
             form->regim = QStringLiteral("Customer");
             form->setConnection(&db());
             form->setFilter(&filter);
             form->Form_Load();
             return std::unique_ptr<QWidget>(std::move(form));
         },
         named},
        {"InvoiceList",
         [this] {
             auto form = std::make_unique<InvoiceList>();
             form->regim = QStringLiteral("Invoice");
             form->setConnection(&db());
             form->setFilter(&filter);
             form->Form_Load();
             return std::unique_ptr<QWidget>(std::move(form));
         },
         named},
        {"CustomerList1",
         [this] {
             auto form = std::make_unique<CustomerList1>();
             form->regim = QStringLiteral("Customer");
             form->setConnection(&db());
             form->setFilter(&filter);
             // CustomerList1 is filled with LoadList instead of Form_Load.
             form->LoadList();
             return std::unique_ptr<QWidget>(std::move(form));
         },
         named},
    };
    // Any message a form raises is answered with vbOK; the count taken per form shows whether one
    // was raised.
    answers.setDefaultMessageAnswer(ui::vbOK);
    for (const Form &f : forms) {
        SCOPED_TRACE(f.name);
        // The shared filter's pbFilterIni is reset, so each form starts from the same filter state
        // whatever the one before left.
        filter.pbFilterIni = false;
        opened.clear();
        std::unique_ptr<QWidget> form = f.make();
        form->show();
        // Counting after show() leaves out messages raised while loading, so only those from the
        // click are compared.
        const int messages = int(answers.messages().size());
        QPushButton *help = f.help(*form);
        ASSERT_NE(help, nullptr);
        help->click();
        // A click opens exactly one URL: the local file URL of kelmot.chm in the app folder.
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0], QUrl::fromLocalFile(folder.filePath("kelmot.chm")));
        EXPECT_EQ(answers.messages().size(), messages) << answers.lastPrompt().toStdString();
        // Closed before the unique_ptr destroys it at the end of the iteration.
        form->close();
    }
}

} // namespace
