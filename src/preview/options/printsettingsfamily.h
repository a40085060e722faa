#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace tiz::preview {

// The three kinds of print-settings sections: the same key names with
// different meanings.
enum class PrintSettingsFamily { Documents, Statements, Payments };

// Which keys a family stores and what it takes while a key is absent.
class PrintSettingsKeys
{
public:
    static constexpr int FontCount = 6;

    // "Customer" and "Vendor" are statements, "Payment" and "PaymentVen"
    // payments, every other section a document kind.
    static PrintSettingsFamily familyOf(const QString &section);
    // The caption boxes (n of "Label<n>") and switches (n of "Check<n>")
    // the family's dialog stores.
    static QList<int> labels(PrintSettingsFamily family);
    static QList<int> checks(PrintSettingsFamily family);
    // The dialog's default of caption n: a single blank for documents and
    // payments, the statement texts for statements.
    static QString dialogDefault(const QString &section, int n);
    // What the fixed page layout prints while caption n is absent; nothing
    // where it prints no caption.
    static std::optional<QString> printedDefault(const QString &section, int n);
    // The default point size of font group n (1 to 6).
    static QString defaultFontSize(int n);
};

}  // namespace tiz::preview
