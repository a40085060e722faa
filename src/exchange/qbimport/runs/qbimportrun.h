#pragma once

#include "exchange/qbimport/runs/recordloop.h"

#include <QString>
#include <QStringList>

namespace tiz::db {
class Connection;
}

namespace qb {

// What the import window asks for: the kind of records (its pbRegim) and, for
// invoices, bills and purchase orders, the date range.
struct ImportRequest
{
    QString mode;
    bool allTransactions = true;
    QString dateFrom; // the boxes' texts, as typed
    QString dateTo;
};

// How a run ended.
struct RunOutcome
{
    bool knownMode = false;
    bool read = false; // QuickBooks' answer was read
    int count = 0; // records imported (record modes)
    bool stopped = false;
    QStringList failures;
};

// One import of the window's kind: a list import with its own message, or
// the silent preparatory imports, the query and one record after another in
// batches, with progress, a chance for the window to handle events and the
// Stop flag before each record; then "Program imported N ..." and, once, the
// records that could not be saved. The session must be open.
class QbImportRun
{
public:
    QbImportRun(tiz::db::Connection &connection, const ImportRequest &request);

    void setHooks(const RunHooks &hooks) { m_hooks = hooks; }
    // Whether the mode is one of the record modes (with a progress bar).
    static bool isRecordMode(const QString &mode);
    static bool isTransactionMode(const QString &mode);

    RunOutcome run();

private:
    bool datesAreValid() const;
    // The run of the request's mode; outcome holds what it has done so far.
    RunOutcome runMode(RunOutcome &outcome);

    tiz::db::Connection &m_connection;
    ImportRequest m_request;
    RunHooks m_hooks;
};

} // namespace qb
