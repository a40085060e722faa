#include "core/database/companydatabasecheck.h"

#include "db/schema.h"
#include "db/schemaversion.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QSet>

namespace Module1 {

namespace {

const QString kNotACompanyDatabase = QStringLiteral("The backup holds no company database of this program: ");

QString companyReadFailure(const tiz::db::Connection &connection)
{
    return QStringLiteral("The restored database cannot be read: ")
        + tiz::errorDescriptions(connection.errors());
}

// "A, B, C and 57 more": a long list is cut after its first names.
QString someTableNames(const QStringList &names)
{
    constexpr int shown = 6;
    if (names.size() <= shown)
        return names.join(QStringLiteral(", "));
    return names.mid(0, shown).join(QStringLiteral(", "))
        + QStringLiteral(" and %1 more").arg(names.size() - shown);
}

} // namespace

QString CompanyDatabaseCheck::problem(tiz::db::Connection &connection)
{
    connection.clearErrors();
    const QStringList present = connection.tableNames();
    if (!connection.errors().isEmpty())
        return companyReadFailure(connection);
    QSet<QString> have;
    for (const QString &name : present)
        have.insert(name.toLower());
    QStringList missing;
    for (const tiz::schema::TableDef &table : tiz::schema::Schema::instance().tables()) {
        if (!have.contains(table.name().toLower()))
            missing << table.name();
    }
    if (!missing.isEmpty())
        return kNotACompanyDatabase
            + (missing.size() == 1 ? QStringLiteral("the table %1 is missing.")
                                   : QStringLiteral("the tables %1 are missing."))
                  .arg(someTableNames(missing));

    tiz::db::Statement company
        = connection.prepare(QStringLiteral("SELECT TaxHead FROM Company ORDER BY CompanyKey"),
            tiz::db::Connection::StatementUse::Once);
    if (!company.isValid() || !company.exec())
        return companyReadFailure(connection);
    if (!company.next())
        return company.failed() ? companyReadFailure(connection)
                                : kNotACompanyDatabase + QStringLiteral("the Company table has no row.");
    const tiz::schema::SchemaVersion stored
        = tiz::schema::SchemaVersion::parse(company.value(0).toText());
    const tiz::schema::SchemaVersion current = tiz::schema::SchemaVersion::current();
    if (stored.number() > current.number())
        return QStringLiteral("The backup was written by version %1 of the program; this version "
                              "(%2) cannot open it.")
            .arg(stored.toText(), current.toText());
    return {};
}

} // namespace Module1
