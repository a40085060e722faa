#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace tiz {

// Between a UPC-E number (number system and six digits) and the eleven
// UPC-A digits it stands for (without check digits).
class UpcEConversion
{
public:
    static QString expand(QStringView upcE);
    // Empty when the UPC-A number has no zero-suppressed form.
    static std::optional<QString> compress(QStringView upcA);
};

}  // namespace tiz
