#pragma once

#include "platform/db/connectionparameters.h"

#include <QString>

namespace Module1 {

// Where a company on a server waits when it is not under its name because
// a restore was stopped part way: in the database a restore kept it aside
// in or restored it whole into (marked, RestoreMark), or, from an earlier
// version of the program, in that version's staging database. Said when
// the company cannot be opened, so that the user knows it is not lost.
class WaitingCompany
{
public:
    // The sentence for the user; empty when the company is on the server,
    // nothing of a stopped restore holds it, or the server cannot be asked.
    static QString sentence(const tiz::db::ConnectionParameters &company, const QString &maintenanceDatabase);
};

} // namespace Module1
