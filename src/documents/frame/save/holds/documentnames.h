#pragma once

#include "core/balances/namedrows.h"
#include "platform/db/batchstep.h"

#include <QString>
#include <QStringList>

class QComboBox;
#include <map>
#include <utility>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

class DocumentEditor;
class LineRewrite;
class LinesAsRead;
struct PrepaymentSource;

// What a document's save names besides itself: its customer or vendor, the
// order it is made from, the items, locations, vendors and customers (or
// jobs) of its lines, its own location (a work order's or transfer's
// destination too), tax items, terms or a sales receipt's payment method,
// the shipping method and an invoice's customer tax code. The save's last
// batch locks them (no round trip of its own) and the save is refused,
// naming them, when another clerk deleted them meanwhile. A stored
// document's unchanged names are not looked at again: while it names them
// their deletes are refused.
class DocumentNames
{
public:
    // `source`: where the kind finds the order it is made from (nullptr:
    // none). `lines`: the lines the save stores; `asRead`: the stored
    // lines as the editor read them.
    DocumentNames(const DocumentEditor &editor, const PrepaymentSource *source, const LineRewrite &lines,
                  const LinesAsRead &asRead);

    // The lock, on the server, goes ahead of the batch's other steps (the
    // order's row before its payments move); on a file the write
    // transaction holds everything and allThere() reads them.
    void sendWith(std::vector<db::BatchStep> &batch, db::Engine engine) const;
    // After the batch: false when one is gone (the connection's error names
    // it) or the read failed.
    bool allThere(db::Connection &connection) const;

    // The clerk's sentence for a save of a `documentNoun` refused because
    // the rows `gone` names ("location Dock") were deleted meanwhile.
    static QString refusalText(const QString &documentNoun, const QStringList &gone);

private:
    using RecordKey = std::pair<QString, std::int64_t>;  // table, key

    bool changedOrNew(const QString &column) const;
    std::vector<core::NamedRecords> namedRecords(const LineRewrite &lines, const LinesAsRead &asRead);
    // Items and locations first, then the lines' vendors and customers.
    std::vector<core::NamedRecords> lineRecords(const LineRewrite &lines, const LinesAsRead &asRead);
    std::vector<core::NamedRecords> headerRecords(core::NamedRecords &items, core::NamedRecords &locations);
    // Header column `column` when it names a row of `into` the stored
    // document did not name, as `combo` shows it; `noun`: how the clerk is
    // told of it.
    void nameFromHeader(core::NamedRecords &into, const char *column, const QComboBox *combo, const QString &noun);
    void name(core::NamedRecords &into, std::int64_t key, const QString &noun);
    QString refusal(const core::NamedRows::Missing &missing) const;

    const DocumentEditor &m_editor;
    const PrepaymentSource *m_source;
    core::NamedRows m_rows;
    std::map<RecordKey, QString> m_nouns;  // "item W1", "location Hall"
};

}  // namespace tiz::documents
