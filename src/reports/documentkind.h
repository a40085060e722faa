#pragma once

#include <QString>

namespace tiz::reports {

// What differs between the document kinds that the print-list pages serve
// ("Order", "Invoice", "POrder", "Receiver"): tables, number column, party
// side, line and payment queries (all with one bound value).
struct DocumentKind
{
    QString kind;
    QString headerTable;
    QString keyColumn;
    QString numberColumn;
    bool readsSerialized = false;
    bool vendorParty = false;
    bool receipt = false;
    QString linesSql;
    QString paidSql;  // empty for receipts

    // The document row by its key.
    QString headerSql() const;

    // The kind's row; nullptr for any other kind.
    static const DocumentKind *find(const QString &kind);
};

}  // namespace tiz::reports
