#pragma once

#include <QDate>
#include <QString>

namespace tiz::layouts {

// The period of a statement as the filter dialog gives it ("mm/dd/yy",
// two-digit years read by the program's century window), read once into
// dates that every query binds and the head shows.
struct StatementPeriod
{
    QDate from;
    QDate to;

    // Invalid dates and a message when a day is blank or no such date.
    static StatementPeriod read(const QString &from, const QString &to, QString *error);
    bool isValid() const { return from.isValid() && to.isValid(); }
};

}  // namespace tiz::layouts
