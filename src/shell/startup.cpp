#include "shell/startup.h"

#include "admin/adminforms.h"
#include "core/connection/database.h"
#include "core/database/commandhelpers.h"
#include "core/login/frmlogin.h"
#include "core/lookupeditors/lookupeditorinstaller.h"
#include "lists/pickers/pickerinstaller.h"
#include "core/settings/edition.h"
#include "core/settings/globals.h"
#include "core/settings/mainfontsettings.h"
#include "core/settings/modini.h"
#include "core/windows/placement/windowsonshow.h"
#include "layouts/preview/fixedlayoutcaptions.h"
#include "layouts/preview/fixedlayoutpreview.h"
#include "documents/payments/paymenteditorinstaller.h"
#include "documents/purchasing/adjustment/adjustmenteditorinstaller.h"
#include "documents/purchasing/order/purchaseorderinstaller.h"
#include "documents/purchasing/receiving/receivinginstaller.h"
#include "documents/pos/posinstaller.h"
#include "documents/sales/salesinstaller.h"
#include "documents/stockmove/stockmoveinstaller.h"
#include "masterdata/item/itemeditorinstaller.h"
#include "masterdata/party/partyeditorsinstaller.h"
#include "platform/ui/dialogs.h"
#include "shell/docking/listforms.h"
#include "shell/docking/reportwizardform.h"
#include "shell/frmmain.h"
#include "templates/options/templateservices.h"
#include "preview/labels/labelsheetpreview.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace Module1 {

frmMain *gMainForm = nullptr;

frmMain *Main()
{
    LoadMainFont();
    // Every window fits its screen and names its controls as it shows.
    tiz::core::WindowsOnShow::install();
    gMainForm = new frmMain;
    gMainForm->setAttribute(Qt::WA_DeleteOnClose);
    gIsAdmin = true;
    gAppTitle = kApplicationTitle;
    tiz::ui::setApplicationTitle(gAppTitle);
    gNoQuickBooks = IsNoQuickBooksEdition(QCoreApplication::applicationName());
    // Every setting then reads as the empty text: say why before going on.
    const QString settingsProblem = modINI::SettingsFileProblem(modINI::MainSettingsPath());
    if (!settingsProblem.isEmpty())
        tiz::ui::msgBox(settingsProblem);
    // What backups, restores and readings killed before their end left in
    // the work folders and beside the user's files.
    DatabaseCommandSteps::removeWhatKilledRunsLeft();
    // The "<Add new>" entries of the combo boxes open the lookup editors.
    tiz::core::installLookupEditors([] { return OpenConnection() ? gConnection.get() : nullptr; });
    tiz::masterdata::installItemEditor([] { return OpenConnection() ? gConnection.get() : nullptr; });
    tiz::admin::installAdministrationForms(
        [] { return OpenConnection() ? gConnection.get() : nullptr; });
    tiz::masterdata::installPartyEditors([] { return OpenConnection() ? gConnection.get() : nullptr; });
    // A cancelled login ends the program, once its event loop runs.
    frmLogin::setProgramEnd([] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    });
    // Built-in templates and the template combos' "<Add new>".
    tiz::templates::installTemplateServices([] { return OpenConnection() ? gConnection.get() : nullptr; });
    tiz::preview::installLabelSheetPreview();
    // The customer and vendor lists' statements.
    tiz::layouts::installStatementPreview();
    // Page Options' hints: what the fixed layouts print for a caption nobody gave.
    tiz::layouts::installFixedLayoutCaptions();
    // The sales document editor for the lists and Create New.
    tiz::documents::installSalesEditors([] { return OpenConnection() ? gConnection.get() : nullptr; });
    // The purchase order; the work order and the transfer.
    tiz::documents::installPurchaseOrderEditor([] { return OpenConnection() ? gConnection.get() : nullptr; });
    tiz::documents::installStockMoveEditors([] { return OpenConnection() ? gConnection.get() : nullptr; });
    // The payment editor and the applied-payments viewer.
    tiz::documents::installPaymentEditors([] { return OpenConnection() ? gConnection.get() : nullptr; });
    // The inventory adjustment.
    tiz::documents::installAdjustmentEditor([] { return OpenConnection() ? gConnection.get() : nullptr; });
    // The item receipt editor.
    tiz::documents::installReceivingEditor([] { return OpenConnection() ? gConnection.get() : nullptr; });
    // The point of sale and its options.
    tiz::documents::installPointOfSale([] { return OpenConnection() ? gConnection.get() : nullptr; });
    // The lists the navigation list docks.
    tiz::shell::installListForms();
    tiz::shell::installReportWizardForm();
    tiz::lists::installPickers();
    gMainForm->load();
    gMainForm->show();
    return gMainForm;
}

}  // namespace Module1
