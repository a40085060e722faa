// Two clerks on one company: this clerk prints a stored invoice or
// payment, and the other deletes it, or changes it and saves, right after
// the print read its row and before it read its lines. Every road a print
// reads one by (the fixed-layout preview, the template preview, the page
// the e-mail and the HTML export write, the screen-template page) prints
// it as one: changed, as it is stored now; changed at every read, not at
// all, and says so; deleted, not at all.

#include "documents/clerks/statementruns.h"
#include "documents/clerks/twoclerksfixture.h"

#include "core/settings/modini.h"
#include "documents/frame/lines/saleslines.h"
#include "layouts/preview/frmpreview.h"
#include "preview/window/frmpreviewnew.h"
#include "documents/payments/payment.h"
#include "documents/payments/paymenteditorinstaller.h"
#include "reports/documenthtml.h"
#include "reports/paymenthtml.h"
#include "reports/screenpage/screenpagehtml.h"
#include "reports/screenpage/screenpagekind.h"
#include "templates/builtins/builtintemplates.h"

#include <QPrinter>
#include <functional>
#include <map>
#include <optional>
#include <vector>

using tiz::Value;
using tiz::documents::DocumentEditor;
using tiz::lists::DocumentDeleter;
using tiz::test::StatementRuns;

namespace {

// What a road printed: whether it gave the invoice pages, their text, and
// what it told the clerk.
struct Printed
{
    bool pages = false;
    QString text;
    QString told;
};

class PrintBetweenDbTest : public tiz::test::TwoClerksFixture
{
protected:
    void SetUp() override
    {
        TwoClerksFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The payment kinds' screen templates caption their prints, as the
        // program's installers register them.
        tiz::documents::registerPaymentKinds();
        using tiz::templates::BuiltInTemplates;
        for (const QString &kind : { QStringLiteral("Invoice"), QStringLiteral("Payment") })
            templates[kind] = insert(QStringLiteral("INSERT INTO Template (FormName, TemplateName, TemplatePrint, "
                                                    "TemplateScreen, Inactive) VALUES (?, 'Printed', ?, ?, 0)"),
                                     { kind, BuiltInTemplates::printText(kind), BuiltInTemplates::screenText(kind) },
                                     QStringLiteral("Template"), QStringLiteral("PKey"));
    }

    // A road: the statement that begins with `headerRead` reads the row of
    // a `kind`, one that holds `linesRead` its lines; `print` prints the
    // record of `key` by it, on a server in `trips` exchanges (the row read
    // again after the lines and the captions of its screen template travel
    // with them).
    struct Road
    {
        const char *name;
        const char *kind;
        const char *headerRead;
        const char *linesRead;
        Printed (PrintBetweenDbTest::*print)(const QString &kind, std::int64_t key);
        long long trips;
    };

    // The preview of the editor's Preview, as the window loads it.
    Printed fixedPreview(const QString &kind, std::int64_t key)
    {
        tiz::layouts::frmPreview window(db());
        window.pbRegim = kind;
        window.printKeys = { std::int32_t(key) };
        window.printer().setPageSize(QPageSize(QPageSize::Letter));
        window.printer().setOutputFormat(QPrinter::PdfFormat);
        const qsizetype before = responder.messages().size();
        Printed printed;
        printed.pages = window.Form_Load() && window.PageCount() > 0;
        printed.text = textOf(window.pages().displayList());
        printed.told = toldSince(before);
        return printed;
    }

    // The preview of the editor's Print, as the window loads it.
    Printed templatePreview(const QString &kind, std::int64_t key)
    {
        tiz::preview::frmPreviewNew window(db());
        window.request.kind = kind;
        window.request.records = { tiz::preview::PrintRequest::Record { std::int32_t(key), numbers[key] } };
        window.request.templateKey = std::int32_t(templates[kind]);
        window.printer().setPageSize(QPageSize(QPageSize::Letter));
        window.printer().setOutputFormat(QPrinter::PdfFormat);
        const qsizetype before = responder.messages().size();
        Printed printed;
        printed.pages = window.Form_Load() && window.PageCount() > 0;
        printed.text = textOf(window.displayList());
        printed.told = toldSince(before);
        return printed;
    }

    // The page the e-mail of a document and the preview's HTML export write.
    Printed mailPage(const QString &kind, std::int64_t key)
    {
        if (kind == QLatin1String("Payment")) {
            tiz::reports::PaymentHtml renderer(db(), modINI::MainSettingsPath());
            const std::optional<QString> page = renderer.render(kind, { std::int32_t(key) });
            return pageOf(page, renderer.errorText());
        }
        tiz::reports::DocumentHtml renderer(db(), modINI::MainSettingsPath());
        const std::optional<QString> page = renderer.render(kind, { std::int32_t(key) });
        return pageOf(page, renderer.errorText());
    }

    // The page the editor's Save As Html and e-mail write by its screen
    // template.
    Printed screenPage(const QString &kind, std::int64_t key)
    {
        tiz::reports::ScreenPageHtml renderer(db(), modINI::MainSettingsPath());
        const std::optional<QString> page
            = renderer.render(int(templates[kind]), *tiz::reports::ScreenPageKind::find(kind), std::int32_t(key));
        return pageOf(page, renderer.errorText());
    }

    static Printed pageOf(const std::optional<QString> &page, const QString &error)
    {
        Printed printed;
        printed.pages = page && !page->isEmpty();
        printed.text = page.value_or(QString());
        printed.told = page ? QString() : error;
        return printed;
    }

    static QString textOf(const tiz::print::PageDisplayList &list)
    {
        QStringList texts;
        for (const tiz::print::PageTextItem &item : list.texts())
            texts << item.text;
        return texts.join(QLatin1Char('\n'));
    }

    QString toldSince(qsizetype before) const
    {
        QStringList told;
        for (qsizetype i = before; i < responder.messages().size(); ++i)
            told << responder.messages()[i].prompt;
        return told.join(QLatin1Char('\n'));
    }

    // The invoice of storedInvoice(), its number kept for the print list.
    std::int64_t printable()
    {
        const std::int64_t stored = storedInvoice();
        numbers[stored]
            = scalar(QStringLiteral("SELECT InvNomer FROM Invoice WHERE InvKey = ?"), { key(stored) }).toText();
        return stored;
    }

    // A customer payment applying 30 to a new invoice of 100, stored: its
    // key, its number kept for the print list.
    std::int64_t printablePayment()
    {
        const std::int64_t invoice
            = addDocument(QStringLiteral("Invoice"), QStringLiteral("P-%1").arg(numbers.size()), carla, 100);
        auto storing = open(QStringLiteral("Payment"), -1, std::int32_t(carla));
        picks.push_back(std::int32_t(invoice));
        storing->cmdProduct_Click();
        EXPECT_TRUE(storing->rsD.setValueAt(0, storing->rsD.fieldIndex(QStringLiteral("PaidAmount")), 30.0));
        storing->RecalcPaymentTotal();
        EXPECT_TRUE(storing->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
        const std::int64_t stored = storing->pbPaymentKey.toLongLong();
        numbers[stored] = storing->pbPaymentNomer;
        return stored;
    }

    // Record `stored` printed by `road` with the other clerk's steps
    // `meanwhile` right after the print read its row, one at each read, and
    // a read of its lines after the last. On a server the answers
    // the clerk's session holds are let go with each step, as a pause of the
    // machine there lets them go.
    Printed printWith(const Road &road, std::int64_t stored, const std::vector<std::function<void()>> &meanwhile)
    {
        StatementRuns runs(StatementRuns::between(StatementRuns::startingWith(QLatin1String(road.headerRead)),
                                                  meanwhile, [this] { db().readAhead({}); },
                                                  StatementRuns::holding(QLatin1String(road.linesRead))));
        const Printed printed = (this->*road.print)(QLatin1String(road.kind), stored);
        EXPECT_EQ(runs.left(), 0u) << "the print read the row fewer times, or no lines after it";
        return printed;
    }

    // The other clerk takes the invoice's Bolt line out and saves it: its
    // total goes from 31 to 21.
    std::function<void()> boltTakenOut(std::int64_t stored)
    {
        return [this, stored] {
            otherClerkSaves(stored, [](DocumentEditor &other) {
                ASSERT_EQ(other.rsD.recordCount(), 2);
                ASSERT_TRUE(other.rsD.setCurrentRow(0));
                other.lines()->cmdDelete_Click();
            });
        };
    }

    // The other clerk applies 45 of the payment instead of 30 and saves:
    // its total follows.
    std::function<void()> appliedAgain(std::int64_t stored)
    {
        return [this, stored] {
            auto other = open(QStringLiteral("Payment"), stored, -1, -1, otherClerk.get());
            ASSERT_TRUE(other->rsD.setValueAt(0, other->rsD.fieldIndex(QStringLiteral("PaidAmount")), 45.0));
            other->RecalcPaymentTotal();
            EXPECT_TRUE(other->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
        };
    }

    static const std::vector<Road> &invoiceRoads()
    {
        static const std::vector<Road> every{
            { "fixed-layout preview", "Invoice", "SELECT * FROM Invoice WHERE InvKey = ", " FROM InvoiceDetailq d ",
              &PrintBetweenDbTest::fixedPreview, 2 },
            { "template preview", "Invoice",
              "SELECT Invoice.*, PaymentTerms.PaymentTerm, ShipMethod.ShippingMethod AS ShipVia, ",
              " FROM InvoiceDetail LEFT JOIN Product ", &PrintBetweenDbTest::templatePreview, 3 },
            { "e-mail page", "Invoice", "SELECT * FROM Invoice WHERE InvKey = ",
              " FROM InvoiceDetailq WHERE InvNomer = ", &PrintBetweenDbTest::mailPage, 3 },
            { "screen-template page", "Invoice",
              "SELECT Invoice.*, PaymentTerms.PaymentTerm, ShipMethod.ShippingMethod AS ShipVia FROM",
              " FROM InvoiceDetail LEFT JOIN Warehouse ", &PrintBetweenDbTest::screenPage, 3 },
        };
        return every;
    }

    static const std::vector<Road> &paymentRoads()
    {
        static const std::vector<Road> every{
            { "fixed-layout preview", "Payment", "SELECT * FROM Payment WHERE PaymentKey = ",
              " FROM PaymentDetail WHERE PaymentNomer = ", &PrintBetweenDbTest::fixedPreview, 2 },
            { "template preview", "Payment", "SELECT PaymentMethod.PaymentMethod, Payment.* FROM Payment ",
              " FROM PaymentDetail WHERE PaymentNomer = ", &PrintBetweenDbTest::templatePreview, 3 },
            { "e-mail page", "Payment", "SELECT * FROM Payment WHERE PaymentKey = ",
              " FROM PaymentDetail WHERE PaymentNomer = ", &PrintBetweenDbTest::mailPage, 3 },
        };
        return every;
    }

    std::map<QString, std::int64_t> templates;  // of each kind, its print and screen text built in
    std::map<std::int64_t, QString> numbers;     // of the records printed
};

// Printed as read, the invoice of both lines shows its total of 31 (the
// roads print what the tests below look for), on a server in the
// exchanges each road takes once the session knows its tables.
TEST_F(PrintBetweenDbTest, AnInvoiceReadUndisturbedIsPrintedWithItsLinesAndTotalInAFewRoundTrips)
{
    for (const Road &road : invoiceRoads()) {
        SCOPED_TRACE(road.name);
        const std::int64_t stored = printable();
        (this->*road.print)(QLatin1String(road.kind), stored);
        db().readAhead({});
        const long long before = db().roundTrips();
        const Printed printed = printWith(road, stored, {});
        const long long trips = db().roundTrips() - before;
        std::fprintf(stderr, "Invoice, %s: %lld round trips\n", road.name, trips);
        EXPECT_TRUE(printed.pages) << printed.told.toStdString();
        EXPECT_TRUE(printed.text.contains(QStringLiteral("a Bolt")));
        EXPECT_TRUE(printed.text.contains(QStringLiteral("a Nut")));
        EXPECT_TRUE(printed.text.contains(QStringLiteral("31.00")));
        if (db().engine() == tiz::db::Engine::Postgres) {
            EXPECT_LE(trips, road.trips);
        }
    }
}

// The other clerk takes the Bolt line out between the two reads: each road
// prints the invoice as it is stored now, the Nut line alone and no total
// of both lines.
TEST_F(PrintBetweenDbTest, AnInvoiceChangedBetweenItsRowsAndItsLinesReadIsPrintedAsStoredNow)
{
    for (const Road &road : invoiceRoads()) {
        SCOPED_TRACE(road.name);
        const std::int64_t stored = printable();
        const Printed printed = printWith(road, stored, { boltTakenOut(stored) });
        EXPECT_TRUE(printed.pages) << printed.told.toStdString();
        EXPECT_TRUE(printed.told.isEmpty()) << printed.told.toStdString();
        EXPECT_TRUE(printed.text.contains(QStringLiteral("a Nut")));
        EXPECT_FALSE(printed.text.contains(QStringLiteral("a Bolt")));
        EXPECT_FALSE(printed.text.contains(QStringLiteral("31.00")));
    }
}

// The other clerk saves the invoice again after each of the print's reads
// of its row: the print reads it three times, then prints nothing of it
// and says it could not be read as one.
TEST_F(PrintBetweenDbTest, AnInvoiceChangedAtEveryReadIsNotPrintedAndTheClerkIsTold)
{
    for (const Road &road : invoiceRoads()) {
        SCOPED_TRACE(road.name);
        const std::int64_t stored = printable();
        const std::vector<std::function<void()>> saves = otherClerkSavesAtEveryRead(stored);
        const Printed printed = printWith(road, stored, saves);
        EXPECT_FALSE(printed.pages);
        EXPECT_FALSE(printed.text.contains(QStringLiteral("a Nut")));
        EXPECT_TRUE(printed.told.contains(QStringLiteral(" is being changed by another user: it could not be read "
                                                         "as one")))
            << printed.told.toStdString();
    }
}

// Deleted from its list between the two reads: no road prints the row
// without its lines.
TEST_F(PrintBetweenDbTest, AnInvoiceDeletedBetweenItsRowsAndItsLinesReadIsNotPrinted)
{
    for (const Road &road : invoiceRoads()) {
        SCOPED_TRACE(road.name);
        const std::int64_t stored = printable();
        const Printed printed = printWith(road, stored, { [this, stored] {
                                              const DocumentDeleter::Result result = DocumentDeleter::remove(
                                                  *otherClerk, QStringLiteral("Invoice"), stored);
                                              EXPECT_EQ(result.outcome, DocumentDeleter::Outcome::Deleted)
                                                  << result.message.toStdString();
                                          } });
        EXPECT_FALSE(printed.pages);
        EXPECT_FALSE(printed.text.contains(QStringLiteral("31.00")));
        EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvKey = ?"), { key(stored) }), 0);
    }
}

// A payment printed as read shows what it applies; on a server each road
// takes the exchanges it takes. The other clerk applies 45 instead between
// the two reads: each road prints the payment as it is stored now.
TEST_F(PrintBetweenDbTest, APaymentChangedBetweenItsRowAndItsApplicationsReadIsPrintedAsStoredNow)
{
    for (const Road &road : paymentRoads()) {
        SCOPED_TRACE(road.name);
        const std::int64_t undisturbed = printablePayment();
        (this->*road.print)(QLatin1String(road.kind), undisturbed);
        db().readAhead({});
        const long long before = db().roundTrips();
        const Printed asRead = printWith(road, undisturbed, {});
        const long long trips = db().roundTrips() - before;
        std::fprintf(stderr, "Payment, %s: %lld round trips\n", road.name, trips);
        EXPECT_TRUE(asRead.pages) << asRead.told.toStdString();
        EXPECT_TRUE(asRead.text.contains(QStringLiteral("30.00")));
        if (db().engine() == tiz::db::Engine::Postgres) {
            EXPECT_LE(trips, road.trips);
        }

        const std::int64_t stored = printablePayment();
        const Printed printed = printWith(road, stored, { appliedAgain(stored) });
        EXPECT_TRUE(printed.pages) << printed.told.toStdString();
        EXPECT_TRUE(printed.told.isEmpty()) << printed.told.toStdString();
        EXPECT_TRUE(printed.text.contains(QStringLiteral("45.00")));
        EXPECT_FALSE(printed.text.contains(QStringLiteral("30.00")));
    }
}

}  // namespace
