#include "core/database/companydatabasecheck.h"

#include "core/database/foreignobjects.h"

#include "db/upgrade/columnupdater.h"
#include "db/upgrade/presentcolumns.h"
#include "db/schema.h"
#include "db/schemaversion.h"
#include "platform/db/connection.h"
#include "platform/db/connectionparameters.h"
#include "platform/db/statement.h"

#include <QRegularExpression>
#include <QSet>
#include <optional>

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

// "Customer.CreditLimit, Vendor.Terms …": the schema's columns a restored
// table lacks (columns beside them are ForeignObjects' business).
QStringList missingColumns(const tiz::schema::PresentColumns &present)
{
    QStringList missing;
    for (const tiz::schema::TableDef &table : tiz::schema::Schema::instance().tables()) {
        for (const tiz::schema::ColumnDef &column : table.columns()) {
            // A column added since is the mark of an earlier build's
            // database, which the open brings up to date.
            if (!present.has(table.name(), column.name)
                && !tiz::schema::ColumnUpdater::isAddedColumn(table.name(), column.name))
                missing << table.name() + QLatin1Char('.') + column.name;
        }
    }
    return missing;
}

// The program stores its version as major, minor and revision ("1.1.2"),
// from 1.0.0 on; blank is a database no program has opened yet (the empty
// template), which is upgraded at its first open. Anything else ("0.0",
// "1.5") no version of the program wrote.
bool isWrittenVersion(const QString &text)
{
    static const QRegularExpression version(QStringLiteral("^\\d{1,4}\\.\\d{1,4}\\.\\d{1,5}$"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return true;
    return version.match(trimmed).hasMatch() && tiz::schema::SchemaVersion::parse(trimmed).major() >= 1;
}

// "the table X is missing." / "the columns … are missing."; empty when
// the schema's tables and columns are all there.
QString missingParts(const QSet<QString> &tables, const tiz::schema::PresentColumns &columns)
{
    QStringList missing;
    for (const tiz::schema::TableDef &table : tiz::schema::Schema::instance().tables()) {
        if (!tables.contains(table.name().toLower()))
            missing << table.name();
    }
    if (!missing.isEmpty())
        return (missing.size() == 1 ? QStringLiteral("the table %1 is missing.")
                                   : QStringLiteral("the tables %1 are missing."))
                  .arg(someTableNames(missing));
    const QStringList lacking = missingColumns(columns);
    if (!lacking.isEmpty())
        return (lacking.size() == 1 ? QStringLiteral("the column %1 is missing.")
                                   : QStringLiteral("the columns %1 are missing."))
                  .arg(someTableNames(lacking));
    return {};
}

QString foreignClause(const QStringList &foreign)
{
    return QStringLiteral("it holds what the program does not make: %1.").arg(someTableNames(foreign));
}

} // namespace

QString CompanyDatabaseCheck::missingProblem(const QSet<QString> &tables,
                                             const tiz::schema::PresentColumns &columns)
{
    const QString missing = missingParts(tables, columns);
    return missing.isEmpty() ? QString() : kNotACompanyDatabase + missing;
}

QString CompanyDatabaseCheck::foreignProblem(const QStringList &foreign)
{
    return kNotACompanyDatabase + foreignClause(foreign);
}

std::optional<QString> CompanyDatabaseCheck::shapeProblem(tiz::db::Connection &connection, const QString &opening)
{
    connection.clearErrors();
    const QStringList present = connection.tableNames();
    if (!connection.errors().isEmpty())
        return std::nullopt;
    QSet<QString> have;
    for (const QString &name : present)
        have.insert(name.toLower());

    // One read of the catalogue for the columns missing and those beside them.
    const std::optional<tiz::schema::PresentColumns> columns = tiz::schema::PresentColumns::ofSchemaTables(connection);
    if (!columns)
        return std::nullopt;
    const QString missing = missingParts(have, *columns);
    if (!missing.isEmpty())
        return opening + missing;

    // Whatever else it holds would stay in the company (a trigger acting at
    // every save) or run when it is read (a view of its own text): only
    // what the program makes is taken.
    const std::optional<QStringList> foreign = ForeignObjects::of(connection, *columns);
    if (!foreign)
        return std::nullopt;
    if (!foreign->isEmpty())
        return opening + foreignClause(*foreign);
    return QString();
}

QString CompanyDatabaseCheck::problemIn(const tiz::db::ConnectionParameters &database)
{
    tiz::db::Connection connection;
    if (!connection.open(database))
        return QStringLiteral("The restored database cannot be opened: ") + tiz::errorDescriptions(connection.errors());
    return problem(connection);
}

QString CompanyDatabaseCheck::problem(tiz::db::Connection &connection)
{
    const std::optional<QString> shape = shapeProblem(connection, kNotACompanyDatabase);
    if (!shape)
        return companyReadFailure(connection);
    if (!shape->isEmpty())
        return *shape;

    tiz::db::Statement company
        = connection.prepare(QStringLiteral("SELECT TaxHead FROM Company ORDER BY CompanyKey"),
            tiz::db::Connection::StatementUse::Once);
    if (!company.isValid() || !company.exec())
        return companyReadFailure(connection);
    if (!company.next())
        return company.failed() ? companyReadFailure(connection)
                                : kNotACompanyDatabase + QStringLiteral("the Company table has no row.");
    const tiz::Value storedText = company.value(0);
    if (!storedText.isEmptyOrNull() && (!storedText.isText() || !isWrittenVersion(storedText.toText())))
        return kNotACompanyDatabase
            + QStringLiteral("its version \"%1\" is not one this program can read.")
                  .arg(storedText.toText().left(60));
    const tiz::schema::SchemaVersion stored
        = tiz::schema::SchemaVersion::parse(storedText.toText());
    const tiz::schema::SchemaVersion current = tiz::schema::SchemaVersion::current();
    if (stored.number() > current.number())
        return QStringLiteral("The backup was written by version %1 of the program; this version "
                              "(%2) cannot open it.")
            .arg(stored.toText(), current.toText());
    return {};
}

} // namespace Module1
