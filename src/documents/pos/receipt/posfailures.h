#pragma once

#include "documents/frame/save/unansweredsave.h"

#include <QString>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// What the register tells the cashier when the database fails it: the
// program's sentences as they stand (no provider numbers), and a receipt
// is saved by its own command, not by a Save button it does not have.
class PosFailures
{
public:
    // The failure's sentences, one a line; `fallback` when the connection
    // gives no reason.
    static QString text(const db::Connection &connection, const QString &fallback);
    static void show(const db::Connection &connection, const QString &fallback);
    // A receipt that could not be saved: why, and, when printing it again
    // may well store it, that it is still on the screen.
    static QString saveFailure(const db::Connection &connection);
    // The receipt and its command in the messages after a save that got no
    // answer.
    static SaveWording receiptWording();
};

} // namespace tiz::documents
