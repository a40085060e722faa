// A customer's register sale on the last day of his statement: the register
// stores the sale and its payment with the time of day. The statement window
// and its page saved as HTML (the page its mail sends) count both on both
// engines, and print the sale's date as a day.

#include "documents/pos/registersalefixture.h"

#include "core/connection/database.h"
#include "layouts/preview/frmpreview.h"
#include "platform/print/pageitems.h"
#include "support/programconnection.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>

using tiz::Value;

namespace {

class RegisterStatementDbTest : public tiz::test::RegisterSaleFixture
{
protected:
    void SetUp() override
    {
        RegisterSaleFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Owed from before the period.
        run(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Customer, Date, Total, BalanceDue, Status) "
                           "VALUES ('OLD-1', 0, ?, ?, 6, 6, 0)"),
            { Value(static_cast<long long>(carla)), Value(QDate(2026, 2, 20)) });
        // A deposit of the period, applied to no document.
        run(QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer, Date, Total, Deposit, PaidAmount, Status) "
                           "VALUES ('DEP-1', ?, ?, 0, 2.5, 2.5, 0)"),
            { Value(static_cast<long long>(carla)), Value(QDate(2026, 3, 1)) });
    }

    // The texts the statement window lays out on the line of `text`, left to
    // right.
    static QStringList lineOf(const tiz::layouts::frmPreview &window, const QString &text, bool last = false)
    {
        const std::vector<tiz::print::PageTextItem> &texts = window.pages().displayList().texts();
        const tiz::print::PageTextItem *found = nullptr;
        for (const auto &item : texts)
            if ((!found || last) && item.text.trimmed() == text)
                found = &item;
        std::vector<const tiz::print::PageTextItem *> line;
        for (const auto &item : texts)
            if (found && item.page == found->page && std::abs(item.top - found->top) < 1)
                line.push_back(&item);
        std::sort(line.begin(), line.end(), [](auto *a, auto *b) { return a->left < b->left; });
        QStringList result;
        for (const auto *item : line)
            result << item->text.trimmed();
        return result;
    }
};

TEST_F(RegisterStatementDbTest, AStatementCountsTheRegisterSaleOfItsLastDayAndPrintsItsDay)
{
    const QString sale = invoiceNumber(registerSale());
    ASSERT_FALSE(sale.isEmpty()) << responder.lastPrompt().toStdString();
    ASSERT_EQ(count(QStringLiteral("Payment WHERE Customer = ? AND Total = 14"), { Value(static_cast<long long>(carla)) }),
              1);
    // The page renderers read the program's own connection.
    const tiz::test::ProgramConnection programConnection(database);
    ASSERT_TRUE(programConnection.isOpen());
    QString saleDay;
    for (const char *lastDay : { "03/02/26", "03/03/26" }) {
        SCOPED_TRACE(lastDay);
        tiz::layouts::frmPreview window(db());
        window.pbRegim = QStringLiteral("Customer");
        window.printKeys = { std::int32_t(carla) };
        window.pbDateFrom = QStringLiteral("03/01/26");
        window.pbDateTo = QLatin1String(lastDay);
        ASSERT_TRUE(window.Form_Load()) << responder.lastPrompt().toStdString();
        // Owed: the 6.00 from before; the sale and its payment of 14.00
        // both of the period, and a deposit of 2.50.
        // Each balance follows its caption.
        for (const auto &[caption, owed] : { std::pair { QStringLiteral("Begining balance:"), QStringLiteral("6.00") },
                                             std::pair { QStringLiteral("Current balance:"), QStringLiteral("3.50") } }) {
            const QStringList line = lineOf(window, caption);
            EXPECT_EQ(line.value(line.indexOf(caption) + 1), owed) << line.join(QLatin1Char('|')).toStdString();
        }
        // One statement, one balance: what the rows leave out of it has
        // rows of its own, and the Total row states the current balance.
        EXPECT_EQ(lineOf(window, QStringLiteral("Balance forward")),
                  QStringList({ QStringLiteral("Balance forward"), QStringLiteral("6.00"), QStringLiteral("6.00") }));
        EXPECT_EQ(lineOf(window, QStringLiteral("Unapplied payments")),
                  QStringList({ QStringLiteral("Unapplied payments"), QStringLiteral("2.50"), QStringLiteral("-2.50") }));
        EXPECT_EQ(lineOf(window, QStringLiteral("Total"), true),
                  QStringList({ QStringLiteral("Total"), QStringLiteral("20.00"), QStringLiteral("16.50"),
                                QStringLiteral("3.50") }));
        const QStringList row = lineOf(window, sale);
        // Its date, number, comment, total, paid and balance.
        ASSERT_EQ(row.size(), 6) << row.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(row.mid(1), QStringList({ sale, QString(), QStringLiteral("14.00"), QStringLiteral("14.00"),
                                            QStringLiteral("0.00") }));
        // The sale's day as the head prints the last day of its period.
        if (saleDay.isEmpty()) {
            const QStringList head = lineOf(window, QStringLiteral("Date from:"));
            ASSERT_FALSE(head.isEmpty());
            saleDay = head.last();
        }
        EXPECT_EQ(row[0], saleDay);

        const QString path = folder.filePath(QStringLiteral("statement-%1").arg(QLatin1String(lastDay).right(2)));
        responder.answerFile(path);
        window.cmdExport->click();
        QFile saved(path + QStringLiteral(".htm"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << responder.lastPrompt().toStdString();
        const QString page = QString::fromUtf8(saved.readAll());
        // The balance cell follows its caption's cell; a row's date opens it.
        const auto following = [&page](const QString &caption) {
            const QRegularExpression after(QRegularExpression::escape(caption)
                                           + QStringLiteral("(?:<[^>]*>|\\s)*([^<\\s][^<]*)<"));
            return after.match(page).captured(1).trimmed();
        };
        EXPECT_EQ(following(QStringLiteral("Begining balance:")), QStringLiteral("6.00"));
        EXPECT_EQ(following(QStringLiteral("Current balance:")), QStringLiteral("3.50"));
        const QRegularExpression rows(QStringLiteral("<TR><TD  align=center>(?:<[^>]*>)*([^<]*)<"));
        QStringList dates;
        for (auto match = rows.globalMatch(page); match.hasNext();)
            if (const QString date = match.next().captured(1).trimmed(); !date.isEmpty())
                dates << date;
        // The sale's row and its payment's, each dated the sale's day, and
        // the deposit's.
        EXPECT_EQ(dates.size(), 3) << page.toStdString();
        for (const QString &date : dates)
            EXPECT_FALSE(date.contains(QLatin1Char(':'))) << date.toStdString();
        EXPECT_TRUE(dates.contains(saleDay) && dates.count(saleDay) == 2) << dates.join(QLatin1Char('|')).toStdString();
        // The documents' Total row states the current balance.
        const QRegularExpression totalRow(QStringLiteral("Total:</B>(?:.|\\n)*?<B>(?:<[^>]*>)*([^<]*)<(?:.|\\n)*?<B>(?:<[^>]*>)*([^<]*)<"
                                                         "(?:.|\\n)*?<B>(?:<[^>]*>)*([^<]*)<"));
        const QRegularExpressionMatch total = totalRow.match(page);
        EXPECT_EQ(QStringList({ total.captured(1).trimmed(), total.captured(2).trimmed(), total.captured(3).trimmed() }),
                  QStringList({ QStringLiteral("20.00"), QStringLiteral("16.50"), QStringLiteral("3.50") }))
            << page.toStdString();
        EXPECT_TRUE(page.contains(sale));
    }
}

}  // namespace
