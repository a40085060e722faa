#include "documents/frame/save/salessavefixture.h"

#include "platform/db/connectionlimits.h"
#include "platform/db/failuremessages.h"
#include "platform/db/connectionparameters.h"
#include "platform/ui/responder.h"

#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <chrono>
#include <thread>

using tiz::Value;
using tiz::test::LineSpec;

namespace clerkssaving_detail {

// Texts of one value as two readers give them: a yes/no column reads as
// True/False or 1/0, a number with or without its decimals.
bool sameValue(const QString &left, const QString &right)
{
    auto number = [](const QString &text, bool *ok) {
        if (text == QLatin1String("True") || text == QLatin1String("False")) {
            *ok = true;
            return text == QLatin1String("True") ? 1.0 : 0.0;
        }
        return text.toDouble(ok);
    };
    bool leftNumeric = false, rightNumeric = false;
    const double l = number(left, &leftNumeric), r = number(right, &rightNumeric);
    return leftNumeric && rightNumeric ? l == r : left == right;
}

// What one clerk typed into one new invoice.
struct TypedInvoice
{
    QString number;
    std::vector<LineSpec> lines;
    std::vector<QByteArray> descriptions;  // keep the lines' texts alive
};

}  // namespace clerkssaving_detail

namespace {

using clerkssaving_detail::sameValue;
using clerkssaving_detail::TypedInvoice;

// Four clerks, each a workstation process of its own, press Save on a new
// invoices at the same moment, several rounds over.
class ClerksSavingDbTest : public tiz::test::SalesSaveTest
{
protected:
    static constexpr int kClerks = 4;
    static constexpr int kRounds = 2;
    static constexpr int kInvoicesPerWorkstation = 15;
    static constexpr int kPresses = 20;  // a user presses Save again after "try again"

    void SetUp() override
    {
        SalesSaveTest::SetUp();
        if (HasFatalFailure())
            return;
        m_limits = tiz::db::ConnectionLimits::current();
        tiz::db::ConnectionLimits::set({ 2000, 120 });
        items = { addItem(QStringLiteral("A"), 2), addItem(QStringLiteral("B"), 2) };
    }
    void TearDown() override
    {
        tiz::db::ConnectionLimits::set(m_limits);
        SalesSaveTest::TearDown();
    }

    TypedInvoice typed(int clerk, int round)
    {
        TypedInvoice invoice;
        invoice.number = QStringLiteral("C%1-%2").arg(clerk).arg(round);
        const int lineCount = 2 + (clerk + round) % 3;
        for (int line = 0; line < lineCount; ++line)
            invoice.descriptions.push_back(QStringLiteral("clerk %1 round %2 line %3").arg(clerk).arg(round).arg(line).toUtf8());
        for (int line = 0; line < lineCount; ++line)
            invoice.lines.push_back({ line % 2 ? "B" : "A", invoice.descriptions[size_t(line)].constData(),
                                      double(clerk * 10 + line + 1), 1.25 * (round + 1), 2, 1,
                                      items[size_t(line % 2)] });
        return invoice;
    }

    // The stored row(s) of `sql`, every column as name=value.
    QList<QMap<QString, QString>> storedRows(const QString &sql, const QString &number)
    {
        QList<QMap<QString, QString>> rows;
        tiz::db::Statement statement = db().prepare(sql);
        EXPECT_TRUE(statement.exec({ number }));
        while (statement.next()) {
            QMap<QString, QString> row;
            for (int c = 0; c < statement.columnCount(); ++c)
                row.insert(statement.column(c).name.toLower(), statement.value(c).toText());
            rows << row;
        }
        return rows;
    }

    std::vector<std::int64_t> items;

private:
    tiz::db::ConnectionLimits m_limits;
};

// One clerk's workstation, started by the test below as a process of its
// own: loads its new invoices on the shared database, says "ready", waits
// for the go, presses Save on each until stored (or refused for good) and
// tells what happened, one finding a line.
TEST_F(ClerksSavingDbTest, DISABLED_OneClerkWorkstation)
{
    const auto parameters =
        tiz::db::ConnectionParameters::fromConnectionString(qEnvironmentVariable("TIZ_CLERK_DATABASE"));
    ASSERT_TRUE(parameters);
    tiz::db::Connection connection;
    ASSERT_TRUE(connection.open(*parameters)) << tiz::errorDescriptions(connection.errors()).toStdString();
    items = { qEnvironmentVariable("TIZ_CLERK_ITEM_A").toLongLong(), qEnvironmentVariable("TIZ_CLERK_ITEM_B").toLongLong() };
    const int clerk = qEnvironmentVariableIntValue("TIZ_CLERK_INDEX");
    const int round = qEnvironmentVariableIntValue("TIZ_CLERK_ROUND");
    std::vector<TypedInvoice> invoices;
    std::vector<std::unique_ptr<tiz::documents::DocumentEditor>> editors;
    for (int n = 0; n < kInvoicesPerWorkstation; ++n) {
        invoices.push_back(typed(clerk, round * kInvoicesPerWorkstation + n));
        editors.push_back(open(QStringLiteral("Invoice"), -1, &connection));
        setLines(*editors.back(), invoices.back().lines);
        editors.back()->setHeader(QStringLiteral("InvNomer"), invoices.back().number);
        editors.back()->RecalcTotals();  // as typing the lines into the grid does
    }
    responder.setDefaultMessageAnswer(tiz::ui::vbOK);
    QTextStream out(stdout);
    out << "ready" << Qt::endl;
    const QString go = qEnvironmentVariable("TIZ_CLERK_GO");
    while (!QFileInfo::exists(go))
        std::this_thread::sleep_for(std::chrono::microseconds(200));

    for (int n = 0; n < kInvoicesPerWorkstation; ++n) {
        const TypedInvoice &invoice = invoices[size_t(n)];
        tiz::documents::DocumentEditor &editor = *editors[size_t(n)];
        int presses = 0;
        bool stored = false;
        while (presses < kPresses && !stored) {
            ++presses;
            save(editor);
            const tiz::ProviderErrors errors = connection.errors();
            stored = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE InvNomer = ?"), { invoice.number })
                         .toInteger()
                     == 1;
            if (!stored && !tiz::db::FailureMessages::mayTryAgain(errors)) {
                out << "refused\t" << invoice.number << "\t" << tiz::errorDescriptions(errors, QStringLiteral(" "))
                    << Qt::endl;
                break;
            }
        }
        tiz::db::Recordset &rs = editor.rs;
        for (int c = 0; c < rs.fieldCount(); ++c)
            if (rs.column(c).baseTable.compare(QLatin1String("Invoice"), Qt::CaseInsensitive) == 0)
                out << "header\t" << invoice.number << "\t" << rs.column(c).name.toLower() << "\t"
                    << rs.value(c).toText() << Qt::endl;
        if (stored)
            out << "stored\t" << invoice.number << Qt::endl;
    }
    for (const tiz::ui::MessageRequest &message : responder.messages())
        out << "message\t" << QString(message.prompt).replace(QLatin1Char('\n'), QLatin1Char(' ')) << Qt::endl;
}

TEST_F(ClerksSavingDbTest, FourClerksSavingAtOnceStoreEveryInvoiceWholeUnderItsOwnNumber)
{
    QMap<QString, QMap<QString, QString>> savedHeaders;  // number -> the editor's header after its save
    QList<TypedInvoice> allTyped;
    QStringList prompts;
    QTemporaryDir goFolder;
    for (int round = 0; round < kRounds; ++round) {
        const QString go = goFolder.filePath(QStringLiteral("go%1").arg(round));
        std::vector<std::unique_ptr<QProcess>> workstations;
        for (int i = 0; i < kClerks; ++i) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("TIZ_CLERK_DATABASE"), database.connection().parameters().toConnectionString());
            environment.insert(QStringLiteral("TIZ_CLERK_INDEX"), QString::number(i));
            environment.insert(QStringLiteral("TIZ_CLERK_ROUND"), QString::number(round));
            environment.insert(QStringLiteral("TIZ_CLERK_ITEM_A"), QString::number(items[0]));
            environment.insert(QStringLiteral("TIZ_CLERK_ITEM_B"), QString::number(items[1]));
            environment.insert(QStringLiteral("TIZ_CLERK_GO"), go);
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(environment);
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->start(QCoreApplication::applicationFilePath(),
                           { QStringLiteral("--gtest_also_run_disabled_tests"),
                             QStringLiteral("--gtest_filter=ClerksSavingDbTest.DISABLED_OneClerkWorkstation") });
            workstations.push_back(std::move(process));
        }
        for (auto &process : workstations)
            while (!process->readAllStandardOutput().contains("ready")) {
                ASSERT_TRUE(process->state() != QProcess::NotRunning) << "a workstation ended before it was ready";
                process->waitForReadyRead(200);
            }
        QFile goFile(go);
        ASSERT_TRUE(goFile.open(QIODevice::WriteOnly));
        goFile.close();
        for (int i = 0; i < kClerks; ++i) {
            QProcess &process = *workstations[size_t(i)];
            ASSERT_TRUE(process.waitForFinished(120000)) << "clerk " << i;
            const QString output = QString::fromUtf8(process.readAllStandardOutput());
            EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
            QSet<QString> stored;
            for (const QString &line : output.split(QLatin1Char('\n'))) {
                const QStringList parts = line.split(QLatin1Char('\t'));
                if (parts.first() == QLatin1String("stored") && parts.size() == 2)
                    stored << parts[1];
                else if (parts.first() == QLatin1String("refused"))
                    ADD_FAILURE() << "clerk " << i << " refused, not to try again: " << line.toStdString();
                else if (parts.first() == QLatin1String("message"))
                    prompts << parts.mid(1).join(QLatin1Char('\t'));
                else if (parts.first() == QLatin1String("header") && parts.size() == 4)
                    savedHeaders[parts[1]].insert(parts[2], parts[3]);
            }
            for (int n = 0; n < kInvoicesPerWorkstation; ++n) {
                const TypedInvoice invoice = typed(i, round * kInvoicesPerWorkstation + n);
                EXPECT_TRUE(stored.contains(invoice.number)) << invoice.number.toStdString() << ": " << output.toStdString();
                allTyped << invoice;
            }
        }
    }

    // What the users were told: only that another clerk is saving, with the
    // document still open to save again; never the bare engine text.
    for (const QString &prompt : prompts) {
        EXPECT_TRUE(prompt.endsWith(QLatin1String("The document is still open: press Save to store it.")))
            << prompt.toStdString();
        if (prompt.contains(QLatin1String("database is locked"))) {
            EXPECT_TRUE(prompt.contains(QLatin1String("Another user or program is using the company file")))
                << prompt.toStdString();
        }
    }

    // Every number once, every invoice as its clerk saved it.
    constexpr int kInvoices = kClerks * kRounds * kInvoicesPerWorkstation;
    EXPECT_EQ(count(QStringLiteral("Invoice")), kInvoices);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT InvNomer) FROM Invoice")).toInteger(), kInvoices);
    size_t allLines = 0;
    for (const TypedInvoice &invoice : allTyped) {
        const auto header = storedRows(QStringLiteral("SELECT * FROM Invoice WHERE InvNomer = ?"), invoice.number);
        ASSERT_EQ(header.size(), 1) << invoice.number.toStdString();
        const QMap<QString, QString> &saved = savedHeaders.value(invoice.number);
        ASSERT_FALSE(saved.isEmpty());
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            if (header.first().contains(it.key())) {
                EXPECT_TRUE(sameValue(header.first().value(it.key()), it.value()))
                    << invoice.number.toStdString() << " " << it.key().toStdString() << ": stored "
                    << header.first().value(it.key()).toStdString() << ", saved " << it.value().toStdString();
            }

        const auto lines =
            storedRows(QStringLiteral("SELECT * FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey"), invoice.number);
        ASSERT_EQ(size_t(lines.size()), invoice.lines.size()) << invoice.number.toStdString();
        allLines += invoice.lines.size();
        for (size_t l = 0; l < invoice.lines.size(); ++l) {
            const LineSpec &typedLine = invoice.lines[l];
            const QMap<QString, QString> &row = lines[int(l)];
            const std::pair<const char *, Value> expected[] = {
                { "productcode", QString::fromUtf8(typedLine.code) },
                { "description", QString::fromUtf8(typedLine.description) },
                { "taxable", QStringLiteral("N") },
                { "quantity", typedLine.quantity },
                { "unitprice", typedLine.price },
                { "extention", typedLine.quantity * typedLine.price },
                { "itemtype", typedLine.itemType },
                { "warehouse", typedLine.warehouse },
                { "productkey", Value(static_cast<long long>(typedLine.productKey)) },
            };
            for (const auto &[name, value] : expected) {
                const QString text = row.value(QLatin1String(name));
                bool numeric = false;
                const double stored = text.toDouble(&numeric);
                if (value.kind() == Value::Kind::Text)
                    EXPECT_EQ(text, value.toText()) << invoice.number.toStdString() << " line " << l << " " << name;
                else
                    EXPECT_TRUE(numeric && stored == value.toDouble())
                        << invoice.number.toStdString() << " line " << l << " " << name << ": " << text.toStdString();
            }
        }
    }
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail")), int(allLines));
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE InvNomer NOT IN (SELECT InvNomer FROM Invoice)")), 0);
}

}  // namespace
