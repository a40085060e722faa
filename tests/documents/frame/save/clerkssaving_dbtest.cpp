#include "documents/frame/save/salessavefixture.h"

#include "platform/db/connectionlimits.h"
#include "platform/db/failuremessages.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/responder.h"

#include <QLineEdit>
#include <QMap>
#include <barrier>
#include <mutex>
#include <thread>

using tiz::Value;
using tiz::test::LineSpec;

namespace clerkssaving_detail {

// Collects what the saves running side by side tell their users; the test's
// scripted responder is not meant for several threads.
class SharedResponder : public tiz::ui::Responder
{
public:
    SharedResponder() { tiz::ui::setResponder(this); }
    ~SharedResponder() override { tiz::ui::setResponder(nullptr); }

    int message(const tiz::ui::MessageRequest &request) override
    {
        std::lock_guard lock(m_mutex);
        m_prompts << request.prompt;
        return tiz::ui::vbOK;
    }
    std::optional<QString> input(const tiz::ui::InputRequest &) override { return refused(); }
    QString file(const tiz::ui::FileRequest &) override { return refused().value_or(QString()); }
    std::optional<QColor> color(const QColor &, const QString &) override { return refused(), std::nullopt; }
    std::optional<QFont> font(const QFont &, const QString &) override { return refused(), std::nullopt; }
    int exec(QDialog &) override { return refused(), 0; }

    QStringList prompts() const
    {
        std::lock_guard lock(m_mutex);
        return m_prompts;
    }
    int unexpected() const { return m_unexpected; }

private:
    std::optional<QString> refused()
    {
        std::lock_guard lock(m_mutex);
        ++m_unexpected;
        return std::nullopt;
    }

    mutable std::mutex m_mutex;
    QStringList m_prompts;
    int m_unexpected = 0;
};

// What one clerk typed into one new invoice.
struct TypedInvoice
{
    QString number;
    std::vector<LineSpec> lines;
    std::vector<QByteArray> descriptions;  // keep the lines' texts alive
};

}  // namespace clerkssaving_detail

namespace {

using clerkssaving_detail::SharedResponder;
using clerkssaving_detail::TypedInvoice;

// Four clerks, each on a connection of its own in a thread of its own,
// press Save on a new invoice at the same moment, several times over.
class ClerksSavingDbTest : public tiz::test::SalesSaveTest
{
protected:
    static constexpr int kClerks = 4;
    static constexpr int kRounds = 4;
    static constexpr int kPresses = 20;  // a user presses Save again after "try again"

    void SetUp() override
    {
        SalesSaveTest::SetUp();
        if (HasFatalFailure())
            return;
        m_limits = tiz::db::ConnectionLimits::current();
        tiz::db::ConnectionLimits::set({ 2000, 120 });
        for (int i = 0; i < kClerks; ++i) {
            clerks.push_back(database.openAnother());
            ASSERT_TRUE(clerks.back() && clerks.back()->isOpen());
        }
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
                                      double(clerk * 10 + line + 1), 1.25 * (round + 1), 2, 1 + line % 2,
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

    std::vector<std::unique_ptr<tiz::db::Connection>> clerks;
    std::vector<std::int64_t> items;

private:
    tiz::db::ConnectionLimits m_limits;
};

TEST_F(ClerksSavingDbTest, FourClerksSavingAtOnceStoreEveryInvoiceWholeUnderItsOwnNumber)
{
    QMap<QString, QMap<QString, QString>> savedHeaders;  // number -> the editor's header after its save
    QList<TypedInvoice> allTyped;
    SharedResponder shared;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<tiz::documents::DocumentEditor>> editors;
        std::vector<TypedInvoice> invoices;
        for (int i = 0; i < kClerks; ++i) {
            editors.push_back(open(QStringLiteral("Invoice"), -1, clerks[size_t(i)].get()));
            invoices.push_back(typed(i, round));
            setLines(*editors.back(), invoices.back().lines);
            editors.back()->txtFields[1]->setText(invoices.back().number);
        }
        std::barrier start(kClerks);
        std::vector<int> presses(kClerks, 0), stored(kClerks, 0);
        std::vector<QStringList> refusals(kClerks);
        std::vector<std::thread> threads;
        for (int i = 0; i < kClerks; ++i)
            threads.emplace_back([&, i] {
                tiz::db::Connection &connection = *clerks[size_t(i)];
                start.arrive_and_wait();
                while (presses[size_t(i)] < kPresses && !stored[size_t(i)]) {
                    ++presses[size_t(i)];
                    save(*editors[size_t(i)]);
                    const tiz::ProviderErrors errors = connection.errors();
                    stored[size_t(i)] = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE InvNomer = ?"),
                                                          { invoices[size_t(i)].number })
                                            .toInteger()
                                        == 1;
                    if (!stored[size_t(i)] && !tiz::db::FailureMessages::mayTryAgain(errors))
                        refusals[size_t(i)] << tiz::errorDescriptions(errors);
                }
            });
        for (std::thread &thread : threads)
            thread.join();
        for (int i = 0; i < kClerks; ++i) {
            EXPECT_TRUE(stored[size_t(i)]) << "clerk " << i << " round " << round << " after " << presses[size_t(i)]
                                           << " presses";
            EXPECT_TRUE(refusals[size_t(i)].isEmpty())
                << "clerk " << i << " refused, not to try again: " << refusals[size_t(i)].join(" | ").toStdString();
            QMap<QString, QString> header;
            tiz::db::Recordset &rs = editors[size_t(i)]->rs;
            for (int c = 0; c < rs.fieldCount(); ++c)
                if (rs.column(c).baseTable.compare(QLatin1String("Invoice"), Qt::CaseInsensitive) == 0)
                    header.insert(rs.column(c).name.toLower(), rs.value(c).toText());
            savedHeaders.insert(invoices[size_t(i)].number, header);
            allTyped << invoices[size_t(i)];
        }
    }

    // What the users were told: only that another clerk is saving, with the
    // document still open to save again; never the bare engine text.
    EXPECT_EQ(shared.unexpected(), 0);
    for (const QString &prompt : shared.prompts()) {
        EXPECT_TRUE(prompt.endsWith(QLatin1String("The document is still open: press Save to store it.")))
            << prompt.toStdString();
        EXPECT_FALSE(prompt.trimmed() == QLatin1String("database is locked")) << prompt.toStdString();
        if (prompt.contains(QLatin1String("database is locked"))) {
            EXPECT_TRUE(prompt.contains(QLatin1String("another user or program is using the company file")))
                << prompt.toStdString();
        }
    }

    // Every number once, every invoice as its clerk saved it.
    EXPECT_EQ(count(QStringLiteral("Invoice")), kClerks * kRounds);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT InvNomer) FROM Invoice")).toInteger(), kClerks * kRounds);
    size_t allLines = 0;
    for (const TypedInvoice &invoice : allTyped) {
        const auto header = storedRows(QStringLiteral("SELECT * FROM Invoice WHERE InvNomer = ?"), invoice.number);
        ASSERT_EQ(header.size(), 1) << invoice.number.toStdString();
        const QMap<QString, QString> &saved = savedHeaders.value(invoice.number);
        ASSERT_FALSE(saved.isEmpty());
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            if (header.first().contains(it.key())) {
                EXPECT_EQ(header.first().value(it.key()), it.value())
                    << invoice.number.toStdString() << " " << it.key().toStdString();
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
