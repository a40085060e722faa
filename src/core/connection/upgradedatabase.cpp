#include "core/balances/balancekeeper.h"
#include "core/balances/shownamountssettlement.h"
#include "core/connection/database.h"
#include "core/values/fieldvalues.h"
#include "core/settings/modreg.h"
#include "core/stock/companylocation.h"
#include "core/stock/linelocation.h"
#include "core/connection/modulesql.h"
#include "core/connection/upgradesteps.h"
#include "core/fillers/defaulttemplates.h"
#include "db/upgrade/columnupdater.h"
#include "db/upgrade/indexupdater.h"
#include "db/schemaversion.h"
#include "db/upgrade/viewrecreator.h"
#include "platform/db/connection.h"
#include "platform/db/rows/firstuserow.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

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
        // The stock's value is the exact value of its rows, in the Stock
        // views and the inventory report alike.
        { 101009,
            { QStringLiteral("PurchasePr"), QStringLiteral("ProdOnHand"), QStringLiteral("Stock"),
                QStringLiteral("Stock2"), QStringLiteral("ReorderReport"), QStringLiteral("InvReport") } },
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

    // Stores those balances in one transaction, all of them or none, a
    // group of documents at a time.
    bool storeLeftOutBalances(tiz::db::Connection &connection, const UpgradeSteps::Piece &piece)
    {
        tiz::db::Transaction transaction(connection);
        if (!transaction.isActive())
            return false;
        tiz::core::BalanceKeeper keeper;
        return keeper.addLeftOutDocuments(connection) && keeper.storeInPieces(connection, piece)
            && transaction.commit();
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

    // The company's amount decimals as stored.
    int storedAmountDecimals(const tiz::Value &amountDecimals)
    {
        return std::max(0, int(Module1::NumOrZero(Module1::FieldNum(amountDecimals))));
    }

    // The places the build that last opened the database showed amounts at:
    // the company's amount decimals, 2 where it stored no version.
    int shownAmountDecimals(const QString &storedVersion, const tiz::Value &amountDecimals)
    {
        if (storedVersion.trimmed().isEmpty())
            return 2;
        return storedAmountDecimals(amountDecimals);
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
    // `moveLines`' versions, the lines of no location stored there, a table
    // at a time: one transaction, so no line ever stands at a key no
    // location has.
    bool storeLinesAtTheCompanyLocation(tiz::db::Connection &connection, bool moveLines,
                                        const UpgradeSteps::Piece &piece)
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
        const qint64 total = moveLines ? qint64(std::size(stored)) : 0;
        tiz::db::Transaction transaction(connection);
        if (!transaction.isActive() || !tiz::core::CompanyLocation::addIfMissing(connection))
            return false;
        for (qint64 done = 0; done < total; ++done) {
            if (!piece(done, total)
                || !connection.execute(
                    QStringLiteral("UPDATE %1 SET Warehouse = ? WHERE (Warehouse = 0 OR Warehouse IS NULL)%2")
                        .arg(QLatin1String(stored[done].table), QLatin1String(stored[done].condition)),
                    { tiz::core::LineLocation::stored(tiz::Value(0)) }))
                return false;
        }
        return piece(total, total) && transaction.commit();
    }

    // A step of schema work in one transaction: Stop or a failure leaves
    // none of it.
    template <typename Updater>
    bool updateWhole(tiz::db::Connection &connection, Updater &updater, QString *failure)
    {
        tiz::db::Transaction transaction(connection);
        if (!transaction.isActive())
            return false;
        if (!updater.update()) {
            *failure = updater.lastError();
            return false;
        }
        return transaction.commit();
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

    // What Stop at a step means for the open.
    enum class AtStop {
        Refuse,  // the program would misread the company without it
        Open,    // the company opens as it is stored
    };

    // What a step's failure means for the open. Whatever it means, the
    // version is not stored: the next open runs the step again.
    enum class AtFailure {
        Refuse,     // the program would misread the company without it
        GoOn,       // shown, and the next steps follow
        OpenAsIs,   // shown, and the company opens without the rest
    };

    // The upgrade's steps after the company row is read: each in one
    // transaction under the window, in this order (columns before anything
    // reads them).
    class FirstOpenUpgrade
    {
    public:
        // The company row `key`, last opened by the version `stored`, which
        // showed amounts at `shownDecimals` places; its amount decimals
        // `companyDecimals`.
        FirstOpenUpgrade(tiz::db::Connection &connection, const tiz::Value &key, const SchemaVersion &stored,
                         int shownDecimals, int companyDecimals)
            : m_connection(connection), m_key(key), m_stored(stored), m_shownDecimals(shownDecimals),
              m_companyDecimals(companyDecimals), m_steps(connection)
        {
        }

        UpgradeOutcome run()
        {
            const QStringList changedViews = viewsToRecreate(m_stored);
            m_recreate = !changedViews.isEmpty();
            if (m_recreate) {
                QStringList failures;
                const UpgradeSteps::Outcome views
                    = m_steps.run(QStringLiteral("Bringing the views of the company's reports up to this version."),
                                  [&](const UpgradeSteps::Piece &) {
                                      tiz::schema::ViewRecreator recreator(m_connection);
                                      const bool done = recreator.recreate(changedViews);
                                      failures = recreator.failures();
                                      return done;
                                  });
                if (views == UpgradeSteps::Outcome::Failed) {
                    m_steps.close();
                    m_connection.setError(0, failures.join(QLatin1Char('\n')));
                    return UpgradeOutcome::Failed;
                }
                if (views == UpgradeSteps::Outcome::Stopped)
                    return refused(QStringLiteral("bringing the views of its reports up to this version"));
                m_done << QStringLiteral("bringing the views of the company's reports up to this version");
            }
            if (!updateSchema())
                return m_outcome;
            if (!updateData())
                return m_outcome;
            m_steps.close();
            // Stored when every step is done, also when it was already
            // current; otherwise the next open does the rest.
            if (m_stepFailed)
                return UpgradeOutcome::Done;
            if (!m_connection.execute(QStringLiteral("UPDATE Company SET TaxHead=? WHERE CompanyKey=?"),
                                      { tiz::Value(SchemaVersion::current().toText()), m_key }))
                return m_recreate ? UpgradeOutcome::Failed : (showAndGoOn(m_connection), UpgradeOutcome::Done);
            return UpgradeOutcome::Done;
        }

    private:
        // Columns added since the database was made, before anything reads
        // them; indexes as this build describes them, and current planner
        // statistics. A failure is shown and the open goes on (the next
        // open tries again); Stop refuses the open.
        bool updateSchema()
        {
            tiz::schema::ColumnUpdater columns(m_connection);
            if (columns.pending()
                && !step(QStringLiteral("Adding the columns this version keeps to the company's tables."),
                         AtStop::Refuse, AtFailure::Refuse, [&](const UpgradeSteps::Piece &) {
                             return updateWhole(m_connection, columns, &m_failure);
                         }))
                return false;
            tiz::schema::IndexUpdater indexes(m_connection);
            if (indexes.pending())
                return step(QStringLiteral("Building the company's indexes and the statistics it keeps for finding "
                                           "rows quickly."),
                            AtStop::Refuse, AtFailure::GoOn, [&](const UpgradeSteps::Piece &) {
                                return updateWhole(m_connection, indexes, &m_failure);
                            });
            // Only a sample of a file's statistics is refreshed: short.
            if (!indexes.update()) {
                m_connection.setError(0, indexes.lastError());
                showAndGoOn(m_connection);
            }
            return true;
        }

        // The data earlier versions stored otherwise, each once by the
        // version last stored.
        bool updateData()
        {
            const long long version = m_stored.number();
            if (version <= kLastVersionWithLeftOutBalances
                && !step(QStringLiteral("Storing the balances of sales receipts and of invoices returned, waiting or "
                                        "cancelled, which an earlier version left out."),
                         AtStop::Refuse, AtFailure::OpenAsIs,
                         [&](const UpgradeSteps::Piece &piece) { return storeLeftOutBalances(m_connection, piece); }))
                return false;
            if (version <= kLastVersionWithoutCompanyLocationCheck) {
                const bool moveLines = version <= kLastVersionWithLinesAtNoLocation;
                if (!step(moveLines ? QStringLiteral("Storing the lines and documents of no location at the "
                                                     "company's own location.")
                                    : QStringLiteral("Making the company's own location again where it is missing."),
                          AtStop::Refuse, AtFailure::OpenAsIs, [&](const UpgradeSteps::Piece &piece) {
                              return storeLinesAtTheCompanyLocation(m_connection, moveLines, piece);
                          }))
                    return false;
            }
            if (version <= kLastVersionWithUnshownPlaces && !settle())
                return false;
            // Built-in templates inserted before their texts existed get them now.
            const std::optional<std::vector<tiz::db::BatchStep>> fills
                = tiz::core::DefaultTemplates::emptyTextFills(m_connection);
            if (!fills) {
                m_stepFailed = true;
                goOnAfterFailure();
                return true;
            }
            if (!fills->empty())
                return step(QStringLiteral("Filling the built-in templates' texts."), AtStop::Open, AtFailure::GoOn,
                            [&](const UpgradeSteps::Piece &) {
                                return tiz::core::DefaultTemplates::storeTextFills(m_connection, *fills);
                            });
            return true;
        }

        // Settles the amounts once, a piece at a time, keeping money received
        // as stored: where it holds more places than the company's amount
        // decimals, they are raised to those places in the same transaction
        // (fewer would be refused while it holds them) and the user is told.
        // Stopped, nothing of it is stored: the company opens as stored and
        // is settled at its next open.
        bool settle()
        {
            using tiz::core::ShownAmountsSettlement;
            const ShownAmountsSettlement::Shown shown = m_stored.number() <= kLastVersionShowingBinaryExpansions
                ? ShownAmountsSettlement::Shown::BinaryExpansion
                : ShownAmountsSettlement::Shown::DecimalValue;
            std::optional<ShownAmountsSettlement::Settled> settled;
            const UpgradeSteps::Outcome settling = m_steps.run(
                QStringLiteral("Settling the documents an earlier version stored with more places than the %1 "
                               "decimal places it showed.")
                    .arg(m_shownDecimals),
                [&](const UpgradeSteps::Piece &piece) {
                    tiz::db::Transaction transaction(m_connection);
                    if (!transaction.isActive())
                        return false;
                    settled = ShownAmountsSettlement::settle(m_connection, m_shownDecimals, shown, piece);
                    return settled && !settled->stopped && keepReceivedPlaces(*settled) && transaction.commit();
                });
            if (settling == UpgradeSteps::Outcome::Failed) {
                m_steps.close();
                m_stepFailed = true;
                m_outcome = goOnAfterFailure();
                return false;
            }
            if (settling == UpgradeSteps::Outcome::Stopped) {
                told(QStringLiteral("The settling was stopped: nothing of it is stored. The company opens as it is "
                                    "stored, and is settled the next time it is opened."));
                m_outcome = UpgradeOutcome::Done;
                return false;
            }
            if (settled && (settled->keptPayments > 0 || settled->keptDocuments > 0))
                told(keptText(*settled));
            return true;
        }

        // The company's amount decimals raised to the places its money
        // received holds, where they are fewer.
        bool keepReceivedPlaces(const tiz::core::ShownAmountsSettlement::Settled &settled)
        {
            if (settled.receivedPlaces <= m_companyDecimals)
                return true;
            return m_connection.execute(QStringLiteral("UPDATE Company SET DataProvider=? WHERE CompanyKey=?"),
                                        { tiz::Value(settled.receivedPlaces), m_key });
        }

        // What the settling found of money received and what it did.
        QString keptText(const tiz::core::ShownAmountsSettlement::Settled &settled) const
        {
            const auto count = [](qint64 n, const char *one, const char *many) {
                return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
            };
            QString text = QStringLiteral("Opening the company found money received with more than the %1 it "
                                          "showed: %2 and %3 paid with it. What a payment received is never "
                                          "rewritten: they are kept as stored.")
                               .arg(count(m_shownDecimals, "decimal place", "decimal places"),
                                    count(settled.keptPayments, "payment", "payments"),
                                    count(settled.keptDocuments, "document", "documents"));
            if (settled.receivedPlaces > m_companyDecimals)
                text += QStringLiteral(" The company's amount decimals were raised from %1 to %2, the places that "
                                       "money holds.")
                            .arg(m_companyDecimals)
                            .arg(settled.receivedPlaces);
            return text;
        }

        // Runs one step; false when the upgrade ends there (m_outcome says
        // how, and atFailure what a failure means).
        bool step(const QString &text, AtStop atStop, AtFailure atFailure,
                  const std::function<bool(const UpgradeSteps::Piece &)> &work)
        {
            m_failure.clear();
            const UpgradeSteps::Outcome outcome = m_steps.run(text, work);
            QString what = text;
            what[0] = what[0].toLower();
            what.chop(1);
            if (outcome == UpgradeSteps::Outcome::Done) {
                m_done << what;
                return true;
            }
            if (outcome == UpgradeSteps::Outcome::Failed) {
                m_steps.close();
                m_stepFailed = true;
                if (!m_failure.isEmpty())
                    m_connection.setError(0, m_failure);
                if (atFailure == AtFailure::Refuse) {
                    m_outcome = refusedAfterFailure(what);
                    return false;
                }
                m_outcome = goOnAfterFailure();
                return atFailure == AtFailure::GoOn;
            }
            if (atStop == AtStop::Refuse) {
                m_outcome = refused(what);
                return false;
            }
            told(QStringLiteral("Opening the company was stopped while %1: nothing of that is stored. The company "
                                "opens as it is stored, and this is done the next time it is opened.")
                     .arg(what));
            m_outcome = UpgradeOutcome::Done;
            return false;
        }

        // The step `what` failed and the company is not opened: the
        // failure, then what is stored of the upgrade so far.
        UpgradeOutcome refusedAfterFailure(const QString &what)
        {
            QString stored = QStringLiteral("nothing of that is stored, and the company's version is not changed");
            if (!m_done.isEmpty())
                stored += QStringLiteral("; what was done before it is stored: ") + m_done.join(QStringLiteral("; "));
            tiz::ui::msgBox(errorText(m_connection)
                            + QStringLiteral("\n\nThe company was not opened: %1 failed, %2. It is brought up to this "
                                             "version the next time it is opened.")
                                  .arg(what, stored));
            return UpgradeOutcome::Refused;
        }

        UpgradeOutcome refused(const QString &what)
        {
            told(QStringLiteral("The company was not opened: opening it was stopped while %1, and nothing of that is "
                                "stored. It is brought up to this version the next time it is opened.")
                     .arg(what));
            return UpgradeOutcome::Refused;
        }

        // What Stop did, once the window is gone.
        void told(const QString &message)
        {
            m_steps.close();
            tiz::ui::msgBox(message, tiz::ui::vbInformation);
        }

        // A failure the company opens after: shown with what it means.
        UpgradeOutcome goOnAfterFailure()
        {
            tiz::ui::msgBox(errorText(m_connection)
                            + QStringLiteral("\n\nThe company opens without it, and its version is not changed: "
                                             "this is done the next time it is opened."));
            return UpgradeOutcome::Done;
        }

        tiz::db::Connection &m_connection;
        const tiz::Value m_key;
        const SchemaVersion m_stored;
        const int m_shownDecimals;
        const int m_companyDecimals;
        UpgradeSteps m_steps;
        bool m_recreate = false;
        // A step failed: the version is not stored, so that the next open
        // runs it again.
        bool m_stepFailed = false;
        // The steps done and stored so far, as the texts name them.
        QStringList m_done;
        QString m_failure;
        UpgradeOutcome m_outcome = UpgradeOutcome::Done;
    };

} // namespace

UpgradeOutcome UpgradeDatabase()
{
    if (!Module1::gConnection)
        return UpgradeOutcome::Failed;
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
    if (!query.isValid() || !query.exec()) {
        showAndGoOn(connection);
        return UpgradeOutcome::Done;
    }
    if (!query.next()) {
        if (query.failed()) {
            showAndGoOn(connection);
            return UpgradeOutcome::Done;
        }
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
        if (!added)
            showAndGoOn(connection);
        return UpgradeOutcome::Done;
    }
    FirstOpenUpgrade upgrade(connection, query.value(0), SchemaVersion::parse(query.value(1).toText()),
                             shownAmountDecimals(query.value(1).toText(), query.value(2)),
                             storedAmountDecimals(query.value(2)));
    query = tiz::db::Statement();
    return upgrade.run();
}

} // namespace ModuleSQL
