#include "core/database/serverrestore/restoreleftovers.h"

#include "core/database/companydatabasecheck.h"
#include "core/database/serverdatabases.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <algorithm>

namespace Module1 {

namespace {

    // The roles earlier builds made for a restore, and the databases they
    // were restoring into (named "…_restoring"), which such a role owned.
    const char *const kEarlierRoles
        = "SELECT CAST(r.rolname AS text), CAST(COALESCE(d.datname, '') AS text) FROM pg_roles r "
          "LEFT JOIN pg_database d ON d.datdba = r.oid AND d.datname LIKE '%\\_restoring' "
          "WHERE r.rolname ~ '^tiz_restore_[0-9a-f]{16}$' ORDER BY 1, 2";

} // namespace

RestoreLeftovers::RestoreLeftovers(ServerDatabases &server)
    : m_server(server)
{
}

void RestoreLeftovers::tell(const QString &sentence)
{
    m_notice += (m_notice.isEmpty() ? QString() : QStringLiteral("\n")) + sentence;
}

bool RestoreLeftovers::clear(const tiz::db::ConnectionParameters &company, QString *error)
{
    m_notice.clear();
    m_putBack = false;
    const std::optional<bool> companyExists = m_server.exists(company.database);
    std::optional<QList<RestoreMark>> marks
        = companyExists ? RestoreMark::on(m_server.connection(), company.database) : std::nullopt;
    if (!marks) {
        *error = m_server.lastError();
        return false;
    }
    // The company as it was before a stopped restore comes first, then a
    // whole restored one, then what was not whole.
    std::stable_sort(marks->begin(), marks->end(), [](const RestoreMark &a, const RestoreMark &b) {
        const auto rank = [](RestoreMark::Kind kind) {
            return kind == RestoreMark::Kind::Replaced ? 0 : kind == RestoreMark::Kind::Whole ? 1 : 2;
        };
        return rank(a.kind) < rank(b.kind);
    });
    for (const RestoreMark &mark : *marks) {
        if (!clearOne(company, mark, *companyExists || m_putBack, error))
            return false;
    }
    // A restore stopped between making its database and marking it left
    // that database empty and unmarked: said, never dropped.
    const std::optional<QStringList> unmarked = RestoreMark::unmarkedStaging(m_server.connection(), company.database);
    for (const QString &database : unmarked.value_or(QStringList()))
        tell(RestoreMark::unmarkedSentence(database, company.database));
    dropEarlierRoles();
    return true;
}

// One database a stopped restore marked: a whole company (the one it
// replaced, or the one it restored and checked) takes the company's name
// when that is free; anything else is dropped, and said so.
bool RestoreLeftovers::clearOne(const tiz::db::ConnectionParameters &company, const RestoreMark &mark,
                                bool companyExists, QString *error)
{
    const bool whole = mark.kind != RestoreMark::Kind::Loading;
    if (!companyExists && whole
        && (mark.kind == RestoreMark::Kind::Replaced
            || CompanyDatabaseCheck::problemIn(company.withDatabase(mark.database)).isEmpty())) {
        if (!takeName(mark, error))
            return false;
        m_putBack = true;
        tell(mark.kind == RestoreMark::Kind::Replaced
                 ? QStringLiteral("An earlier restore was stopped before it finished: the company %1 is back as it "
                                  "was before that restore.")
                       .arg(mark.company)
                 : QStringLiteral("An earlier restore was stopped before it finished: the company it had restored "
                                  "whole is put in place as %1.")
                       .arg(mark.company));
        return true;
    }
    // A database that is still being restored into is another restore's,
    // running now: said at once, before the server's wait to drop it.
    const auto running = [&] {
        return mark.kind == RestoreMark::Kind::Loading && m_server.heldByOthers(mark.database);
    };
    const QString runningText
        = QStringLiteral("Another restore of the company %1 is running (it restores into the database %2). "
                         "Wait until it ends, then restore again.")
              .arg(mark.company, mark.database);
    if (running()) {
        *error = runningText;
        return false;
    }
    if (!m_server.drop(mark.database)) {
        *error = m_server.lastError();
        if (running())
            *error = runningText;
        return false;
    }
    switch (mark.kind) {
    case RestoreMark::Kind::Replaced:
        tell(QStringLiteral("An earlier restore was stopped after it put the restored company %1 in place and before "
                            "it dropped the company it replaced, kept as the database %2; that one is dropped now.")
                 .arg(mark.company, mark.database));
        break;
    case RestoreMark::Kind::Whole:
    case RestoreMark::Kind::Loading:
        tell(QStringLiteral("An earlier restore was stopped before it finished; what it had restored, in the database "
                            "%1, is dropped%2.")
                 .arg(mark.database,
                      companyExists ? QStringLiteral(", and the company %1 is as it was before it").arg(mark.company)
                      : whole       ? QStringLiteral(": it is no whole company")
                                    : QStringLiteral(": the restore had not finished it")));
        break;
    }
    return true;
}

// A marked database takes the company's name and loses its mark, at once.
bool RestoreLeftovers::takeName(const RestoreMark &mark, QString *error)
{
    tiz::db::Transaction transaction(m_server.connection());
    if (!transaction.isActive() || !m_server.rename(mark.database, mark.company)
        || !RestoreMark::put(m_server.connection(), mark.company, QString()) || !transaction.commit()) {
        *error = m_server.lastError();
        return false;
    }
    return true;
}

void RestoreLeftovers::dropEarlierRoles()
{
    tiz::db::Connection &connection = m_server.connection();
    tiz::db::Statement query
        = connection.prepare(QString::fromLatin1(kEarlierRoles), tiz::db::Connection::StatementUse::Once);
    QList<std::pair<QString, QString>> found;
    if (query.isValid() && query.exec())
        while (query.next())
            found << std::pair(query.value(0).toText(), query.value(1).toText());
    if (!query.isValid() || query.failed()) {
        tell(QStringLiteral("The server could not be searched for what an earlier restore left: ")
             + m_server.lastError());
        return;
    }
    query = tiz::db::Statement();
    QStringList undropped;
    QString reason;
    // A role owning a database cannot be dropped before it.
    for (const auto &[role, database] : found) {
        if (!database.isEmpty() && !m_server.drop(database)) {
            undropped << QStringLiteral("the database %1").arg(database);
            reason = m_server.lastError();
        }
    }
    QString previous;
    for (const auto &[role, database] : found) {
        if (role == previous)
            continue;
        previous = role;
        if (!connection.execute(QStringLiteral("DROP ROLE %1").arg(connection.dialect().quoteIdentifier(role)))) {
            undropped << QStringLiteral("the role %1").arg(role);
            reason = m_server.lastError();
        }
    }
    if (!undropped.isEmpty())
        tell(QStringLiteral("An earlier restore that was stopped left %1 on the server, which could not be "
                                  "dropped (%2). A user who may drop them can do so.")
                       .arg(undropped.join(QStringLiteral(", ")), reason));
}

} // namespace Module1
