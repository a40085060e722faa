#include "documents/frame/save/savesteps.h"

#include "platform/db/batchstep.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QWidget>
#include <stdexcept>

namespace tiz::documents::SaveSteps {

bool guarded(db::Connection &connection, const std::function<bool()> &work)
{
    connection.clearErrors();
    try {
        return work();
    } catch (const std::exception &error) {
        if (connection.errors().isEmpty())
            connection.setError(0, QString::fromUtf8(error.what()));
        return false;
    }
}

void focus(QWidget *box)
{
    if (box && box->isVisible() && box->isEnabled())
        box->setFocus(Qt::OtherFocusReason);
}

std::optional<std::vector<std::int64_t>> keysOf(db::Connection &connection, const db::BatchStep &read)
{
    db::Statement rows = connection.prepare(read.sql, db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec(read.values))
        return std::nullopt;
    std::vector<std::int64_t> keys;
    while (rows.next())
        keys.push_back(rows.value(0).toInteger());
    if (rows.failed())
        return std::nullopt;
    return keys;
}

} // namespace tiz::documents::SaveSteps
