/*
 * Builds the test base for the point-of-sale screen on a company database created with its views.
 * SetUp fixes the screen's clock and two-place amount formats, and sends every template preview
 * request into `printed` instead of a window; TearDown removes the opener and the clock again. The
 * helpers run in a test's usual order: write the POS options, add products, open the screen, queue
 * the payment window's answer with `pay`, then read stock back with `onHand`. The responder, the
 * options folder, the clock and the print list are members the helpers and the screen share for
 * the whole test.
 */
#pragma once

#include "core/connection/companysettings.h"
#include "db/views/itemstockquery.h"
#include "documents/pos/frmpos.h"
#include "documents/pos/frmtotalpos.h"
#include "platform/db/statement.h"
#include "platform/ui/clock.h"
#include "preview/window/previewopener.h"
#include "support/companydatabasetest.h"
#include "support/manualclock.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <vector>

namespace tiz::test {

// A company database with its views, a hand-set clock, an options section
// written per test and a print sink that records what the screen sends to
// the template preview.
class PosFixture : public CompanyDatabaseTest
{
protected:
    // Views::With makes the base class build the company database with its views as well as its
    // tables.
    PosFixture() : CompanyDatabaseTest(Views::With) {}

    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        // A fatal failure in the base setup ends SetUp here, so the clock, the formats and the
        // opener are never changed for a test that will not run.
        if (HasFatalFailure())
            return;
        // The screen reads the time through this pointer to a member, so it must be set back to
        // null in TearDown before the fixture and its clock are destroyed.
        ui::setClock(&clock);
        // Global amount settings: with "#0.00" an empty sale shows "0.00" and 88.2 shows "88.20",
        // which the receipt tests compare as text.
        Module1::gAmountDecimals = 2;
        Module1::gAmountFormat = QStringLiteral("#0.00");
        Module1::gPriceFormat = QStringLiteral("#0.00");
        // The opener lambda captures `this`, so each request lands in `printed` in the order the
        // screen sends it, and the opener has to be cleared before the fixture goes away.
        preview::setTemplatePreviewOpener(
            [this](const preview::PrintRequest &request, preview::PreviewShow, QWidget *) { printed.push_back(request); });
    }
    void TearDown() override
    {
        // Cleared first, while `printed` still exists, so no later print can reach a destroyed
        // fixture.
        preview::setTemplatePreviewOpener({});
        ui::setClock(nullptr);
    }

    void option(const char *key, const QString &value)
    {
        // Appends one "key=value" line to whatever the file already holds and writes no section
        // header, so it belongs after `options` has written "[POS]".
        folder.writeFile(QStringLiteral("Pradmoor.ini"),
                         folder.readFile(QStringLiteral("Pradmoor.ini"))
                             + QStringLiteral("%1=%2\n").arg(QLatin1String(key), value).toUtf8());
    }
    void options(const QList<std::pair<const char *, QString>> &values)
    {
        // Replaces the whole file. An empty list leaves only the "[POS]" header, so the register
        // falls back to its defaults.
        QByteArray text = "[POS]\n";
        for (const auto &[key, value] : values)
            text += QStringLiteral("%1=%2\n").arg(QLatin1String(key), value).toUtf8();
        folder.writeFile(QStringLiteral("Pradmoor.ini"), text);
    }

    std::int64_t addItem(const QString &code, const QString &name, double price, bool taxable = true,
                         const QString &group = QStringLiteral("Food"))
    {
        // Each product gets ProdType 2 and the invoice description `name` plus " to sell" (for
        // example "Bread to sell"). TaxInv is 1 or 0 from `taxable`, and the new ProductKey is
        // returned.
        return insert(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, InvDescription, "
                                     "SalesPrice, TaxInv, KeyCode, ProdType) VALUES (?, ?, ?, ?, ?, ?, ?, 2)"),
                      { code, name, name, name + QStringLiteral(" to sell"), price, taxable ? 1 : 0, group },
                      QStringLiteral("Product"), QStringLiteral("ProductKey"));
    }

    // The screen on `connection` or the test's own.
    std::unique_ptr<documents::frmPOS> open(db::Connection *connection = nullptr)
    {
        // Uses the given connection when there is one, and otherwise the test's own database
        // connection.
        auto screen = std::make_unique<documents::frmPOS>(connection ? *connection : db());
        // A failed load is reported together with the last prompt the responder saw, but the
        // screen is still returned to the caller.
        EXPECT_TRUE(screen->Form_Load()) << responder.lastPrompt().toStdString();
        return screen;
    }

    // The payment window answers with `payment` typed and Save, or Cancel.
    void pay(const QString &payment, bool save = true)
    {
        // Queues the answer for the next modal dialog. Any dialog that is not the payment window
        // is rejected with QDialog::Rejected.
        responder.answerModal([payment, save](QDialog &dialog) {
            auto *window = dynamic_cast<documents::frmTotalPOS *>(&dialog);
            if (!window)
                return int(QDialog::Rejected);
            window->txtPayment->setText(payment);
            (save && window->cmdSave->isEnabled() ? window->cmdSave : window->cmdCancel)->click();
            return window->result();
        });
    }

    double onHand(std::int64_t item)
    {
        // Runs the item stock query filtered on ProductKey with the item's key bound as its only
        // parameter.
        db::Statement rows = db().prepare(ModuleSQL::ItemStockQuery(db().engine(), QStringLiteral("ProductKey")));
        EXPECT_TRUE(rows.exec({ item }));
        // An item without a row in the stock query reads as 0 on hand.
        return rows.next() ? rows.value(QStringLiteral("On_Hand")).toDouble() : 0;
    }

    // Holds the Pradmoor.ini that `option` and `options` write.
    TemporaryAppFolder folder;
    // Answers message boxes and modal windows as the test scripts them, and records every prompt
    // shown.
    ScriptedResponder responder;
    // A fixed time, so stored dates can be compared with `clock.now()`.
    ManualClock clock { QDateTime(QDate(2026, 3, 2), QTime(14, 35, 10)) };
    // Every print request the screen sent, in order; each test starts with it empty.
    std::vector<preview::PrintRequest> printed;
};

}  // namespace tiz::test
