// A register sale prints its date as its day: the register stores the sale
// and its payment with the time of day (2 March 2026, 14:35 here), and the
// invoice's and the payment's prints show the day alone, on both engines:
// the fixed layouts in their preview window and the page it saves as HTML,
// and the built-in print templates laid out by the template preview.

#include "documents/pos/registersalefixture.h"

#include "core/connection/database.h"
#include "layouts/preview/frmpreview.h"
#include "platform/print/pageitems.h"
#include "preview/window/frmpreviewnew.h"
#include "support/programconnection.h"
#include "templates/builtins/builtintemplates.h"

#include <QFile>
#include <QPushButton>

using tiz::Value;

namespace {

class RegisterPrintDbTest : public tiz::test::RegisterSaleFixture
{
protected:
    // The texts of a display list that carry the sale's day in its short
    // or long form or its time of day, in order.
    static QStringList datesIn(const std::vector<tiz::print::PageTextItem> &texts)
    {
        QStringList dates;
        for (const auto &item : texts)
            if (item.text.contains(shortDay()) || item.text.contains(longDay()) || item.text.contains(saleTime()))
                dates << item.text.trimmed();
        dates.sort();
        return dates;
    }
    static QString saleTime() { return QLocale().toString(QTime(14, 35, 10), QLocale::ShortFormat); }
    static QString shortDay() { return QLocale().toString(QDate(2026, 3, 2), QLocale::ShortFormat); }
    static QString longDay() { return QLocale().toString(QDate(2026, 3, 2), QLocale::LongFormat); }
};

TEST_F(RegisterPrintDbTest, TheSaleAndItsPaymentPrintTheirDateAsADay)
{
    const std::int64_t sale = registerSale();
    ASSERT_GT(sale, 0) << responder.lastPrompt().toStdString();
    const std::int64_t payment = scalar(QStringLiteral("SELECT PaymentKey FROM Payment WHERE Customer = ?"),
                                        { Value(static_cast<long long>(carla)) })
                                     .toInteger();
    ASSERT_GT(payment, 0);
    // The page renderers read the program's own connection.
    const tiz::test::ProgramConnection programConnection(database);
    ASSERT_TRUE(programConnection.isOpen());

    // The fixed layouts: the invoice's date; the payment's date, date paid
    // and the date of the invoice it pays. Each saved as HTML too.
    const struct
    {
        const char *kind;
        std::int64_t key;
        int dates;
    } fixed[] = { { "Invoice", sale, 1 }, { "Payment", payment, 3 } };
    for (const auto &c : fixed) {
        SCOPED_TRACE(c.kind);
        tiz::layouts::frmPreview window(db());
        window.pbRegim = QLatin1String(c.kind);
        window.printKeys = { std::int32_t(c.key) };
        ASSERT_TRUE(window.Form_Load()) << responder.lastPrompt().toStdString();
        EXPECT_EQ(datesIn(window.pages().displayList().texts()), QStringList(c.dates, shortDay()));

        const QString path = folder.filePath(QLatin1String(c.kind) + QStringLiteral("-page"));
        responder.answerFile(path);
        window.cmdExport->click();
        QFile saved(path + QStringLiteral(".htm"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << responder.lastPrompt().toStdString();
        const QString page = QString::fromUtf8(saved.readAll());
        EXPECT_EQ(page.count(shortDay()), c.dates) << page.toStdString();
        EXPECT_FALSE(page.contains(saleTime())) << page.toStdString();
    }

    // The built-in templates: the invoice's long date; the payment's long
    // date and date paid, and the paid invoice's date in its row. And the
    // invoice's template with its date field left without a format, as the
    // designer lets the clerk leave it.
    const struct
    {
        const char *kind;
        std::int64_t key;
        bool plainDate;
        QStringList dates;
    } templated[] = {
        { "Invoice", sale, false, { longDay() } },
        { "Invoice", sale, true, { shortDay() } },
        { "Payment", payment, false, { longDay(), longDay(), shortDay() } },
    };
    for (const auto &c : templated) {
        SCOPED_TRACE(std::string(c.kind) + (c.plainDate ? " without a date format" : ""));
        const QString kind = QLatin1String(c.kind);
        QString text = tiz::templates::BuiltInTemplates::printText(kind);
        if (c.plainDate) {
            ASSERT_EQ(text.count(QStringLiteral(",aDate,0,Long Date,")), 1);
            text.replace(QStringLiteral(",aDate,0,Long Date,"), QStringLiteral(",aDate,0,,"));
        }
        const std::int64_t templateKey
            = insert(QStringLiteral("INSERT INTO Template (FormName, TemplateName, TemplatePrint, Inactive) "
                                    "VALUES (?, ?, ?, 0)"),
                     { kind, kind + QStringLiteral(" built-in"), text },
                     QStringLiteral("Template"), QStringLiteral("PKey"));
        tiz::preview::frmPreviewNew window(db());
        window.request.kind = kind;
        window.request.records = { tiz::preview::PrintRequest::Record { std::int32_t(c.key), QString() } };
        window.request.templateKey = std::int32_t(templateKey);
        ASSERT_TRUE(window.Form_Load()) << responder.lastPrompt().toStdString();
        QStringList expected = c.dates;
        expected.sort();
        EXPECT_EQ(datesIn(window.displayList().texts()), expected);
    }
}

}  // namespace
