#include "documents/sales/lostaddrows.h"

#include "documents/frame/documenteditor.h"
#include "documents/frame/save/linerewrite.h"
#include "documents/frame/save/receiptfollow.h"
#include "documents/frame/save/savesteps.h"
#include "exchange/qbexport/copies/unansweredaddmark.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

#include <QHash>
#include <algorithm>
#include <optional>
#include <vector>

namespace tiz::documents {

namespace {

    // Where each line loaded from a stored row is stored now, for the rows
    // whose line moved (0: taken off); none after a failed read.
    std::optional<QHash<std::int64_t, std::int64_t>> movedRows(db::Connection &connection, const LineRewrite &lines)
    {
        std::vector<std::int64_t> loaded;
        loaded.reserve(lines.lines().size());
        for (size_t line = 0; line < lines.lines().size(); ++line)
            loaded.push_back(lines.loadedKey(line));
        const std::vector<std::int64_t> &previous = lines.previousKeys();
        const ReceiptFollow follow(loaded, previous);
        // The rewrite keeps the first rows' keys; rows it added are read back.
        std::vector<std::int64_t> stored(previous.begin(),
            previous.begin() + std::ptrdiff_t(std::min(previous.size(), loaded.size())));
        if (follow.needsInsertedKeys()) {
            const std::optional<std::vector<std::int64_t>> keys = SaveSteps::keysOf(connection,
                { QStringLiteral("SELECT InvDetKey FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey"),
                    { lines.lines().front()[LineRewrite::InvNomer] } });
            if (!keys)
                return std::nullopt;
            stored = *keys;
        }
        QHash<std::int64_t, std::int64_t> moved;
        for (const auto &[before, after] : follow.moves(stored))
            moved.insert(before, after);
        return moved;
    }

}  // namespace

bool LostAddRows::follow(DocumentEditor &editor, const LineRewrite &lines, std::int64_t documentKey)
{
    // A new invoice was never sent; one QuickBooks holds names its lines by
    // QuickBooks' ids, which travel with the lines.
    if (editor.pbNew || !editor.kind() || qstrcmp(editor.kind()->lineTable, "InvoiceDetail") != 0
        || !editor.header(QStringLiteral("TxnID")).toText().trimmed().isEmpty())
        return true;
    db::Connection &connection = editor.connection();
    const std::optional<QHash<std::int64_t, std::int64_t>> moved = movedRows(connection, lines);
    if (!moved)
        return false;
    if (moved->isEmpty())
        return true;
    // As stored under the save's hold of the invoice's row: an export may
    // have marked it since the editor read it.
    db::Recordset row;
    if (!row.open(connection, QStringLiteral("SELECT TxnID, QbCopy FROM Invoice WHERE InvKey = ?"),
            { tiz::Value(static_cast<long long>(documentKey)) }))
        return false;
    if (row.isEOF() || !row.value(0).toText().trimmed().isEmpty())
        return true;
    std::optional<qb::UnansweredAddMark> mark = qb::UnansweredAddMark::fromText(row.value(1).toText());
    if (!mark || !mark->knowsWhatWasSent() || !mark->followMovedRows(*moved))
        return true;
    return connection.execute(QStringLiteral("UPDATE Invoice SET QbCopy = ? WHERE InvKey = ?"),
        { tiz::Value(mark->toText()), tiz::Value(static_cast<long long>(documentKey)) });
}

}  // namespace tiz::documents
