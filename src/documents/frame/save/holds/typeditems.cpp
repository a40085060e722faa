#include "documents/frame/save/holds/typeditems.h"

#include "core/values/fieldvalues.h"
#include "documents/frame/save/linerewrite.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QHash>
#include <QSet>
#include <vector>

namespace tiz::documents {

namespace {

    QString itemKeyQuery()
    {
        return QStringLiteral("SELECT MAX(ProductKey) FROM Product WHERE FullName = ?");
    }

    // The key of the item with this full name; Empty when none, nullopt when
    // the lookup failed.
    std::optional<tiz::Value> itemKey(db::Connection &connection, const QString &name)
    {
        db::Statement item = connection.prepare(itemKeyQuery(), db::Connection::StatementUse::Once);
        if (!item.isValid() || !item.exec({ name }))
            return std::nullopt;
        if (!item.next())
            return item.failed() ? std::nullopt : std::optional<tiz::Value>(tiz::Value());
        const tiz::Value key = item.value(0);
        return key.isEmptyOrNull() ? tiz::Value() : key;
    }

}  // namespace

// The look-ups of every typed name go to the server together, with the
// caller's `reads`.
void TypedItems::readAheadKeys(db::Connection &connection, const LineRewrite &rewrite,
                               std::vector<db::BatchStep> reads)
{
    QSet<QString> names;
    for (const LineRewrite::Line &line : rewrite.lines()) {
        const QString name = Module1::FieldText(line[LineRewrite::ProductCode]).toText();
        if (name.trimmed().isEmpty() || Module1::NumOrZero(Module1::FieldNum(line[LineRewrite::ProductKey])) > 0
            || names.contains(name))
            continue;
        names.insert(name);
        reads.push_back({ itemKeyQuery(), { name } });
    }
    // No look-ups: what the save read ahead of its own stays held.
    if (!reads.empty())
        connection.readAhead(reads);
}

bool TypedItems::ask(db::Connection &connection, LineRewrite &rewrite, const Module1::MissingItemQuestion &question,
                     std::vector<db::BatchStep> alsoRead)
{
    m_additions.clear();
    m_declined = false;
    QHash<QString, int> asked;  // name -> index of its addition
    QHash<QString, tiz::Value> found;  // name -> key of the item already in the list
    bool addAll = false;
    auto &lines = rewrite.lines();
    readAheadKeys(connection, rewrite, std::move(alsoRead));
    for (size_t i = 0; i < lines.size(); ++i) {
        auto &line = lines[i];
        const QString name = Module1::FieldText(line[LineRewrite::ProductCode]).toText();
        if (name.trimmed().isEmpty() || Module1::NumOrZero(Module1::FieldNum(line[LineRewrite::ProductKey])) > 0)
            continue;
        if (asked.contains(name)) {
            m_additions[size_t(asked[name])].lines.push_back(i);
            continue;
        }
        if (const auto known = found.constFind(name); known != found.cend()) {
            line[LineRewrite::ProductKey] = *known;
            continue;
        }
        const std::optional<tiz::Value> key = itemKey(connection, name);
        if (!key)
            return false;
        if (!key->isEmpty()) {
            const tiz::Value productKey(std::int32_t(Module1::NumOrZero(*key)));
            found.insert(name, productKey);
            line[LineRewrite::ProductKey] = productKey;
            continue;
        }
        bool yes = addAll;
        if (!yes) {
            const Module1::MissingItemAnswer answer
                = question(Module1::MissingItemQuestionText(name, line[LineRewrite::Description]));
            yes = answer.yes;
            addAll = answer.yes && answer.addRestWithoutAsking;
        }
        // A No stops the save: a line is never stored without the item it
        // names, nor with the quantity and price its unknown code left.
        if (!yes) {
            m_declined = true;
            return false;
        }
        asked.insert(name, int(m_additions.size()));
        m_additions.push_back({ name, { i } });
    }
    return true;
}

bool TypedItems::add(db::Connection &connection, LineRewrite &rewrite, const QString &priceColumn,
                     const char *lineColumn) const
{
    auto &lines = rewrite.lines();
    const int own = lineColumn ? rewrite.columnOf(lineColumn) : -1;
    const size_t source = own >= 0 ? size_t(own) : size_t(LineRewrite::UnitPrice);
    for (const Addition &addition : m_additions) {
        const auto &first = lines[addition.lines.front()];
        // A line without a price adds the item at price 0.
        const tiz::Value price = Module1::FieldNum(first[source]);
        if (!Module1::InsertTypedItem(connection, addition.name, first[LineRewrite::Description], priceColumn,
                                      price))
            return false;
        const std::optional<tiz::Value> key = itemKey(connection, addition.name);
        if (!key)
            return false;
        if (key->isEmpty()) {
            connection.setError(0, QStringLiteral("The new item \"%1\" was not found again.").arg(addition.name));
            return false;
        }
        for (size_t i : addition.lines)
            lines[i][LineRewrite::ProductKey] = tiz::Value(std::int32_t(Module1::NumOrZero(*key)));
    }
    return true;
}

}  // namespace tiz::documents
