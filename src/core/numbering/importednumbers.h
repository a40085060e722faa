#pragma once

#include "core/numbering/lastnumberraise.h"
#include "platform/db/batchstep.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tiz::db {
class Connection;
class Dialect;
}

namespace tiz::numbering {

// The document numbers an import stored, by the LastNum column of their
// kind. Once they are stored, each kind's counter is raised to the highest
// of them that is of its own series (LastNumberRaise::importUpdate): the
// counters only rise, the next number proposed follows the imported ones
// of the program's own numbering instead of one of them, and a number of
// another numbering (a vendor's bill "B-9") leaves the counter where it
// is. A number without a count of digits at its end (the markers work
// orders and transfers leave in Receiver) is left out.
class ImportedNumbers
{
public:
    void add(const QString &lastNumColumn, const NumberedColumn &stored, const QString &number);
    bool isEmpty() const { return m_kinds.empty(); }

    // The writes that raise the counters: per kind, the highest number of
    // each series it stored (a series: the text before the digits and how
    // many digits there are), each raising the counter only when it is the
    // counter's own.
    std::vector<tiz::db::BatchStep> raises(const tiz::db::Dialect &dialect) const;
    // Runs them, in the caller's transaction when there is one; false after
    // a failure (the connection's errors tell why).
    bool raiseCounters(tiz::db::Connection &connection) const;

private:
    struct Series
    {
        QString name;  // lower case, with the count of digits
        QString highest;
    };
    struct Kind
    {
        QString lastNumColumn;
        NumberedColumn stored;
        std::vector<Series> series;
    };

    std::vector<Kind> m_kinds;
};

}  // namespace tiz::numbering
