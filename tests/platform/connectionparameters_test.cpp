/*
 * Checks how connection strings are read into parameters and built back. A file provider string
 * gives the SQLite engine and its file path; a server provider string gives PostgreSQL with host,
 * port, database, user and password. Quoted values may hold semicolons and doubled quotes, and the
 * port may follow a colon or a comma, defaulting to 5432. Strings that cannot be opened are
 * refused with a reason, and the lower-level ConnectionString splitter is checked last.
 */
#include "platform/db/connectionparameters.h"
#include "platform/db/statements/connectionstring.h"

#include <gtest/gtest.h>

using namespace tiz::db;

namespace {

TEST(ConnectionParametersTest, FileStringOpensThatFile)
{
    const QString text = QStringLiteral(
        "Provider=Microsoft.Jet.OLEDB.4.0;Password=;User ID=Admin;Data Source=/data/My Company/Invent.idb;"
        "Mode=Share Deny None;Extended Properties='';Jet OLEDB:System database=;Jet OLEDB:Registry Path='';"
        "Jet OLEDB:Database Password=qamlet7316;Jet OLEDB:Engine Type=5;Jet OLEDB:SFP=False");
    const auto parameters = ConnectionParameters::fromConnectionString(text);
    ASSERT_TRUE(parameters.has_value());
    EXPECT_EQ(parameters->engine, Engine::Sqlite);
    EXPECT_EQ(parameters->filePath, QStringLiteral("/data/My Company/Invent.idb"));
    // A file read from a string is opened as found, never created when missing.
    EXPECT_FALSE(parameters->createIfMissing);
}

TEST(ConnectionParametersTest, ServerStringWithQuotedPiecesAndBlanks)
{
    // Blanks around a single-quoted value are dropped. Inside the quotes a doubled quote is one
    // quote and a semicolon is kept, so the password reads p;w'd.
    const QString text = QStringLiteral(
        "Provider= 'sqloledb.1' ;Persist Security Info=True;User ID= 'sa';Password= 'p;w''d';"
        "Initial Catalog= 'inventory';Data Source=db.example.org,5433;Connect Timeout=0");
    const auto parameters = ConnectionParameters::fromConnectionString(text);
    ASSERT_TRUE(parameters.has_value());
    EXPECT_EQ(parameters->engine, Engine::Postgres);
    EXPECT_EQ(parameters->host, QStringLiteral("db.example.org"));
    EXPECT_EQ(parameters->port, 5433);
    EXPECT_EQ(parameters->database, QStringLiteral("inventory"));
    EXPECT_EQ(parameters->user, QStringLiteral("sa"));
    EXPECT_EQ(parameters->password, QStringLiteral("p;w'd"));
}

TEST(ConnectionParametersTest, ServerWithoutPortTakesTheDefaultAndEmptyPasswordStaysEmpty)
{
    const auto parameters = ConnectionParameters::fromConnectionString(QStringLiteral(
        "Provider= 'sqloledb.1' ;User ID= 'sa';Password= '';Initial Catalog= 'inv';Data Source=127.0.0.1"));
    ASSERT_TRUE(parameters.has_value());
    // With no port in Data Source the port is 5432, and an empty quoted password stays empty
    // instead of becoming quote marks.
    EXPECT_EQ(parameters->port, 5432);
    EXPECT_EQ(parameters->host, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(parameters->password.isEmpty());
}

TEST(ConnectionParametersTest, ServerPortAfterAColonOrAComma)
{
    struct Case
    {
        const char *source;
        const char *host;
        int port;
    };
    // A host made only of colons and digits, with no comma, keeps its colons and takes the default
    // port. After a comma, what follows is always the port.
    for (const Case &c : {Case{"db.example.org:5433", "db.example.org", 5433},
                          Case{"db.example.org,5434", "db.example.org", 5434},
                          Case{" 10.0.0.7 : 6000 ", "10.0.0.7", 6000},
                          Case{"::1", "::1", 5432},
                          Case{"fe80::1,5435", "fe80::1", 5435}}) {
        const auto parameters = ConnectionParameters::fromConnectionString(
            QStringLiteral("Provider=sqloledb.1;Initial Catalog=inv;Data Source=") + QString::fromUtf8(c.source));
        ASSERT_TRUE(parameters.has_value()) << c.source;
        EXPECT_EQ(parameters->host, QString::fromUtf8(c.host)) << c.source;
        EXPECT_EQ(parameters->port, c.port) << c.source;
    }
    // A port that is not a number is refused, not defaulted.
    EXPECT_FALSE(ConnectionParameters::fromConnectionString(
                     QStringLiteral("Provider=sqloledb.1;Data Source=host:notaport"))
                     .has_value());
}

TEST(ConnectionParametersTest, RefusesWhatItCannotOpen)
{
    // Four refusals: empty text, an unknown provider, a file string with no data source, and a
    // non-numeric port after a comma. Each must also fill the problem text.
    for (const char *text : {"", "Provider=MSDASQL;Data Source=x", "Provider=Microsoft.Jet.OLEDB.4.0;Password=",
                             "Provider=sqloledb.1;Data Source=host,notaport"}) {
        QString problem;
        EXPECT_FALSE(ConnectionParameters::fromConnectionString(QString::fromUtf8(text), &problem).has_value()) << text;
        EXPECT_FALSE(problem.isEmpty()) << text;
    }
}

TEST(ConnectionParametersTest, BuiltStringsReadBack)
{
    const auto server = ConnectionParameters::postgres(QStringLiteral("h"), 6000, QStringLiteral("d'b"),
                                                       QStringLiteral("u"), QStringLiteral("a;b"));
    // Building quotes the values, so a quote in the database name and a semicolon in the password
    // survive the round trip. withDatabase gives parameters naming the given database.
    const auto again = ConnectionParameters::fromConnectionString(server.toConnectionString());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->database, QStringLiteral("d'b"));
    EXPECT_EQ(again->password, QStringLiteral("a;b"));
    EXPECT_EQ(again->port, 6000);
    EXPECT_EQ(server.withDatabase(QStringLiteral("postgres")).database, QStringLiteral("postgres"));
}

// A "%" before a digit (also a digit of another script) is the user's text,
// not a place for another value.
TEST(ConnectionParametersTest, PercentSignsAndDigitsInValuesReadBackAsTyped)
{
    const QString values[] = {"%1", "a%5b", "%9%8", QStringLiteral("p%\u00B3x"), QStringLiteral("%\u0661"), "100%"};
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        // Each value goes into every field, host included, and into a file path as well.
        const auto server = ConnectionParameters::postgres(value, 6000, value + "db", value + "user", value);
        const auto again = ConnectionParameters::fromConnectionString(server.toConnectionString());
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->host, value);
        EXPECT_EQ(again->port, 6000);
        EXPECT_EQ(again->database, value + "db");
        EXPECT_EQ(again->user, value + "user");
        EXPECT_EQ(again->password, value);
        const auto file = ConnectionParameters::fromConnectionString(
            ConnectionParameters::sqliteFile("/data/" + value + ".idb").toConnectionString());
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(file->filePath, "/data/" + value + ".idb");
    }
}

TEST(ConnectionStringTest, KeysIgnoreCaseAndPiecesWithoutValueAreSkipped)
{
    // "junk" has no "=" and is skipped, and key case and blanks around "=" are ignored. A
    // double-quoted value keeps its semicolon and turns each doubled double quote into one.
    const ConnectionString pieces(QStringLiteral("junk;DATA source = x ; a=\"q;\"\"r\""));
    EXPECT_EQ(pieces.value(QStringLiteral("Data Source")), QStringLiteral("x"));
    EXPECT_EQ(pieces.value(QStringLiteral("A")), QStringLiteral("q;\"r"));
    EXPECT_FALSE(pieces.contains(QStringLiteral("junk")));
}

}  // namespace
