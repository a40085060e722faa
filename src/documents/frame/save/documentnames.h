#pragma once

#include "core/balances/namedrows.h"
#include "platform/db/batchstep.h"

#include <QString>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

class DocumentEditor;
struct PrepaymentSource;

// What a document's save names besides itself: its customer or vendor and
// the order it is made from. The save's last batch locks them (no round
// trip of its own) and the save is refused, naming them, when another clerk
// deleted them meanwhile. A stored document's unchanged names are not
// looked at again: while it names them their deletes are refused.
class DocumentNames
{
public:
    // `source`: where the kind finds the order it is made from (nullptr:
    // none).
    DocumentNames(const DocumentEditor &editor, const PrepaymentSource *source);

    // The lock, on the server, goes ahead of the batch's other steps (the
    // order's row before its payments move); on a file the write
    // transaction holds everything and allThere() reads them.
    void sendWith(std::vector<db::BatchStep> &batch, db::Engine engine) const;
    // After the batch: false when one is gone (the connection's error names
    // it) or the read failed.
    bool allThere(db::Connection &connection) const;

private:
    bool changedOrNew(const QString &column) const;
    QString refusal(const core::NamedRows::Missing &missing) const;

    const DocumentEditor &m_editor;
    const PrepaymentSource *m_source;
    core::NamedRows m_rows;
};

}  // namespace tiz::documents
