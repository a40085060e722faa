#pragma once

#include <QStringList>

namespace qb {

// What one import did: whether QuickBooks' answer was read at all, how many
// rows it added and updated (or records it wrote), whether Stop ended it,
// what QuickBooks' walk left unread and the records that could not be saved.
struct ImportReport
{
    bool read = false;
    int added = 0;
    int updated = 0;
    bool stopped = false;
    QStringList failures;
    // Why the walk ended before its last record and what it left unread; ""
    // when it read all it was given.
    QString unread;
    // The documents left as they stand here, changed since their last
    // exchange with QuickBooks, by their numbers.
    QStringList kept;
    // The invoices left as they stand here because they bill what
    // QuickBooks cannot bill as they stand (a fixed discount taken more
    // than once on one line), by their numbers.
    QStringList unsendable;
    // The invoices QuickBooks' own replaced, whose changes made here it had
    // refused (it changed them too since their last exchange).
    QStringList replaced;
    // The invoices written from QuickBooks' own that bill another total
    // now: each number with the total before and after.
    QStringList rebilled;

    int written() const { return added + updated; }
    void absorbFailures(const ImportReport &other) { failures += other.failures; }
};

// Lists the records that could not be saved, once, in one box; nothing when
// there are none.
void showImportFailures(const QStringList &failures);

} // namespace qb
