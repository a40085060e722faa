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
    std::int32_t parent = -1; // pbParent: the party or parent row; -1 none
    QWidget *owner = nullptr;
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
};

} // namespace tiz::core
