#pragma once

#include "layouts/kit/layoutrowreader.h"
#include "layouts/documents/fixeddocument.h"

#include <QString>
#include <cstdint>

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

    // The document row of `key`.
    Found readHeader(const DocumentLayoutKind &kind, std::int32_t key, FixedDocument &document);
    // The party, the company, the detail rows and the amount paid of a
    // document whose row was read. False when a query failed (error()).
    bool readRest(std::int32_t key, FixedDocument &document);

    // The detail query of a kind, with the document number as its one value.
    static QString detailQuery(const DocumentLayoutKind &kind);
};

}  // namespace tiz::layouts
