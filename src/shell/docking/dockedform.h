#pragma once

#include <QColor>
#include <QString>
#include <any>
#include <cstdint>

class QMenu;
class QWidget;

namespace tiz::shell {

// The public commands of a docked form that the main window's menus forward
// to it (list menu, sort menu, report menus), named after the form's
// procedures.
enum class DockedCommand {
    cmdNew_Click,
    cmdEdit_Click,
    cmdDelete_Click,
    cmdFind_Click,
    cmdCustomerData_Click,
    cmdViewInv_Click,
    cmdPrintLabel_Click,
    cmdBatchPrint_Click,
    cmdPrint_Click,
    mnuExport_Click,
    ExportQB,
    mnuImport_Click,
    mnuUpdateXls,
    mnuExportQB_Click,
    mnuImportQB_Click,
    cmdRefresh_Click,
    mnuSorting_Click,
    // The report wizard's.
    mnuSaveAs_Click,
    mnuRHeader_Click,
    mnuComments_Click,
    mnuRHFont_Click,
    mnuRFfont_Click,
    mnuCHFont_Click,
    mnuGFont_Click,
    mnuDFont_Click,
    mnuTOFont_Click,
};

// What the main window hands a form it docks.
struct DockRequest
{
    int tab = 0;
    QString regim; // the list's mode; empty for the report wizard and the company form
    std::int32_t pbCustomer = 0; // -1: every party
    QWidget *panel = nullptr; // the docking panel, the form's parent
    QMenu *listMenu = nullptr; // mnuInvoice: the list's pop-up menu, whose captions it may set
    QColor background; // the main window's background colour
};

// A form docked in the main window's panel: a master-data list, a document
// list, the report wizard or the company form. The main window creates it
// through DockedForms, loads it, shows it, forwards menu commands to it and
// closes it (saveState first) before another one is docked or the window
// closes. Destroying the form destroys its window.
class DockedForm
{
public:
    virtual ~DockedForm() = default;

    // The form's window, a child of the docking panel.
    virtual QWidget *widget() = 0;
    // Reads its rows (query, columns, stored filter). False when it cannot
    // be shown; it has told the user why.
    virtual bool load() = 0;
    virtual void runCommand(DockedCommand command) = 0;
    // DataGrid1_HeadClick: sorts by the column.
    virtual void headClick(int column) = 0;
    // Keeps its grid layout and list state for the next time.
    virtual void saveState() = 0;
    // What the user set in the form beyond what saveState keeps (the
    // report wizard's rows), taken when the form is closed only because the
    // company's connection goes for a while; empty when it holds no more.
    virtual std::any userChoices() const { return {}; }
    // Gives the choices taken from a form of the same kind back to this
    // one, after its load.
    virtual void restoreUserChoices(const std::any &) { }
};

} // namespace tiz::shell
