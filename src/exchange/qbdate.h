#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace qb {

// Dates as qbXML carries them: yyyy-mm-dd.
class QbDate
{
public:
    // A text that reads as a calendar date: yyyy-mm-dd (also without leading
    // zeros) or the user's short date format.
    static std::optional<QDate> read(const QString &text);
    static QString write(const QDate &date);
};

} // namespace qb
