/*
 * Loads and saves one Customer or Vendor row through a batch-optimistic rowset, taking table and
 * column names from the PartyMode. open() reads the row or adds one. save() checks the name,
 * resolves a job's parent by full name, refuses a full name that another row holds, then writes
 * the row and renames every job below it inside one transaction. The query helpers return nothing
 * on failure, so callers can tell a failed query from an empty result. Jobs store their parent's
 * key in Parent and a full name of the form "Parent:Name".
 */
#include "masterdata/party/partyrecord.h"

#include "core/settings/globals.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/ui/clock.h"

#include <QSet>

namespace tiz::masterdata {

namespace {

// The first column of every row; nothing when the query failed.
std::optional<QList<Value>> firstColumn(db::Connection &connection, const QString &sql, const QList<Value> &values)
{
    db::Statement query = connection.prepare(sql, db::Connection::StatementUse::Once);
    if (!query.isValid() || !query.exec(values))
        return std::nullopt;
    QList<Value> result;
    while (query.next())
        result << query.value(0);
    // An error while fetching also counts as failure, so a partly read list is never returned.
    if (query.failed())
        return std::nullopt;
    return result;
}

bool isNumberOrFlag(Value::Kind kind)
{
    // Integer, Double and Bool columns get zero starting values in an added row; other kinds are
    // left as addNew() made them.
    return kind == Value::Kind::Integer || kind == Value::Kind::Double || kind == Value::Kind::Bool;
}

}  // namespace

PartyRecord::PartyRecord(db::Connection &connection, const PartyMode &mode) : m_connection(connection), m_mode(mode)
{
}

bool PartyRecord::open(std::int32_t key, bool isNew)
{
    const QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(m_mode.tableName(), m_mode.key());
    // A new row queries key -1 only to get the table's columns into the rowset.
    if (!m_rows.open(m_connection, sql, {Value(isNew ? -1 : key)}, db::LockType::BatchOptimistic))
        return false;
    m_rows.setUpdateTarget(m_mode.tableName(), m_mode.key());
    // An existing key that finds no row is also treated as new, so a row is added instead of
    // edited.
    m_isNew = isNew || m_rows.recordCount() == 0;
    if (!m_isNew)
        return true;
    if (!m_rows.addNew())
        return false;
    // The key (the first column) is the database's to give.
    for (int column = 1; column < m_rows.fieldCount(); ++column) {
        const db::ColumnInfo &info = m_rows.column(column);
        if (isNumberOrFlag(info.kind))
            m_rows.setValue(column, info.kind == Value::Kind::Bool ? Value(false) : Value(0));
    }
    return true;
}

std::optional<QString> PartyRecord::fullNameOf(std::int32_t key)
{
    // Keys of zero or below give an empty name without running a query.
    if (key <= 0)
        return QString();
    const auto names = firstColumn(
        m_connection, QStringLiteral("SELECT FullName FROM %1 WHERE %2 = ?").arg(m_mode.tableName(), m_mode.key()),
        {Value(key)});
    if (!names)
        return std::nullopt;
    // No matching row and a null FullName both give an empty name.
    return names->isEmpty() || names->first().isEmptyOrNull() ? QString() : names->first().toText();
}

std::optional<std::int32_t> PartyRecord::keyOfFullName(const QString &fullName)
{
    const auto keys = firstColumn(
        m_connection,
        QStringLiteral("SELECT %2 FROM %1 WHERE FullName = ? ORDER BY %2").arg(m_mode.tableName(), m_mode.key()),
        {Value(fullName)});
    if (!keys)
        return std::nullopt;
    // When several rows share the full name, ORDER BY makes the smallest key win. No row gives 0,
    // which resolveParent treats as not found.
    return keys->isEmpty() ? 0 : std::int32_t(keys->first().toInteger());
}

std::int32_t PartyRecord::key() const
{
    const Value value = m_rows.value(m_mode.key());
    // -1 while the key column is empty or null, as on an added row.
    return value.isEmptyOrNull() ? -1 : std::int32_t(value.toInteger());
}

QString PartyRecord::fullName() const
{
    const Value value = m_rows.value(QStringLiteral("FullName"));
    return value.isEmptyOrNull() ? QString() : value.toText();
}

// Whether `candidate` is `ancestor` or one of its jobs, however deep.
PartyRecord::Outcome PartyRecord::isDescendant(std::int32_t candidate, std::int32_t ancestor, bool &result)
{
    // Failed is returned only when a query fails. Example: candidate 7 with Parent 3 and ancestor
    // 3: the first pass finds 7 ≠ 3 and reads Parent 3, and the second pass sets result true.
    result = false;
    QSet<std::int32_t> seen;
    const QString sql = QStringLiteral("SELECT Parent FROM %1 WHERE %2 = ?").arg(m_mode.tableName(), m_mode.key());
    // Walking up from the candidate; a loop in old data ends the walk.
    while (candidate > 0 && !seen.contains(candidate)) {
        if (candidate == ancestor) {
            result = true;
            return Outcome::Saved;
        }
        seen.insert(candidate);
        const auto parents = firstColumn(m_connection, sql, {Value(candidate)});
        if (!parents)
            return Outcome::Failed;
        // A missing row or a null Parent becomes 0, which ends the walk at a top-level row.
        candidate = parents->isEmpty() || parents->first().isEmptyOrNull() ? 0
                                                                           : std::int32_t(parents->first().toInteger());
    }
    return Outcome::Saved;
}

PartyRecord::Outcome PartyRecord::resolveParent(const Placement &placement, Parent &parent, Refusal &refusal)
{
    const QString regim = m_mode.regimText();
    const QString typed = placement.parentText.trimmed();
    // The picked row counts while the box still shows its full name; a
    // typed name must be the full name of a row of the same table.
    std::int32_t key = 0;
    // Example: the picker chose key 12 with full name "Smith". If the box still reads "smith", key
    // 12 is kept; if it reads "Jones", the lookup by full name decides.
    if (placement.parentKey > 0) {
        const auto picked = fullNameOf(placement.parentKey);
        if (!picked)
            return Outcome::Failed;
        if (!picked->isEmpty() && picked->compare(typed, Qt::CaseInsensitive) == 0)
            key = placement.parentKey;
    }
    if (key == 0) {
        const auto found = keyOfFullName(typed);
        if (!found)
            return Outcome::Failed;
        key = *found;
    }
    if (key <= 0) {
        refusal = {QStringLiteral("There is no %1 named \"%2\".\nPlease choose the parent %3 from the list.")
                       .arg(regim.toLower(), typed, regim.toLower()),
                   regim, Focus::Parent};
        return Outcome::Refused;
    }
    // A new row has no key yet, so it cannot be its own ancestor and this check is skipped.
    if (!m_isNew) {
        bool below = false;
        // Walks up from the chosen parent: if the edited row appears on that path, the parent is
        // the row itself or one of its jobs.
        if (isDescendant(key, this->key(), below) == Outcome::Failed)
            return Outcome::Failed;
        if (below) {
            refusal = {QStringLiteral("A %1 cannot be a job of itself or of one of its own jobs.").arg(regim.toLower()),
                       regim, Focus::Parent};
            return Outcome::Refused;
        }
    }
    const auto name = fullNameOf(key);
    if (!name)
        return Outcome::Failed;
    // The parent's full name is read again by key, so the new full name uses the stored spelling
    // rather than what was typed.
    parent = {key, *name};
    return Outcome::Saved;
}

PartyRecord::Outcome PartyRecord::checkDuplicate(const QString &fullName, Refusal &refusal)
{
    const auto keys = firstColumn(
        m_connection, QStringLiteral("SELECT %2 FROM %1 WHERE FullName = ? AND %2 <> ?").arg(m_mode.tableName(), m_mode.key()),
        {Value(fullName), Value(m_isNew ? -1 : key())});
    if (!keys)
        return Outcome::Failed;
    if (keys->isEmpty())
        return Outcome::Saved;
    refusal = {QStringLiteral("This  Name is already in use.\r Please use another Name."),
               QStringLiteral("Customer Number"), Focus::Name};
    return Outcome::Refused;
}

PartyRecord::Outcome PartyRecord::save(const Placement &placement, Refusal &refusal)
{
    const QString regim = m_mode.regimText();
    const QString name = placement.name.trimmed();
    // The checks run in this order: name, parent text, parent resolution, duplicate. All of them
    // come before the transaction, so a refusal writes nothing.
    if (name.isEmpty()) {
        refusal = {QStringLiteral("Please enter %1 Name").arg(regim), {}, Focus::Name};
        return Outcome::Refused;
    }
    if (placement.isJob && placement.parentText.trimmed().isEmpty()) {
        refusal = {QStringLiteral("Please enter Parent %1 Name").arg(regim), {}, Focus::Parent};
        return Outcome::Refused;
    }
    Parent parent;
    if (placement.isJob) {
        const Outcome resolved = resolveParent(placement, parent, refusal);
        if (resolved != Outcome::Saved)
            return resolved;
    }
    // Example: parent "Smith" and name "Kitchen" give "Smith:Kitchen"; a top-level row keeps just
    // its name.
    const QString fullName = placement.isJob ? parent.fullName + QLatin1Char(':') + name : name;
    const Outcome unique = checkDuplicate(fullName, refusal);
    if (unique != Outcome::Saved)
        return unique;

    // The full name as loaded is taken before the write, so it can later show whether the jobs
    // need new names.
    const QString before = m_isNew ? QString() : m_rows.originalValue(m_rows.fieldIndex(QStringLiteral("FullName"))).toText();
    db::Transaction transaction(m_connection);
    if (!transaction.isActive())
        return Outcome::Failed;
    // The && chain stops at the first set that fails; updateBatch() then sends the row. Any
    // failure returns before commit.
    const bool written = m_rows.setValue(QStringLiteral("FullName"), Value(fullName))
                         && m_rows.setValue(QStringLiteral("Sublevel"), Value(placement.isJob ? 1 : 0))
                         && m_rows.setValue(QStringLiteral("Parent"), Value(placement.isJob ? parent.key : 0))
                         && m_rows.setValue(QStringLiteral("UserKey"), Value(Module1::gUserKey))
                         && m_rows.setValue(QStringLiteral("DateEdit"), Value(ui::clock().now()))
                         && m_rows.updateBatch();
    if (!written)
        return Outcome::Failed;
    // Jobs carry their parent's full name: a renamed row renames them too.
    if (!m_isNew && before != fullName && !renameJobs(key(), fullName))
        return Outcome::Failed;
    if (!transaction.commit())
        return Outcome::Failed;
    // After the commit the row is stored, so a later save edits it instead of adding another.
    m_isNew = false;
    return Outcome::Saved;
}

bool PartyRecord::renameJobs(std::int32_t key, const QString &fullName)
{
    struct Pending
    {
        std::int32_t key;
        QString fullName;
    };
    // Breadth-first walk: pending holds rows whose jobs still need new names, each with its new
    // full name. seen starts with the renamed row, so a job that points back to it is skipped.
    QList<Pending> pending{{key, fullName}};
    QSet<std::int32_t> seen{key};
    // Prepared once: it runs again for every row renamed.
    db::Statement query = m_connection.prepare(QStringLiteral("SELECT %2, %3 FROM %1 WHERE Parent = ? ORDER BY %2")
                                                   .arg(m_mode.tableName(), m_mode.key(), m_mode.name()));
    if (!query.isValid())
        return false;
    const QString rename = QStringLiteral("UPDATE %1 SET FullName = ? WHERE %2 = ?").arg(m_mode.tableName(), m_mode.key());
    while (!pending.isEmpty()) {
        const Pending parent = pending.takeFirst();
        if (!query.exec({Value(parent.key)}))
            return false;
        QList<Pending> jobs;
        // All jobs of one parent are read before any is renamed. Each new name is the parent's new
        // full name, a colon and the job's own trimmed name, e.g. "Smith:Kitchen" for " Kitchen ".
        while (query.next()) {
            const std::int32_t job = std::int32_t(query.value(0).toInteger());
            const Value own = query.value(1);
            jobs << Pending{job, parent.fullName + QLatin1Char(':') + (own.isEmptyOrNull() ? QString() : own.toText().trimmed())};
        }
        if (query.failed())
            return false;
        for (const Pending &job : jobs) {
            if (seen.contains(job.key))
                continue;  // a loop in old data
            seen.insert(job.key);
            if (!m_connection.execute(rename, {Value(job.fullName), Value(job.key)}))
                return false;
            // Each renamed job is queued, so its own jobs get names built from its new full name.
            pending << job;
        }
    }
    return true;
}

}  // namespace tiz::masterdata
