/*
 * Wraps the master-data list CustomerList1 and the document list InvoiceList1 as docked forms and
 * installs their factories. The DockedList template builds the form on the docking panel, copies
 * the request's mode and party, and forwards loading, column sorting and state saving. Each
 * subclass maps the commands it knows onto its form's handlers and ignores the rest.
 */
#include "shell/docking/listforms.h"

#include "lists/filter/filter.h"
#include "lists/documents/invoicelist1.h"
#include "lists/masterdata/customerlist1.h"
#include "shell/docking/dockedforms.h"

#include <QPointer>

namespace tiz::shell {

namespace {

    // A list window as the main window sees a docked form; the kinds
    // differ in the commands they take.
    template<typename Form>
    class DockedList : public DockedForm
    {
    public:
        // The form is created with the panel as its parent. Its menu window is the panel's
        // top-level window, set only when a panel was given.
        explicit DockedList(const DockRequest &request)
            : m_form(new Form(request.panel))
        {
            m_form->regim = request.regim;
            m_form->pbCustomer = request.pbCustomer;
            if (request.panel)
                m_form->setMenuWindow(request.panel->window());
            // A list docked anew reads its stored criteria.
            Filter::instance().pbFilterIni = false;
        }
        // The QPointer is null if the form was already deleted, for instance with its parent
        // panel, and deleting null does nothing.
        ~DockedList() override { delete m_form.data(); }

        // Gives null once the form is gone, through the QPointer.
        QWidget *widget() override { return m_form; }
        bool load() override { return m_form->LoadList(); }
        void headClick(int column) override { m_form->DataGrid1_HeadClick(column); }
        void saveState() override { m_form->saveState(); }

    protected:
        QPointer<Form> m_form;
    };

    class DockedMasterDataList : public DockedList<CustomerList1>
    {
    public:
        using DockedList::DockedList;

        void runCommand(DockedCommand command) override
        {
            CustomerList1 &f = *m_form;
            switch (command) {
            case DockedCommand::cmdNew_Click:
                f.cmdNew_Click();
                break;
            case DockedCommand::cmdEdit_Click:
                f.cmdEdit_Click();
                break;
            case DockedCommand::cmdDelete_Click:
                f.cmdDelete_Click();
                break;
            case DockedCommand::cmdFind_Click:
                f.cmdFind_Click();
                break;
            case DockedCommand::cmdCustomerData_Click:
                f.cmdCustomerData_Click();
                break;
            case DockedCommand::cmdPrintLabel_Click:
                f.cmdPrintLabel_Click();
                break;
            case DockedCommand::cmdPrint_Click:
                f.cmdPrint_Click();
                break;
            case DockedCommand::mnuExport_Click:
                f.mnuExport_Click();
                break;
            case DockedCommand::mnuImport_Click:
                f.mnuImport_Click();
                break;
            case DockedCommand::mnuUpdateXls:
                f.mnuUpdateXls();
                break;
            // Both export commands run the same handler for this list.
            case DockedCommand::ExportQB:
            case DockedCommand::mnuExportQB_Click:
                f.mnuExportQB_Click();
                break;
            case DockedCommand::mnuImportQB_Click:
                f.mnuImportQB_Click();
                break;
            case DockedCommand::cmdRefresh_Click:
                f.cmdRefresh_Click();
                break;
            case DockedCommand::mnuSorting_Click:
                f.mnuSorting_Click();
                break;
            default:
                break; // the document list's and the report wizard's
            }
        }
    };

    class DockedDocumentList : public DockedList<InvoiceList1>
    {
    public:
        using DockedList::DockedList;

        void runCommand(DockedCommand command) override
        {
            InvoiceList1 &f = *m_form;
            switch (command) {
            case DockedCommand::cmdNew_Click:
                f.cmdNew_Click();
                break;
            case DockedCommand::cmdEdit_Click:
                f.cmdEdit_Click();
                break;
            case DockedCommand::cmdDelete_Click:
                f.cmdDelete_Click();
                break;
            case DockedCommand::cmdFind_Click:
                f.cmdFind_Click();
                break;
            case DockedCommand::cmdCustomerData_Click:
                f.cmdCustomerData_Click();
                break;
            // cmdViewInv_Click and cmdBatchPrint_Click reach only this list. It takes no
            // cmdPrintLabel_Click, mnuExport_Click, mnuImport_Click or mnuUpdateXls.
            case DockedCommand::cmdViewInv_Click:
                f.cmdViewInv_Click();
                break;
            case DockedCommand::cmdBatchPrint_Click:
                f.cmdBatchPrint_Click();
                break;
            case DockedCommand::cmdPrint_Click:
                f.cmdPrint_Click();
                break;
            // Both export commands call ExportQB here, not mnuExportQB_Click.
            case DockedCommand::ExportQB:
            case DockedCommand::mnuExportQB_Click:
                f.ExportQB();
                break;
            case DockedCommand::mnuImportQB_Click:
                f.mnuImportQB_Click();
                break;
            case DockedCommand::cmdRefresh_Click:
                f.cmdRefresh_Click();
                break;
            case DockedCommand::mnuSorting_Click:
                f.mnuSorting_Click();
                break;
            default:
                break; // the master-data list's and the report wizard's
            }
        }
    };

} // namespace

void installListForms()
{
    // Each call replaces both factories. Every form created is a new wrapper around a new list
    // window.
    DockedForms::install(DockedFormKind::MasterDataList,
        [](const DockRequest &request) { return std::make_unique<DockedMasterDataList>(request); });
    DockedForms::install(DockedFormKind::DocumentList,
        [](const DockRequest &request) { return std::make_unique<DockedDocumentList>(request); });
}

} // namespace tiz::shell
