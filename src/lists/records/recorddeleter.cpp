#include "lists/records/recorddeleter.h"

#include "core/values/rowpresence.h"
#include "lists/engine/listmode.h"
#include "lists/records/referringrows.h"
#include "lists/records/usagecheck.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/text/centurywindow.h"

#include <QLocale>
#include <optional>

namespace tiz::lists {

namespace {

    QString dateText(const Value &value)
    {
        if (value.isEmptyOrNull())
            return {};
        const QDateTime when = value.toDateTime();
        if (!when.isValid())
            return value.toText();
        const QLocale locale;
        return when.date().toString(CenturyWindow::shortDateFormat(when.date(), locale));
    }

    QString entry(const UsageCheck &check, db::Statement &row)
    {
        const QString word = check.word ? QString::fromLatin1(check.word) : QString();
        switch (check.entry) {
        case UsageCheck::Entry::Numbered:
            return QStringLiteral("# ") + entryText(row.value(0)) + QStringLiteral("; ");
        case UsageCheck::Entry::Named:
            return QLatin1Char(' ') + entryText(row.value(0)) + QStringLiteral("; ");
        case UsageCheck::Entry::Dated:
            return word + entryText(row.value(0)) + QStringLiteral(" from: ") + dateText(row.value(1))
                + QStringLiteral("\r\n");
        case UsageCheck::Entry::Line:
            return word + entryText(row.value(0)) + QStringLiteral("\r\n");
        }
        return {};
    }

    // The record's row, held from here to the commit (on the server; the
    // file's write transaction holds the whole database): a document's save
    // that names the record (a customer, a vendor) takes it too, so either
    // the save waits and the checks below see its document, or the delete
    // waits and the save finds the record gone. Whether it is still there;
    // nullopt after a failure.
    std::optional<bool> lockRecord(db::Connection &connection, const ListMode &mode, std::int64_t key)
    {
        return core::RowPresence::of(connection, QLatin1String(mode.table), QLatin1String(mode.keyColumn), key,
                                     core::RowPresence::Lock::ForUpdate);
    }

} // namespace

QString RecordDeleter::keptRefusal(const ListMode &mode, std::int64_t key)
{
    const DeleteRule *rule = findDeleteRule(QString::fromLatin1(mode.regim));
    if (!rule || rule->keptKey <= 0 || key != rule->keptKey)
        return {};
    return QString::fromLatin1(rule->keptMessage);
}

RecordDeleter::Result RecordDeleter::remove(
    db::Connection &connection, const ListMode &mode, std::int64_t key)
{
    Result result;
    const DeleteRule *rule = findDeleteRule(QString::fromLatin1(mode.regim));
    if (!rule) {
        connection.setError(
            0, QStringLiteral("No delete rule for the list '%1'.").arg(QLatin1String(mode.regim)));
        return result;
    }
    if (const QString kept = keptRefusal(mode, key); !kept.isEmpty()) {
        result.outcome = Outcome::Refused;
        result.message = kept;
        return result;
    }
    // Checks and delete in one transaction: nothing refers to the record
    // between the check and the delete of this session.
    db::Transaction transaction(connection);
    if (!transaction.isActive())
        return result;
    const std::optional<bool> present = lockRecord(connection, mode, key);
    if (!present)
        return result;
    if (!*present) {
        result.outcome = Outcome::Gone;
        result.message = QStringLiteral("This record has been deleted by another user meanwhile.");
        return result;
    }
    for (const UsageCheck &check : rule->checks) {
        const std::optional<QString> entries = referringRows(connection,
            QString::fromLatin1(check.sql), key,
            [&check](db::Statement &row) { return entry(check, row); });
        if (!entries)
            return result;
        if (!entries->isEmpty()) {
            result.outcome = Outcome::Refused;
            result.message = QString::fromLatin1(check.message) + QStringLiteral("\r\n") + *entries;
            return result;
        }
    }
    for (const Dependant &dependant : rule->dependants) {
        if (!connection.execute(
                QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                    .arg(QLatin1String(dependant.table), QLatin1String(dependant.column)),
                { Value(static_cast<long long>(key)) }))
            return result;
    }
    if (!connection.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                .arg(QLatin1String(mode.table), QLatin1String(mode.keyColumn)),
            { Value(static_cast<long long>(key)) }))
        return result;
    if (!transaction.commit())
        return result;
    result.outcome = Outcome::Deleted;
    return result;
}

} // namespace tiz::lists
