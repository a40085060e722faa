#pragma once

#include <QString>

namespace tiz {

// What one symbology encoder hands back: the symbol's modules without quiet
// zones ("1" dark, "0" light), the human-readable line, the add-on digits and,
// when the text cannot be encoded, the reason (then everything else is empty).
struct BarCodeResult
{
    QString modules;
    QString dataCode;
    QString supplement;
    QString refusal;

    bool isRefused() const { return !refusal.isEmpty(); }
    static BarCodeResult refused(const QString &reason)
    {
        BarCodeResult result;
        result.refusal = reason;
        return result;
    }
};

}  // namespace tiz
