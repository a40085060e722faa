// The master-data list is docked through the factory table: every tab of
// the kind gets a CustomerList1 in its mode, and forwarded commands reach it.

#include "core/connection/database.h"
#include "db/databasebuilder.h"
#include "lists/masterdata/customerlist1.h"
#include "shell/docking/dockedforms.h"
#include "shell/docking/listforms.h"
#include "shell/docking/tabdescriptor.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "support/testdatabase.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace tiz::shell;

TEST(ListForms, EveryMasterDataTabDocksItsList)
{
    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder answers;
    tiz::test::TestDatabase database;
    ASSERT_TRUE(database.isReady());
    tiz::schema::DatabaseBuilder builder(database.connection());
    ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
    // The global connection is set before the factories are installed, and it is reset at the end
    // of the test.
    Module1::gConnection = database.openAnother();
    installListForms();

    QWidget panel;
    int docked = 0;
    // Tab numbers 1 to 25 are scanned. A number with no descriptor is skipped, as is any tab of
    // another kind.
    for (int tab = 1; tab <= 25; ++tab) {
        const TabDescriptor *row = findTab(tab);
        if (!row || row->kind != DockedFormKind::MasterDataList)
            continue;
        DockRequest request;
        request.tab = tab;
        request.regim = QString::fromLatin1(row->regim);
        // -1 is the same party value the docking log shows for the master-data tabs, as in "create
        // 2 Vendor -1".
        request.pbCustomer = -1;
        request.panel = &panel;
        std::unique_ptr<DockedForm> form
            = DockedForms::create(DockedFormKind::MasterDataList, request);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->load()) << row->regim;
        auto *list = qobject_cast<CustomerList1 *>(form->widget());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->regim, request.regim);
        EXPECT_TRUE(list->mbLoaded);
        // A refresh forwarded through runCommand must leave the list loaded.
        form->runCommand(DockedCommand::cmdRefresh_Click);
        EXPECT_TRUE(list->mbLoaded) << row->regim;
        form->saveState();
        ++docked;
    }
    // Exactly 12 tabs between 1 and 25 are of the master-data kind.
    EXPECT_EQ(docked, 12);
    // Installing an empty factory removes this kind's registration, so later code in the same
    // process does not get CustomerList1.
    DockedForms::install(DockedFormKind::MasterDataList, {});
    Module1::gConnection.reset();
}
