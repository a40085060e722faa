#include "core/balances/balancekeeper.h"
#include "core/balances/shownamountssettlement.h"
#include "core/connection/database.h"
#include "core/values/fieldvalues.h"
#include "core/settings/modreg.h"
#include "core/stock/companylocation.h"
#include "core/stock/linelocation.h"
#include "core/connection/modulesql.h"
#include "core/fillers/defaulttemplates.h"
#include "core/work/interruptiblestep.h"
#include "core/work/workprogress.h"
#include "db/columnupdater.h"
#include "db/indexupdater.h"
#include "db/schemaversion.h"
#include "db/viewrecreator.h"
#include "platform/db/connection.h"
#include "platform/db/firstuserow.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <optional>

namespace ModuleSQL {

namespace {

    using tiz::schema::SchemaVersion;

    // Views whose text changed: databases last opened by the version given
    // (major * 100000 + minor * 1000 + revision) or an older one carry the
    // old text and get the view again.
    struct ChangedViews
    {
        long long lastVersionWithOldText;
        QStringList views;
    };

    const ChangedViews kChangedViews[] = {
        { 100001, { QStringLiteral("TransferReport") } },
        // The balances sum each side per party before meeting the parties;
        // the file engine reads the stock figures item by item.
        { 101000,
            { QStringLiteral("Stock"), QStringLiteral("Stock2"), QStringLiteral("CustomerBalance"), QStringLiteral("CustomerBalance0"), QStringLiteral("CustomerBalance1"),
                QStringLiteral("CustomerBalance2"), QStringLiteral("CustomerBalance3"), QStringLiteral("VendorBalance"),
                QStringLiteral("VendorBalance0"), QStringLiteral("VendorBalance1"), QStringLiteral("VendorBalance2"),
                QStringLiteral("VendorBalance3") } },
        // The customers' invoice sums read the customer index alone.
        { 101001,
            { QStringLiteral("CustomerTotal"), QStringLiteral("CustomerBalance"), QStringLiteral("CustomerBalance0"),
                QStringLiteral("CustomerBalance1"), QStringLiteral("CustomerBalance2"),
                QStringLiteral("CustomerBalance3") } },
        // Money sums are the exact sums of the stored amounts (and InvPay2
        // reads PaymentDetaili2).
        { 101003,
            { QStringLiteral("CustomerBalance"), QStringLiteral("CustomerBalance0"),
                QStringLiteral("CustomerBalance1"), QStringLiteral("CustomerBalance2"),
                QStringLiteral("CustomerBalance3"), QStringLiteral("CustomerPaid"), QStringLiteral("CustomerTotal"),
                QStringLiteral("InvPay"), QStringLiteral("InvPay0"), QStringLiteral("InvPay2"),
                QStringLiteral("OrderSale"), QStringLiteral("OrderSale0"), QStringLiteral("POrderPay"),
                QStringLiteral("PaymentAppVen"), QStringLiteral("PaymentApply"), QStringLiteral("PaymentDetaili2"),
                QStringLiteral("ReceivListReport"), QStringLiteral("ReceivPay"), QStringLiteral("SOrderReport"),
                QStringLiteral("VendorBalance"), QStringLiteral("VendorBalance0"), QStringLiteral("VendorBalance1"),
                QStringLiteral("VendorBalance2"), QStringLiteral("VendorBalance3"), QStringLiteral("VendorPaid"),
                QStringLiteral("VendorTotal") } },
        // The reorder list's on hand follows the items' stock flags.
        { 101005, { QStringLiteral("ReorderReport") } },
        // The reports name the company's own location as the company is
        // named, never by the name it is stored under.
        { 101006,
            { QStringLiteral("Profit"), QStringLiteral("SalesReport"), QStringLiteral("ReceivReport2"),
                QStringLiteral("POrderReport"), QStringLiteral("TransferWarehouse"), QStringLiteral("TransferReport"),
                QStringLiteral("WorkOrderReport") } },
    };

    // The views a database last opened by `stored` gets again.
    QStringList viewsToRecreate(const SchemaVersion &stored)
    {
        QStringList views;
        for (const ChangedViews &change : kChangedViews)
            if (stored.number() <= change.lastVersionWithOldText)
                views << change.views;
        views.removeDuplicates();
        return views;
    }

    // Databases last opened by this version or an older one hold the
    // balances an earlier keeper left on sales receipts and on invoices
    // returned, waiting or cancelled (their total less the payments the
    // views no longer count): they get the balances their editor gives them.
    constexpr long long kLastVersionWithLeftOutBalances = 101002;

    // Stores those balances in one transaction: all of them or none.
    bool storeLeftOutBalances(tiz::db::Connection &connection)
    {
        tiz::db::Transaction transaction(connection);
        if (!transaction.isActive())
            return false;
        tiz::core::BalanceKeeper keeper;
        return keeper.addLeftOutDocuments(connection) && keeper.store(connection) && transaction.commit();
    }

    // Databases last opened by this version or an older one may hold
    // amounts with more places than that build showed (typed so, a receipt's
    // landed line amounts, cents at a company of whole units), or lines an
    // earlier settling took each on its own beside the subtotal it kept
    // (six lines of 9.999 as 10.00 beside 59.99): they are settled once as
    // it showed them. Up to this version the builds showed an amount by its
    // double's binary value, the next ones by its decimal.
    constexpr long long kLastVersionWithUnshownPlaces = 101005;
    constexpr long long kLastVersionShowingBinaryExpansions = 101003;

    // The places the build that last opened the database showed amounts at:
    // the company's amount decimals, 2 where it stored no version.
    int shownAmountDecimals(const QString &storedVersion, const tiz::Value &amountDecimals)
    {
        if (storedVersion.trimmed().isEmpty())
            return 2;
        return std::max(0, int(Module1::NumOrZero(Module1::FieldNum(amountDecimals))));
    }

    // Databases last opened by this version or an older one may hold lines
    // and documents an import stored at no location (0 or Null): a bill's
    // lines of no class, what a sibling edition gave, an opening receipt's
    // stock of a location this company lacks. Every save stores such a line
    // at the company's own location, where the stock per location then
    // counts it: they are stored there once. An adjustment keeps its 0,
    // which stands for a count over every location; its lines stand at the
    // company's own, as its save stores them.
    constexpr long long kLastVersionWithLinesAtNoLocation = 101007;

    // Earlier builds let an unused location 1 be deleted, and the build
    // that stored the lines above at key 1 did so whether it was there or
    // not, as every save since stores a line of no location there: a
    // company last opened by this version or an older one gets the
    // company's own location again under key 1 when it has none, before
    // any line is stored there, so that its stock stands at a location
    // every list shows.
    constexpr long long kLastVersionWithoutCompanyLocationCheck = 101008;

    // Location 1 made again where it is missing and, for a database of
    // `moveLines`' versions, the lines of no location stored there: one
    // transaction, so no line ever stands at a key no location has.
    bool storeLinesAtTheCompanyLocation(tiz::db::Connection &connection, bool moveLines)
    {
        const struct
        {
            const char *table;
            const char *condition;
        } stored[] = {
            { "InvoiceDetail", "" }, { "OrderDetail", "" }, { "EstimateDetail", "" },
            { "POrderDetail", "" }, { "ReceiverDetail", "" }, { "Invoice", "" }, { "SOrder", "" },
            { "Estimate", "" }, { "POrder", "" }, { "Receiver", " AND (TxnType IS NULL OR TxnType <> 4)" },
        };
        tiz::db::Transaction transaction(connection);
        if (!transaction.isActive() || !tiz::core::CompanyLocation::addIfMissing(connection))
            return false;
        for (const auto &table : stored)
            if (moveLines
                && !connection.execute(
                    QStringLiteral("UPDATE %1 SET Warehouse = ? WHERE (Warehouse = 0 OR Warehouse IS NULL)%2")
                        .arg(QLatin1String(table.table), QLatin1String(table.condition)),
                    { tiz::core::LineLocation::stored(tiz::Value(0)) }))
                return false;
        return transaction.commit();
    }

    // Settles the amounts once, a piece at a time, under a bar with Stop.
    // The pieces run in a thread of their own while the window shows how far
    // they came and answers Stop, which ends the statement running: no pause
    // of the window leaves the settling's transaction idle for the server to
    // end, and the server is waited on as long as a piece takes it (a busy
    // server is not a silent one). Stopped, nothing of it is stored: the
    // company opens as stored and is settled at its next open. False, with
    // the reason on the connection, when a statement failed.
    enum class Settling { Done, Stopped, Failed };
    Settling settleShownAmounts(tiz::db::Connection &connection, int decimals,
                                tiz::core::ShownAmountsSettlement::Shown shown)
    {
        using tiz::core::ShownAmountsSettlement;
        // Stop takes the pointer as every button does.
        const bool waiting = QApplication::overrideCursor() != nullptr;
        if (waiting)
            QApplication::restoreOverrideCursor();
        const auto busyAgain = qScopeGuard([waiting] {
            if (waiting)
                QApplication::setOverrideCursor(Qt::WaitCursor);
        });
        WorkProgress progress({ QStringLiteral("frmSettleProgress"), QStringLiteral("Opening the company"),
                                QStringLiteral("Documents and payments settled"), QStringLiteral("Stop the settling") });
        const QString step = QStringLiteral("Settling the documents and payments an earlier version stored with "
                                            "more places than the %1 decimal places it showed.")
                                 .arg(decimals);
        const tiz::db::Connection::UnlimitedWait unlimited(connection);
        std::atomic<qint64> done { 0 }, total { 0 };
        std::atomic<bool> stop { false };
        // Told at the click, not when the report it came in returns: the
        // piece going on meanwhile is the last.
        QObject::connect(&progress, &WorkProgress::stopChosen, &progress, [&stop] { stop = true; });
        std::optional<ShownAmountsSettlement::Settled> settled;
        const bool wentOn = InterruptibleStep::runReporting(
            progress,
            [&] {
                const bool on = progress.report(step, done, total);
                stop = !on;
                return on;
            },
            connection.interrupter(),
            [&] {
                settled = ShownAmountsSettlement::settle(connection, decimals, shown, [&](qint64 d, qint64 t) {
                    done = d;
                    total = t;
                    return !stop;
                });
            });
        if (!wentOn || (settled && settled->stopped)) {
            connection.clearErrors();
            return Settling::Stopped;
        }
        return settled ? Settling::Done : Settling::Failed;
    }

    QString registryText(const QString &valueName)
    {
        const tiz::Value value = modReg::GetRegString(
            modReg::RegistryRoot::CurrentUser, modReg::kMailAccountKey, valueName);
        return Module1::FieldText(value).toText();
    }

    QString errorText(const tiz::db::Connection &connection)
    {
        return tiz::errorDescriptions(connection.errors());
    }

    // A failure outside the view step: shown, and the open goes on.
    bool showAndGoOn(const tiz::db::Connection &connection)
    {
        tiz::ui::msgBox(errorText(connection));
        return true;
    }

} // namespace

bool UpgradeDatabase()
{
    if (!Module1::gConnection)
        return false;
    tiz::db::Connection &connection = *Module1::gConnection;
    const QString current = SchemaVersion::current().toText();

    // The reads of the steps below go to a server together.
    const QString companySql
        = QStringLiteral("SELECT CompanyKey,TaxHead,DataProvider FROM Company ORDER BY CompanyKey");
    std::vector<tiz::db::BatchStep> reads { { companySql, {} },
        tiz::schema::ColumnUpdater::presentColumnsRead(connection.engine()),
        tiz::schema::IndexUpdater::presentIndexesRead(connection.engine()) };
    if (tiz::core::DefaultTemplates::hasTextSource())
        reads.push_back(tiz::core::DefaultTemplates::storedTextsRead());
    connection.readAhead(reads);

    tiz::db::Statement query = connection.prepare(companySql);
    if (!query.isValid() || !query.exec())
        return showAndGoOn(connection);
    if (!query.next()) {
        if (query.failed())
            return showAndGoOn(connection);
        query = tiz::db::Statement();
        // A new row takes the mail account of the user; every other column
        // its default, so that no flag is left without a value. Several
        // clerks may open a new company database at once: one row is made.
        const bool added = tiz::db::FirstUseRow::insertIfMissing(connection, QStringLiteral("Company"),
            QStringLiteral("SELECT CompanyKey FROM Company"), {},
            QStringLiteral(
                "INSERT INTO Company (CompanyNomer,BarCode,DataProvider,SMTP,Email,TaxHead) "
                "VALUES (?,?,?,?,?,?)"),
            { tiz::Value("01"), tiz::Value(2), tiz::Value(2),
                tiz::Value(registryText(modReg::kSmtpServerValue)),
                tiz::Value(registryText(modReg::kSmtpEmailValue)), tiz::Value(current) });
        return added || showAndGoOn(connection);
    }
    const tiz::Value key = query.value(0);
    const SchemaVersion stored = SchemaVersion::parse(query.value(1).toText());
    const int shownDecimals = shownAmountDecimals(query.value(1).toText(), query.value(2));
    query = tiz::db::Statement();

    const QStringList changedViews = viewsToRecreate(stored);
    const bool recreate = !changedViews.isEmpty();
    if (recreate) {
        tiz::schema::ViewRecreator views(connection);
        if (!views.recreate(changedViews)) {
            connection.setError(0, views.failures().join(QLatin1Char('\n')));
            return false;
        }
    }
    // Columns added since the database was made, before anything reads them.
    tiz::schema::ColumnUpdater columns(connection);
    if (!columns.update()) {
        connection.setError(0, columns.lastError());
        showAndGoOn(connection);
    }
    // Indexes as this build describes them, and current planner statistics.
    tiz::schema::IndexUpdater indexes(connection);
    if (!indexes.update()) {
        connection.setError(0, indexes.lastError());
        showAndGoOn(connection);
    }
    // Stored once: a failure is shown, the open goes on and the next one
    // tries again, as the stored version is then left as it was.
    if (stored.number() <= kLastVersionWithLeftOutBalances && !storeLeftOutBalances(connection))
        return showAndGoOn(connection);
    if (stored.number() <= kLastVersionWithUnshownPlaces) {
        const Settling settling = settleShownAmounts(connection, shownDecimals,
                                                     stored.number() <= kLastVersionShowingBinaryExpansions
                                                         ? tiz::core::ShownAmountsSettlement::Shown::BinaryExpansion
                                                         : tiz::core::ShownAmountsSettlement::Shown::DecimalValue);
        if (settling == Settling::Failed)
            return showAndGoOn(connection);
        if (settling == Settling::Stopped) {
            tiz::ui::msgBox(QStringLiteral("The settling was stopped: nothing of it is stored. The company opens as "
                                           "it is stored, and is settled the next time it is opened."),
                            tiz::ui::vbInformation);
            return true;
        }
    }
    if (stored.number() <= kLastVersionWithoutCompanyLocationCheck
        && !storeLinesAtTheCompanyLocation(connection, stored.number() <= kLastVersionWithLinesAtNoLocation))
        return showAndGoOn(connection);
    // Built-in templates inserted before their texts existed get them now.
    if (!tiz::core::DefaultTemplates::fillEmptyTexts(connection))
        showAndGoOn(connection);
    // Stored at every first open, also when it was already current.
    if (!connection.execute(QStringLiteral("UPDATE Company SET TaxHead=? WHERE CompanyKey=?"),
            { tiz::Value(current), key }))
        return recreate ? false : showAndGoOn(connection);
    return true;
}

} // namespace ModuleSQL
