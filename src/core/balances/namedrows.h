#pragma once

#include "core/balances/applieddocuments.h"
#include "platform/db/batchstep.h"
#include "platform/db/engine.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::core {

// The customer or vendor a document or a payment names.
struct NamedParty
{
    QString table;      // Customer / Vendor
    QString keyColumn;  // CustomerKey / VendorKey
    std::int64_t key = 0;
};

// Rows of one list a save's lines or header name: items, locations, tax
// items, terms.
struct NamedRecords
{
    QString table;      // Product / Warehouse / PaymentTerms / PaymentMethod
    QString keyColumn;  // ProductKey / PKey
    std::set<std::int64_t> keys;
};

// What a save names and must find still there when it stores: the documents
// it applies to or is made from, the list rows its lines and header name,
// and its party. One statement takes them all, so that the save's round
// trips do not grow with the kinds or lines it names: the documents locked
// as AppliedDocuments::lockRows() locks them (another clerk's delete or save
// of one waits, or this save waits for it), the list rows and the party
// shared (another clerk's delete of one waits and then sees this save's
// rows; other clerks' saves naming them do not wait).
class NamedRows
{
public:
    NamedRows() = default;
    NamedRows(AppliedDocuments documents, std::optional<NamedParty> party, std::vector<NamedRecords> records = {});

    bool isEmpty() const;
    // The save's amounts were taken at `decimals` places: the statement
    // reads the company's amount decimals as well, shared (the company's
    // save, which may change them, waits for this save, or this save for
    // it), and the save is refused when they are others now.
    void amountsTakenAt(int decimals) { m_amountDecimals = decimals; }
    // The one statement; its rows name each row still there. Empty text
    // when nothing is named. A batch may send it ahead: lock() then takes
    // its rows without another round trip.
    db::BatchStep lockStep(db::Engine engine) const;

    struct Missing
    {
        AppliedDocuments documents;
        bool party = false;
        std::map<QString, std::set<std::int64_t>> records;  // keys by table
        // The company's amount decimals, when they are not those the save
        // took its amounts at (another workstation changed them).
        std::optional<int> amountDecimals;
        bool isEmpty() const { return documents.isEmpty() && !party && records.empty() && !amountDecimals; }
    };
    // False, with the connection's error saying so, when the company's
    // amount decimals changed under the save; the program then takes them
    // (what it shows and takes from now on), so that the user looks the
    // amounts over at them before saving again.
    static bool amountDecimalsStand(db::Connection &connection, const Missing &missing);
    // Runs lockStep() and tells which of the named rows another clerk
    // deleted. nullopt when the statement failed (the connection's errors
    // tell why).
    std::optional<Missing> lock(db::Connection &connection) const;
    // lockStep() at the head of a save's `batch`, on a server; on a file the
    // write transaction holds every row already and allThere() reads them.
    void sendAhead(std::vector<db::BatchStep> &batch, db::Engine engine) const;
    // Runs lock() (after a batch that sent it ahead, without a round trip of
    // its own): true when every named row is there; false when the read
    // failed or a row is gone, the connection's error then what `refusal`
    // makes of what is missing.
    bool allThere(db::Connection &connection, const std::function<QString(const Missing &)> &refusal) const;

private:
    AppliedDocuments m_documents;
    std::optional<NamedParty> m_party;
    std::vector<NamedRecords> m_records;  // none without keys
    std::optional<int> m_amountDecimals;
};

}  // namespace tiz::core
