#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace tiz::db {
class Recordset;
}

namespace tiz::core {

// Texts a summary window shows as its caller gives them: a list that opens
// the item summary already holds the item's name, code and stock, and names
// the lines its own way.
struct SummaryPreset
{
    QString nameValue;
    QString numberCaption;
    QString numberValue;
    QString balanceCaption;
    QString balanceValue;
    QString paymentCaption;
    QString phoneCaption;
};

// What a window asks of the record editor it opens: the editor's form name
// ("CustDet", "ProduDet", "Receiver", "Invoice", "InvoiceO", "Payment",
// "POrder", "frmPOS"), its mode and the record.
struct EditorRequest
{
    QString editor;
    QString regim; // pbRegim: "Vendor", "Customer", "Invoice", "Order" ...
    std::int32_t key = -1; // the record's key; -1 for a new record
    QString number; // the document number, where the editor takes one
    bool isNew = true;
    std::int32_t party = -1; // pbCustomer / pbVendor; -1: every party
    bool manufacture = false; // a work order started as a manufacture
    // The editor loads the stored record without being shown, runs its
    // Preview and is released (a document list's "View current").
    bool previewOnly = false;
    // Lines to take over (a purchase order from the items to reorder); not owned.
    tiz::db::Recordset *sourceLines = nullptr;
    // The summary window ("CustomData") of an item: what the caller presets.
    std::optional<SummaryPreset> summary;
    QWidget *owner = nullptr;
};

// What the editor reports when it closes.
struct EditorResult
{
    bool needSave = false; // pbNeedSave: the record was saved
    QString name {}; // pbInvNomer: the saved record's full name or number, where the editor tells
    std::int32_t key = -1; // the saved record's key, where the editor tells; -1 otherwise
};

// The record editors the main window and its panels open. Each editor
// installs its opener when it is built into the program; the caller asks
// isInstalled() first and tells the user plainly when one is missing.
class RecordEditors
{
public:
    using Opener = std::function<EditorResult(const EditorRequest &)>;

    // An empty opener removes the editor again.
    static void install(const QString &editor, Opener opener);
    static bool isInstalled(const QString &editor);
    // Runs the editor modally; an editor that is not installed saves nothing.
    static EditorResult open(const EditorRequest &request);
};

} // namespace tiz::core
