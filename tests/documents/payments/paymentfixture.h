/*
 * A company database with its views serves as the stage for payment editors that load but are
 * never shown. SetUp installs a hand-set clock, the built-in templates and two record pickers;
 * TearDown uninstalls them. Both pickers log each request in `pickerRequests` and answer from the
 * front of `picks`, so a test queues its choices before pressing the button that opens a picker.
 * The add helpers write parties, documents and applications straight through SQL, and `open` loads
 * an editor on the fixture's connection or on another one.
 */
#pragma once

#include "documents/payments/payment.h"

#include "core/editors/recordpickers.h"
#include "core/fillers/defaulttemplates.h"
#include "platform/ui/clock.h"
#include "support/companydatabasetest.h"
#include "support/manualclock.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "templates/builtins/builtintemplates.h"

#include <QDate>
#include <QLineEdit>
#include <cstdint>
#include <deque>
#include <memory>

namespace tiz::test {

// A company database with its views, a hand-set clock and payment editors
// on it that are never shown. The document and party pickers answer from
// queues the test fills.
class PaymentFixture : public CompanyDatabaseTest
{
protected:
    PaymentFixture() : CompanyDatabaseTest(Views::With) {}

    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        // Stops before installing anything once the base setup has failed fatally.
        if (HasFatalFailure())
            return;
        ui::setClock(&clock);
        templates::BuiltInTemplates::install();
        // The two pickers share one queue, so choices are taken in the order the pickers are
        // called, whichever picker asks: queue an invoice and then a customer, and the first call
        // gets the invoice.
        for (const char *picker : { "InvoiceList", "CustomerListN" })
            core::RecordPickers::install(QLatin1String(picker), [this](const core::PickerRequest &request) {
                pickerRequests.push_back(request);
                // An empty queue answers with a default-constructed result instead of failing the
                // test.
                if (picks.empty())
                    return core::PickerResult {};
                const core::PickerResult chosen = picks.front();
                picks.pop_front();
                return chosen;
            });
    }
    void TearDown() override
    {
        // Empty handlers replace the lambdas, which capture this fixture, so no later test can
        // call into it.
        core::RecordPickers::install(QStringLiteral("InvoiceList"), {});
        core::RecordPickers::install(QStringLiteral("CustomerListN"), {});
        ui::setClock(nullptr);
        core::DefaultTemplates::setTextSource({});
    }

    // Loads payment `key` of `kind` (a new one for a negative key).
    std::unique_ptr<documents::Payment> open(const QString &kind, std::int64_t key = -1, std::int32_t party = -1,
                                             std::int32_t document = -1, db::Connection *on = nullptr)
    {
        auto editor = std::make_unique<documents::Payment>(on ? *on : db());
        editor->pbRegim = kind;
        editor->pbPaymentKey = QString::number(key);
        // Any negative key opens a new payment; `pbPaymentKey` still holds that number as text,
        // e.g. "-1".
        editor->pbNew = key < 0;
        editor->pbCustomer = party;
        editor->pbInvKey = document;
        EXPECT_TRUE(editor->Form_Load()) << kind.toStdString() << " " << responder.lastPrompt().toStdString();
        return editor;
    }

    std::int64_t addParty(const QString &table, const QString &number, const QString &name)
    {
        // Only "Vendor" takes the vendor columns; every other table name gets CustomerKey and
        // CustomNomer.
        const QString key = table == QLatin1String("Vendor") ? QStringLiteral("VendorKey") : QStringLiteral("CustomerKey");
        const QString numberColumn = table == QLatin1String("Vendor") ? QStringLiteral("VendorNomer")
                                                                      : QStringLiteral("CustomNomer");
        return insert(QStringLiteral("INSERT INTO %1 (%2, FullName, CompanyName) VALUES (?, ?, ?)").arg(table, numberColumn),
                      { number, name, name + QStringLiteral(" Ltd") }, table, key);
    }

    // A counted document of `table` (Invoice, SOrder, Receiver, POrder).
    std::int64_t addDocument(const QString &table, const QString &number, std::int64_t party, double total,
                             int status = 0)
    {
        struct Shape
        {
            const char *table, *key, *number, *party, *extra, *extraValues;
        };
        // Only Invoice and Receiver rows also get a TxnType, always 0.
        static const Shape shapes[] = {
            { "Invoice", "InvKey", "InvNomer", "Customer", ", TxnType", ", 0" },
            { "SOrder", "InvKey", "InvNomer", "Customer", "", "" },
            { "Receiver", "ReceiverKey", "ReceiverNomer", "Vendor", ", TxnType", ", 0" },
            { "POrder", "POrdKey", "POrdNomer", "Vendor", "", "" },
        };
        for (const Shape &s : shapes)
            if (table == QLatin1String(s.table))
                return insert(QStringLiteral("INSERT INTO %1 (%2, %3, Date, Total, Status%4) VALUES (?, ?, ?, ?, ?%5)")
                                  .arg(table, QLatin1String(s.number), QLatin1String(s.party), QLatin1String(s.extra),
                                       QLatin1String(s.extraValues)),
                              { number, Value(static_cast<long long>(party)), Value(documentDate), total, status },
                              table, QLatin1String(s.key));
        // A table with no shape fails the test and gives -1 as the key.
        ADD_FAILURE() << table.toStdString();
        return -1;
    }

    // An application stored outside the editor.
    void addApplication(const QString &detailTable, const QString &paymentNumber, const QString &word,
                        std::int64_t document, double amount, int status = 0)
    {
        run(QStringLiteral("INSERT INTO %1 (PaymentNomer, Payment, InvKey, PaidAmount, Status) VALUES (?, ?, ?, ?, ?)")
                .arg(detailTable),
            { paymentNumber, word, Value(static_cast<long long>(document)), amount, status });
    }

    // Text typed into a box, as the user types it.
    static void type(QLineEdit *box, const QString &text)
    {
        box->setText(text);
        // Qt's setText never emits textEdited, so the signal is sent here so that handlers
        // listening for user edits run.
        emit box->textEdited(text);
    }

    // The grid's row `row`, column `column`.
    static Value cell(const documents::Payment &editor, int row, const char *column)
    {
        return editor.rsD.valueAt(row, editor.rsD.fieldIndex(QLatin1String(column)));
    }

    // Every document from addDocument carries this one date.
    const QDate documentDate { 2025, 12, 1 };
    TemporaryAppFolder folder;
    ScriptedResponder responder;
    ManualClock clock;
    std::deque<core::PickerResult> picks;
    std::vector<core::PickerRequest> pickerRequests;
};

}  // namespace tiz::test
