/*
 * Writes and reads the comments a server restore puts on each database it makes or moves aside,
 * and builds the names it gives them. A mark is the fixed prefix followed by an eight-hex-digit
 * restore number, a kind word, the company and the database. on reads the catalogue, parses each
 * comment with one pattern and keeps only the marks for the named company that still sit on the
 * database they name. Names cut the company short enough for its suffix to fit the server's limit.
 */
#include "core/connection/restoremark.h"

#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/statement.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace Module1 {

namespace {

    // The LIKE filter in on and the regular expression in markPattern both begin with this text,
    // so they must agree with it.
    const QString kPrefix = QStringLiteral("Izeziv restore ");
    // The longest database name the server keeps whole.
    constexpr int kLongestName = 63;

    const QRegularExpression &markPattern()
    {
        // After the prefix, a comment "1a2b3c4d whole of shop in shop_restoring_1a2b3c4d" captures
        // 1a2b3c4d, whole, shop and shop_restoring_1a2b3c4d; an earlier build's mark ends after
        // the company and leaves the fourth capture empty.
        static const QRegularExpression pattern(
            QStringLiteral("^Izeziv restore ([0-9a-f]{8}) (loading|whole|replaced) of (\\S+?)(?: in (\\S+))?$"));
        return pattern;
    }

    const char *kindWord(RestoreMark::Kind kind)
    {
        switch (kind) {
        case RestoreMark::Kind::Loading:
            return "loading";
        case RestoreMark::Kind::Whole:
            return "whole";
        case RestoreMark::Kind::Replaced:
            break;
        }
        return "replaced";
    }

    QString nameWithSuffix(const QString &company, const QString &suffix)
    {
        // The company is cut from its end so the suffix stays whole: "_restoring_" plus eight
        // digits is 19 characters, so a 50-character company keeps 44 and the name is 63 long; a
        // shorter company is kept whole.
        return company.left(kLongestName - int(suffix.size())) + suffix;
    }

} // namespace

QString RestoreMark::text(Kind kind, const QString &restore, const QString &database, const QString &company)
{
    return kPrefix + restore + QLatin1Char(' ') + QLatin1String(kindWord(kind)) + QStringLiteral(" of ") + company
        + QStringLiteral(" in ") + database;
}

bool RestoreMark::put(tiz::db::Connection &maintenance, const QString &database, const QString &text)
{
    const tiz::db::Dialect &dialect = maintenance.dialect();
    // COMMENT ON takes no bound parameters, so the name and text go through the dialect's quoting;
    // an empty text is written as NULL, which removes the comment.
    return maintenance.execute(QStringLiteral("COMMENT ON DATABASE %1 IS %2")
                                   .arg(dialect.quoteIdentifier(database),
                                        text.isEmpty() ? QStringLiteral("NULL") : dialect.quoteText(text)));
}

std::optional<QList<RestoreMark>> RestoreMark::on(tiz::db::Connection &maintenance, const QString &company)
{
    tiz::db::Statement query = maintenance.prepare(
        QStringLiteral("SELECT CAST(d.datname AS text), CAST(c.description AS text) FROM pg_database d "
                       "JOIN pg_shdescription c ON c.objoid = d.oid AND c.classoid = CAST('pg_database' AS regclass) "
                       "WHERE c.description LIKE ? ORDER BY 1"),
        tiz::db::Connection::StatementUse::Once);
    if (!query.isValid() || !query.exec({ tiz::Value(kPrefix + QLatin1Char('%')) }))
        return std::nullopt;
    QList<RestoreMark> marks;
    while (query.next()) {
        const QRegularExpressionMatch match = markPattern().match(query.value(1).toText());
        // The company named in full: companies sharing the start of their
        // names never take each other's.
        if (!match.hasMatch() || match.captured(3) != company)
            continue;
        RestoreMark mark;
        mark.database = query.value(0).toText();
        mark.restore = match.captured(1);
        const QString kind = match.captured(2);
        mark.kind = kind == QLatin1String("loading") ? Kind::Loading
            : kind == QLatin1String("whole")         ? Kind::Whole
                                                     : Kind::Replaced;
        mark.company = company;
        // A marked database the user renamed is the user's: the mark names
        // the database it was put on (an earlier build's mark, no name, is
        // the restore's only under the name that restore gave it).
        const QString markedOn = match.captured(4);
        const QString madeAs = mark.kind == Kind::Replaced ? asideName(company, mark.restore)
                                                           : stagingName(company, mark.restore);
        // For a mark "replaced of shop" with no database part, found on shop_replaced_1a2b3c4d,
        // madeAs is that same name and the mark is kept; the same mark found on a database renamed
        // to shop_old is skipped.
        if (markedOn.isEmpty() ? mark.database != madeAs : mark.database != markedOn)
            continue;
        marks << mark;
    }
    // A read error part way through gives no value rather than a partial list.
    if (query.failed())
        return std::nullopt;
    return marks;
}

std::optional<QStringList> RestoreMark::unmarkedStaging(tiz::db::Connection &maintenance, const QString &company)
{
    // The ~ operator is a regular-expression match; only databases with no comment of any kind are
    // listed.
    tiz::db::Statement query = maintenance.prepare(
        QStringLiteral("SELECT CAST(d.datname AS text) FROM pg_database d WHERE d.datname ~ ? AND NOT EXISTS ("
                       "SELECT 1 FROM pg_shdescription c WHERE c.objoid = d.oid "
                       "AND c.classoid = CAST('pg_database' AS regclass)) ORDER BY 1"),
        tiz::db::Connection::StatementUse::Once);
    // Company names are plain identifiers: nothing in them is special to
    // the pattern.
    const QString pattern
        = QLatin1Char('^') + stagingName(company, QStringLiteral("00000000")).chopped(8) + QStringLiteral("[0-9a-f]{8}$");
    // The placeholder number is chopped off again, so the stem is cut exactly as stagingName cuts
    // every real eight-digit number, and any eight hex digits may follow it.
    if (!query.isValid() || !query.exec({ tiz::Value(pattern) }))
        return std::nullopt;
    QStringList names;
    while (query.next())
        names << query.value(0).toText();
    if (query.failed())
        return std::nullopt;
    return names;
}

QString RestoreMark::unmarkedSentence(const QString &database, const QString &company)
{
    // Nothing marks it as a restore's: what it holds, and whose it is, is
    // not known here.
    return QStringLiteral("The database %1 is on the server, named as a restore of the company %2 names the database "
                          "it restores into, but no restore marked it as its own. It is left as it is; a user who "
                          "knows what it holds may drop it.")
        .arg(database, company);
}

bool RestoreMark::isLeftoverLikeName(const QString &name)
{
    // Matches the suffix at the end in any letter case, with or without a number: "Shop_Restoring"
    // and "shop_replaced_0a1b2c3d" match, "shop_restored" does not.
    static const QRegularExpression pattern(QStringLiteral("_(restoring|replaced)(_[0-9a-f]{8})?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

QString RestoreMark::leftoverLikeNameRefusal(const QString &name, const QString &done)
{
    return QStringLiteral("The database name '%1' ends as the names of the databases a restore makes while it runs "
                          "(…_restoring, …_replaced); a company %2 under it could be taken for what a stopped restore "
                          "left.")
        .arg(name, done);
}

QString RestoreMark::newRestoreNumber()
{
    // A 32-bit value from the system random source, written as lowercase hex padded with zeros to
    // eight digits: 255 gives "000000ff", the form both patterns expect.
    return QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
}

QString RestoreMark::stagingName(const QString &company, const QString &restore)
{
    return nameWithSuffix(company, QStringLiteral("_restoring_") + restore);
}

QString RestoreMark::asideName(const QString &company, const QString &restore)
{
    return nameWithSuffix(company, QStringLiteral("_replaced_") + restore);
}

} // namespace Module1
