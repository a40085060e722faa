// What a server restore refuses to read, as a user restores it: rows in an
// encoding other than UTF8, and rows compressed with lz4 or zstd. Either
// way the company stays as it was and no staging database is left.
#include "core/database/czip.h"
#include "core/database/serverbackup.h"
#include "databasecommandtest.h"
#include "db/databasebuilder.h"
#include "platform/db/statement.h"
#include "support/serverloginsettings.h"
#include "support/testdatabase.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

using tiz::Value;

namespace {

class RestoreRefusals : public tiz::test::DatabaseCommandTest
{
protected:
    void SetUp() override
    {
        DatabaseCommandTest::SetUp();
        if (!tiz::test::onPostgres())
            GTEST_SKIP() << "the server database is PostgreSQL";
        ASSERT_TRUE(database.isReady());
        tiz::schema::DatabaseBuilder builder(database.connection());
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        ASSERT_TRUE(database.connection().execute("INSERT INTO Company (CompanyNomer, TaxHead) VALUES ('01', '1.1.0')"));
        ASSERT_TRUE(database.connection().execute(
            "INSERT INTO Customer (CustomNomer, FullName, CompanyName) VALUES ('C1', 'Zoë', 'Zoë & Co')"));
        ASSERT_TRUE(tiz::test::putServerLogin(database.parameters()));
        before = customers();
        // The restore drops the database; no session of the test may hold it.
        database.connection().close();
    }

    QStringList customers()
    {
        std::unique_ptr<tiz::db::Connection> connection = database.openAnother();
        EXPECT_TRUE(connection && connection->isOpen());
        QStringList rows;
        if (!connection)
            return rows;
        tiz::db::Statement query = connection->prepare("SELECT CustomNomer, FullName, CompanyName FROM Customer");
        EXPECT_TRUE(query.exec());
        while (query.next())
            rows << query.value(0).toText() + "|" + query.value(1).toText() + "|" + query.value(2).toText();
        return rows;
    }

    // The company dumped by pg_dump in its archive form, rows not compressed,
    // with the extra options given.
    QByteArray dump(const QStringList &options)
    {
        const tiz::db::ConnectionParameters &p = database.parameters();
        const QString file = folder.filePath("dump.dat");
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PGPASSWORD", p.password);
        process.setProcessEnvironment(environment);
        process.start("pg_dump", QStringList { "--host", p.host, "--port", QString::number(p.port), "--username", p.user,
                                               "--format=custom", "--compress=0", "--file", file, "--dbname",
                                               p.database }
                                     + options);
        EXPECT_TRUE(process.waitForFinished(-1) && process.exitCode() == 0)
            << process.readAllStandardError().toStdString();
        QFile read(file);
        EXPECT_TRUE(read.open(QIODevice::ReadOnly));
        return read.readAll();
    }

    // Restores `bytes` as a backup's dump, as a user does: refused naming
    // `refusal`, the company as it was, nothing of the restore left.
    void expectRefused(const QString &name, const QByteArray &bytes, const QString &refusal)
    {
        const QString file = folder.filePath(name + "/QuorlSQL.dat");
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
        out.close();
        cZip zip;
        zip.ZipFile = folder.filePath(name + ".zip");
        zip.AddFileSpec(file);
        ASSERT_TRUE(zip.Zip());

        responder.answerFile(zip.ZipFile);
        const QString password = database.parameters().password;
        responder.answerModal([password](QDialog &dialog) {
            auto &login = static_cast<frmLoginSQL &>(dialog);
            login.txtPassword->setText(password);
            login.cmdOK->click();
            return int(QDialog::Accepted);
        });
        responder.answerMessage(tiz::ui::vbYes);  // replace the existing database
        Module1::RestoreServerDatabase(host);
        const QString said = responder.lastPrompt();
        EXPECT_TRUE(said.startsWith(zip.ZipFile + " Restored Not Successfull")) << said.toStdString();
        EXPECT_TRUE(said.contains(refusal)) << said.toStdString();
        EXPECT_EQ(customers(), before);
        tiz::db::Connection maintenance;
        ASSERT_TRUE(maintenance.open(database.maintenanceParameters()));
        EXPECT_EQ(maintenance
                      .scalar("SELECT COUNT(*) FROM pg_database WHERE datname = ?",
                              { Value(database.parameters().database.left(50) + "_restoring") })
                      .toInteger(),
                  0);
    }

    tiz::test::TestDatabase database;
    QStringList before;
};

// A dump whose rows pg_dump wrote in another encoding (LATIN1 here, as
// `pg_dump --encoding` writes them) is refused, naming the encoding.
TEST_F(RestoreRefusals, RowsInAnEncodingOtherThanUtf8AreRefused)
{
    expectRefused("latin1", dump({ "--encoding=LATIN1" }),
                  "are written in the encoding \"LATIN1\"; this program reads them in UTF8 only.");
}

// A dump of archive version 1.15 (PostgreSQL 16 on) names its rows'
// compression by algorithm; lz4 and zstd are refused.
TEST_F(RestoreRefusals, RowsCompressedWithLz4OrZstdAreRefused)
{
    const QByteArray plain = dump({});
    // "PGDMP", version 1.14.x, integer and offset sizes, the format, then
    // the zlib level as a sign byte and an integer of the dump's size.
    ASSERT_TRUE(plain.startsWith("PGDMP"));
    ASSERT_EQ(plain.at(5), 1);
    ASSERT_EQ(plain.at(6), 14);
    const int intSize = plain.at(8);
    const struct
    {
        const char *name;
        char algorithm;
    } algorithms[] = { { "lz4", 2 }, { "zstd", 3 } };
    for (const auto &a : algorithms) {
        SCOPED_TRACE(a.name);
        QByteArray crafted = plain;
        crafted[6] = 15;
        crafted.replace(11, 1 + intSize, QByteArray(1, a.algorithm));
        expectRefused(QLatin1String(a.name), crafted,
                      QStringLiteral("The rows of the backup are compressed with %1, which this program does not read. "
                                     "Make the backup with this program's own backup of the server database, or with "
                                     "pg_dump -Fc and its rows compressed with gzip (its default) or not at all "
                                     "(--compress=gzip or --compress=none).")
                          .arg(QLatin1String(a.name)));
    }
}

}  // namespace
