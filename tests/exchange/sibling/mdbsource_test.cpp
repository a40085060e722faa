// The read-only Access source: what libmdb reads of a written Jet file, value
// for value, against what was written.
#include "exchange/sibling/mdbsource.h"
#include "exchange/sibling/siblingcopy.h"
#include "jet4writer.h"
#include "mdbtoolsreadback.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using tiz::Value;
using tiz::sibling::MdbSource;
using tiz::sibling::MdbTableData;
using tiz::sibling::SourceColumnType;
using namespace tiz::testsupport;

TEST(MdbSource, ReadsEveryKindOfValueExactly)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sibling.mdb"));
    Jet4Writer writer;
    const QDateTime noon(QDate(2026, 12, 13), QTime(12, 30, 45));
    const QString longMemo = QString(1800, QLatin1Char('m')) + QStringLiteral("€");
    writer.addTable({ QStringLiteral("Things"),
        { { QStringLiteral("Id"), JetType::Long }, { QStringLiteral("Name"), JetType::Text, 20 },
            { QStringLiteral("Price"), JetType::Currency }, { QStringLiteral("Rate"), JetType::Double },
            { QStringLiteral("Made"), JetType::DateTime }, { QStringLiteral("Active"), JetType::Boolean },
            { QStringLiteral("Notes"), JetType::Memo }, { QStringLiteral("Small"), JetType::Integer } },
        {
            { Value(1), Value(QStringLiteral("Äpfel €")), Value(1234.5678), Value(1.0 / 3), Value(noon),
                Value(true), Value(longMemo), Value(-7) },
            { Value(-2147483647), Value(QString()), Value(-0.0001), Value(-2.5), Value(QDate(1900, 1, 1)),
                Value(false), Value(QStringLiteral("short \"memo\"")), Value(32767) },
            { Value::null(), Value::null(), Value::null(), Value::null(), Value::null(), Value::null(),
                Value::null(), Value::null() },
        } });
    writer.addTable({ QStringLiteral("Nothing"), { { QStringLiteral("A"), JetType::Text, 5 } }, {} });
    ASSERT_EQ(WriteAndReadBack(writer, path), QString());

    QString error;
    const std::unique_ptr<MdbSource> source = MdbSource::open(path, &error);
    ASSERT_TRUE(source) << error.toStdString();
    EXPECT_EQ(source->tables(), QStringList({ QStringLiteral("Things"), QStringLiteral("Nothing") }))
        << "the catalogue itself is not listed";
    MdbTableData data;
    ASSERT_TRUE(source->read(QStringLiteral("things"), &data, &error)) << error.toStdString();
    ASSERT_EQ(data.columns.size(), 8u);
    EXPECT_EQ(data.columns[1].type, SourceColumnType::Text);
    EXPECT_EQ(data.columns[1].size, 20) << "text sizes in characters";
    EXPECT_EQ(data.columns[2].type, SourceColumnType::Currency);
    EXPECT_EQ(data.columns[6].type, SourceColumnType::Memo);
    EXPECT_EQ(data.columnIndex(QStringLiteral("made")), 4);
    ASSERT_EQ(data.rows.size(), 3u);
    const auto &first = data.rows[0];
    EXPECT_EQ(first[0], Value(1));
    EXPECT_EQ(first[1], Value(QStringLiteral("Äpfel €")));
    EXPECT_EQ(first[2], Value(1234.5678));
    EXPECT_EQ(first[3], Value(1.0 / 3));
    EXPECT_EQ(first[4].toDateTime(), noon);
    EXPECT_EQ(first[5], Value(true));
    EXPECT_EQ(first[6], Value(longMemo)) << "a memo kept on a page of its own";
    EXPECT_EQ(first[7], Value(-7));
    const auto &second = data.rows[1];
    EXPECT_EQ(second[0], Value(-2147483647));
    EXPECT_TRUE(second[1].isText() && second[1].toText().isEmpty()) << "an empty text is not Null";
    EXPECT_EQ(second[2], Value(-0.0001));
    EXPECT_EQ(second[4].toDateTime(), QDate(1900, 1, 1).startOfDay());
    EXPECT_EQ(second[5], Value(false));
    EXPECT_EQ(second[7], Value(32767));
    const auto &third = data.rows[2];
    for (size_t c = 0; c < third.size(); ++c) {
        if (c == 5)
            EXPECT_EQ(third[c], Value(false)) << "a boolean is never Null";
        else
            EXPECT_TRUE(third[c].isNull()) << c;
    }
    ASSERT_TRUE(source->read(QStringLiteral("Nothing"), &data, &error));
    EXPECT_TRUE(data.rows.empty());
    EXPECT_FALSE(source->read(QStringLiteral("Missing"), &data, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Missing")));
}

TEST(MdbSource, RefusesWhatIsNotAnAccessFile)
{
    QTemporaryDir folder;
    QString error;
    EXPECT_FALSE(MdbSource::open(folder.filePath(QStringLiteral("none.mdb")), &error));
    EXPECT_FALSE(error.isEmpty());
    const QString junk = folder.filePath(QStringLiteral("junk.mdb"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(8192, 'x'));
    file.close();
    error.clear();
    EXPECT_FALSE(MdbSource::open(junk, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("junk.mdb")));
}

TEST(GeneratedPartyName, CutsToTheColumnSize)
{
    struct Case
    {
        const char *number;
        Value company;
        int size;
        const char *expected;
    };
    const Case cases[] = {
        { "V12", Value(QStringLiteral("Acme Tools")), 50, "V12 Acme Tools" },
        { "V12", Value(QStringLiteral("Acme Tools")), 8, "V12 Acme" },
        { "V12", Value::null(), 50, "V12 " },
        { "VERYLONGNUMBER", Value(QStringLiteral("Acme")), 8, "VERYLONG" },
        { "", Value(QStringLiteral("Acme Tools")), 8, "Acme Too" },
        { "V1", Value(QStringLiteral("Ärger € Co")), 0, "V1 Ärger € Co" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(tiz::sibling::GeneratedPartyName(QString::fromUtf8(c.number), c.company, c.size),
            QString::fromUtf8(c.expected));
    }
}

} // namespace
