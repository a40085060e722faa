#pragma once

#include "layouts/kit/layoutrowreader.h"
#include "layouts/documents/fixeddocument.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::layouts {

// Reads what the fixed layout of a document prints, every key and number
// bound. A failed query is reported as such, never as a missing row.
class FixedDocumentReader : public LayoutRowReader
{
public:
    explicit FixedDocumentReader(db::Connection &connection);

    // The document row of `key` with its party, the company, its detail
    // rows and the amount paid, read as one (see readAsOne()): never a row
    // with detail rows another clerk's save or delete gave it meanwhile.
    // Row with `complete` false: a query after the row failed (error()).
    Found read(const DocumentLayoutKind &kind, std::int32_t key, FixedDocument &document, bool &complete);

    // The detail query of a kind, with the document number as its one value.
    static QString detailQuery(const DocumentLayoutKind &kind);

private:
    // The reads after the document row, as readRest() runs them.
    std::optional<db::BatchStep> partyRead(const FixedDocument &document) const;
    std::optional<db::BatchStep> linesRead(const FixedDocument &document) const;
    static db::BatchStep paidRead(const FixedDocument &document, std::int32_t key);
    std::vector<db::BatchStep> restReads(std::int32_t key, const FixedDocument &document) const;
    // The party, the company, the detail rows and the amount paid of a
    // document whose row was read. False when a query failed (error()).
    bool readRest(std::int32_t key, FixedDocument &document);
};

}  // namespace tiz::layouts
