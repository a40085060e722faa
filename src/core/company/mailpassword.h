#pragma once

#include <QString>
#include <optional>

namespace tiz::core {

// The mail login password kept in the company row (column Type) is stored
// scrambled with the key of the server password, behind a marker that tells
// it from a password an older database still holds in clear.
class MailPassword
{
public:
    // The stored form of `password` (the empty text for an empty one); no
    // value when the password holds a character the scrambling cannot keep
    // or is too long for the column.
    static std::optional<QString> toStored(const QString &password);
    // The password of a stored value: scrambled ones are unscrambled, older
    // clear ones come back as they are.
    static QString fromStored(const QString &stored);
    static bool isScrambled(const QString &stored);

    // Size of the column that holds it.
    static constexpr int kColumnSize = 255;
};

} // namespace tiz::core
