#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace tiz::core {

// What a window asks of a modal picker: the picker form ("CustomerListN" for
// master data, "InvoiceList" for documents), its mode and the party whose
// rows it offers.
struct PickerRequest
{
    QString picker;
    QString regim; // "Product", "Vendor", "Customer", "Invoice" ...
    // The master-data picker positions on this row (pbInvKey: the caller's
    // current choice); the document picker lists this party's open
    // documents (pbCustomer). -1: none.
    std::int32_t parent = -1;
    QWidget *owner = nullptr;
    // Item pickers: the kind of the calling document ("Invoice", "POrder",
    // "Receiver"; pbParent), which chooses the price columns; the location
    // (pbLocation, 0 none) and the item type listed (pbType, 0 every type).
    QString documentKind {};
    std::int32_t location = 0;
    std::int32_t type = 0;
};

// The chosen row's key (pbKey), or nothing when the user chose nothing.
using PickerResult = std::optional<std::int32_t>;

// The pickers the editors open. Each picker installs its opener when it is
// built into the program; callers ask isInstalled() first and tell the user
// plainly when one is missing.
class RecordPickers
{
public:
    using Opener = std::function<PickerResult(const PickerRequest &)>;

    // An empty opener removes the picker again.
    static void install(const QString &picker, Opener opener);
    static bool isInstalled(const QString &picker);
    // Runs the picker modally; a picker that is not installed picks nothing.
    static PickerResult pick(const PickerRequest &request);
    // The master-data picker for `regim` ("Customer", "Vendor" ...)
    // positioned on `current`; a chosen key of 1 or more, else nothing. While
    // that picker is not built in it says "The <missing> is not available
    // yet." and picks nothing.
    static PickerResult pickMasterData(const QString &regim, std::int32_t current, QWidget *owner,
                                       const QString &missing);
};

} // namespace tiz::core
