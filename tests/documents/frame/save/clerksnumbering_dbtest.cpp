// Several clerks take their invoice numbers from the one number generator:
// clerks who open new invoices together are all offered the same next
// number; the first to save keeps it, each of the others is given the next
// free number at the save and told which. Afterwards every number is stored once, LastNum holds the
// highest and each item's stock is what the stored invoices sold.

#include "documents/frame/save/salessavefixture.h"

#include "support/qstringprinter.h"

#include <QLineEdit>
#include <QMap>
#include <algorithm>

using tiz::Value;
using tiz::documents::DocumentEditor;
using tiz::test::LineSpec;

namespace {

class ClerksNumberingDbTest : public tiz::test::SalesSaveTest
{
protected:
    static constexpr int kClerks = 4;
    static constexpr int kInvoicesEach = 3;
    static constexpr double kReceived = 1000;

    void SetUp() override
    {
        SalesSaveTest::SetUp();
        if (HasFatalFailure())
            return;
        items = { addItem(QStringLiteral("A"), 2), addItem(QStringLiteral("B"), 2) };
        for (std::int64_t item : items)
            run(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, Quantity, ToDayReceiv, Costs,"
                               " Status, Transfer) VALUES ('R1', ?, ?, ?, 1, 0, 0)"),
                { Value(static_cast<long long>(item)), kReceived, kReceived });
        for (int i = 0; i < kClerks; ++i) {
            clerks.push_back(database.openAnother());
            ASSERT_TRUE(clerks.back() && clerks.back()->isOpen());
        }
    }

    // The lines clerk `clerk` types into its `n`-th invoice.
    std::vector<LineSpec> typed(int clerk, int n)
    {
        std::vector<LineSpec> lines;
        const int count = 1 + (clerk + n) % 3;
        for (int line = 0; line < count; ++line)
            lines.push_back({ line % 2 ? "B" : "A", "typed", double(clerk * 10 + n * 3 + line + 1), 2.5, 2, 1,
                              items[size_t(line % 2)] });
        return lines;
    }

    double onHand(std::int64_t item)
    {
        return scalar(QStringLiteral("SELECT On_Hand FROM Stock WHERE CustomerKey = ?"),
                      { Value(static_cast<long long>(item)) })
            .toDouble();
    }

    std::vector<std::int64_t> items;
    std::vector<std::unique_ptr<tiz::db::Connection>> clerks;
};

TEST_F(ClerksNumberingDbTest, ClerksSharingTheNumberGeneratorStoreEachNumberOnce)
{
    struct Typed
    {
        int clerk;
        std::vector<LineSpec> lines;
    };
    QMap<QString, Typed> stored;  // number -> what was typed into it
    std::vector<int> done(kClerks, 0);
    int redrawn = 0;
    for (int round = 0; round < kClerks * kInvoicesEach && int(stored.size()) < kClerks * kInvoicesEach; ++round) {
        SCOPED_TRACE(round);
        // Every clerk with invoices still to type opens a new one now: all
        // are offered the same next number.
        std::vector<std::unique_ptr<DocumentEditor>> editors(kClerks);
        QStringList offered;
        for (int c = 0; c < kClerks; ++c) {
            if (done[size_t(c)] == kInvoicesEach)
                continue;
            editors[size_t(c)] = open(QStringLiteral("Invoice"), -1, clerks[size_t(c)].get());
            setLines(*editors[size_t(c)], typed(c, done[size_t(c)]));
            editors[size_t(c)]->RecalcTotals();
            offered << editors[size_t(c)]->txtFields[1]->text();
        }
        offered.removeDuplicates();
        EXPECT_EQ(offered.size(), 1) << offered.join(QLatin1Char(',')).toStdString();

        // They press Save one after another, a different clerk first each
        // round: the first keeps the number offered; each of the others,
        // who left it as proposed, gets the next free one and is told so.
        bool first = true;
        for (int i = 0; i < kClerks; ++i) {
            const int c = (round + i) % kClerks;
            DocumentEditor *editor = editors[size_t(c)].get();
            if (!editor)
                continue;
            const QString proposed = editor->txtFields[1]->text().trimmed();
            const qsizetype shown = responder.messages().size();
            save(*editor);
            ASSERT_FALSE(editor->pbNew) << responder.lastPrompt().toStdString();
            const QString number = editor->pbInvNomer.trimmed();
            if (first) {
                EXPECT_EQ(responder.messages().size(), shown) << responder.lastPrompt().toStdString();
                EXPECT_EQ(number, proposed);
            } else {
                ++redrawn;
                ASSERT_EQ(responder.messages().size(), shown + 1);
                EXPECT_TRUE(responder.lastPrompt().contains(
                    QStringLiteral("Number %1 was taken by another user meanwhile").arg(proposed)))
                    << responder.lastPrompt().toStdString();
                EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("stored as number %1").arg(number)))
                    << responder.lastPrompt().toStdString();
            }
            first = false;
            EXPECT_FALSE(stored.contains(number)) << number.toStdString();
            stored.insert(number, { c, typed(c, done[size_t(c)]) });
            ++done[size_t(c)];
        }
    }
    EXPECT_GT(redrawn, 0);

    // Every number once, the invoices whole, LastNum the highest number.
    ASSERT_EQ(int(stored.size()), kClerks * kInvoicesEach);
    EXPECT_EQ(count(QStringLiteral("Invoice")), kClerks * kInvoicesEach);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT InvNomer) FROM Invoice")).toInteger(), kClerks * kInvoicesEach);
    EXPECT_EQ(column(QStringLiteral("SELECT InvNomer FROM LastNum")), QStringList { stored.lastKey() });
    std::map<std::int64_t, double> sold;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        QStringList lines;
        for (const LineSpec &line : it.value().lines) {
            lines << QStringLiteral("%1|%2").arg(line.productKey).arg(line.quantity);
            sold[line.productKey] += line.quantity;
        }
        QStringList storedLines;
        for (const QString &line : column(QStringLiteral("SELECT ProductKey || '|' || Quantity FROM InvoiceDetail"
                                                         " WHERE InvNomer = ? ORDER BY InvDetKey"),
                                          { it.key() }))
            storedLines << line.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|')
                               + QString::number(line.section(QLatin1Char('|'), 1).toDouble());
        EXPECT_EQ(storedLines, lines) << it.key().toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE InvNomer NOT IN (SELECT InvNomer FROM Invoice)")), 0);

    // Stock: what was received less what the stored invoices sold, summed
    // here from what the clerks typed.
    for (std::int64_t item : items)
        EXPECT_DOUBLE_EQ(onHand(item), kReceived - sold[item]) << item;
}

}  // namespace
