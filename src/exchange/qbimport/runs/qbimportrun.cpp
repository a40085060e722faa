#include "exchange/qbimport/runs/qbimportrun.h"

#include "core/windows/waitcursor.h"
#include "exchange/processor/linklost.h"
#include "exchange/qbdate.h"
#include "exchange/qbimport/writers/importdatabase.h"
#include "exchange/qbimport/writers/listimports.h"
#include "exchange/qbimport/writers/masterimports.h"
#include "exchange/qbimport/writers/transactionimports.h"
#include "exchange/webconnector/processorrunscope.h"
#include "platform/ui/dialogs.h"

namespace qb {

namespace {

    using ListImport = ImportReport (*)(ImportDatabase &, bool);
    using RecordImport = ImportReport (*)(ImportDatabase &, const RunHooks &);

    struct ListMode
    {
        const char *mode;
        ListImport import;
    };

    const ListMode kListModes[] = {
        { "PaymentTerms", &modQuickBooks::ImportTerms },
        { "CustomerTax", &modQuickBooks::ImportSalesTaxCodes },
        { "PaymentMethod", &modQuickBooks::ImportPaymentMethods },
        { "Comments", &modQuickBooks::ImportCustomerMessages },
        { "ShipVia", &modQuickBooks::ImportShipMethods },
        { "CustomerType", &modQuickBooks::ImportCustomerTypes },
        { "JobType", &modQuickBooks::ImportJobTypes },
        { "VendorType", &modQuickBooks::ImportVendorTypes },
    };

    // A record mode: what runs silently first, the walk, the closing text.
    struct RecordMode
    {
        const char *mode;
        QList<ListImport> lists;
        QList<RecordImport> masters;
        RecordImport records; // master modes
        std::optional<TransactionKind> transactions; // transaction modes
        const char *closingText;
    };

    const QList<RecordMode> &recordModes()
    {
        using namespace modQuickBooks;
        static const QList<RecordMode> modes {
            { "Customer", { &ImportTerms, &ImportSalesTaxCodes, &ImportCustomerTypes, &ImportJobTypes },
                {}, &ImportCustomerRecords, std::nullopt, " customers from QuickBooks" },
            { "Vendor", { &ImportTerms, &ImportVendorTypes }, {}, &ImportVendorRecords, std::nullopt,
                " vendors from QuickBooks" },
            { "Item", { &ImportSalesTaxCodes }, {}, &ImportItemRecords, std::nullopt,
                " items from QuickBooks" },
            { "Bill", {}, { &ImportAllVendors, &ImportAllItems }, nullptr, TransactionKind::Bill,
                " bills from QuickBooks" },
            { "Invoice", {}, { &ImportAllCustomers, &ImportAllItems }, nullptr,
                TransactionKind::Invoice, " invoices from QuickBooks" },
            { "POrder", {}, { &ImportAllVendors, &ImportAllItems }, nullptr,
                TransactionKind::PurchaseOrder, " orders from QuickBooks" },
        };
        return modes;
    }

    const RecordMode *recordMode(const QString &mode)
    {
        for (const RecordMode &candidate : recordModes())
            if (mode == QLatin1String(candidate.mode))
                return &candidate;
        return nullptr;
    }

} // namespace

QbImportRun::QbImportRun(tiz::db::Connection &connection, const ImportRequest &request)
    : m_connection(connection)
    , m_request(request)
{
}

bool QbImportRun::isRecordMode(const QString &mode)
{
    return recordMode(mode) != nullptr;
}

bool QbImportRun::isTransactionMode(const QString &mode)
{
    const RecordMode *found = recordMode(mode);
    return found && found->transactions.has_value();
}

bool QbImportRun::datesAreValid() const
{
    const std::pair<const QString &, const char *> boxes[] = {
        { m_request.dateFrom, "From date" },
        { m_request.dateTo, "to" },
    };
    for (const auto &[text, box] : boxes) {
        if (text.trimmed().isEmpty() || QbDate::read(text))
            continue;
        tiz::ui::msgBox(QStringLiteral("\"%1\" in the box \"%2\" is not a date. Nothing was imported.")
                            .arg(text, QLatin1String(box)),
            tiz::ui::vbOKOnly | tiz::ui::vbExclamation);
        return false;
    }
    return true;
}

RunOutcome QbImportRun::run()
{
    // A processor that waits on another program sees Stop and the progress.
    const webconnector::ProcessorRunScope processorScope(m_hooks);
    Module1::WaitCursor wait;
    RunOutcome outcome;
    try {
        return runMode(outcome);
    } catch (const LinkLost &lost) {
        // One message: the link is gone, and what came before it stays.
        tiz::ui::msgBox(lost.message(), tiz::ui::vbOKOnly | tiz::ui::vbExclamation);
        showImportFailures(outcome.failures);
        return outcome;
    }
}

RunOutcome QbImportRun::runMode(RunOutcome &outcome)
{
    ImportDatabase db(m_connection);

    for (const ListMode &list : kListModes) {
        if (m_request.mode != QLatin1String(list.mode))
            continue;
        outcome.knownMode = true;
        if (m_hooks.yield)
            m_hooks.yield();
        const ImportReport report = list.import(db, true);
        outcome.read = report.read;
        outcome.count = report.written();
        outcome.failures = report.failures;
        return outcome;
    }

    const RecordMode *mode = recordMode(m_request.mode);
    if (!mode)
        return outcome;
    outcome.knownMode = true;
    const bool dated = mode->transactions && !m_request.allTransactions;
    if (dated && !datesAreValid())
        return outcome;
    if (m_hooks.yield)
        m_hooks.yield();

    for (ListImport list : mode->lists)
        outcome.failures += list(db, false).failures;
    QStringList unread; // what QuickBooks' walks left, said with the count
    for (RecordImport master : mode->masters) {
        const ImportReport masterReport = master(db, {});
        outcome.failures += masterReport.failures;
        if (!masterReport.unread.isEmpty())
            unread << masterReport.unread;
    }

    const ImportReport report = mode->transactions
        ? importTransactions(db, *mode->transactions, dated ? m_request.dateFrom : QString(),
              dated ? m_request.dateTo : QString(), m_hooks)
        : mode->records(db, m_hooks);
    outcome.read = report.read;
    outcome.count = report.written();
    outcome.stopped = report.stopped;
    outcome.failures += report.failures;
    if (!report.unread.isEmpty())
        unread << report.unread;
    // Changes made here are never undone by an import: the box names the
    // documents it left as they stand.
    if (!report.kept.isEmpty())
        unread << QStringLiteral("Kept as they stand here, changed since the last exchange with QuickBooks "
                                 "(the next export sends them): %1")
                      .arg(report.kept.join(QStringLiteral(", ")));
    if (!report.replaced.isEmpty())
        unread << QStringLiteral("Brought from QuickBooks in place of the changes made here, which QuickBooks refused "
                                 "as it had changed them too: %1")
                      .arg(report.replaced.join(QStringLiteral(", ")));
    // What an invoice billed and was paid is never changed by an import
    // without a word.
    if (!report.unsendable.isEmpty())
        unread << QStringLiteral("Kept as they stand here, as QuickBooks would bill them another total (a discount of "
                                 "a fixed amount taken more than once on one line): %1. Open each, give that line the "
                                 "quantity 1 and add a line of its item for each further time the discount is given: "
                                 "the next export sends it, billed as it is here.")
                      .arg(report.unsendable.join(QStringLiteral(", ")));
    if (!report.rebilled.isEmpty())
        unread << QStringLiteral("Billed another total in QuickBooks, now billed so here too: %1")
                      .arg(report.rebilled.join(QStringLiteral(", ")));
    // A failed query has shown its own error: no count after it, none after Stop.
    if (outcome.read && !outcome.stopped)
        tiz::ui::msgBox((QStringList { QStringLiteral("Program imported %1%2")
                                              .arg(outcome.count)
                                              .arg(QLatin1String(mode->closingText)) }
                            + unread)
                            .join(QStringLiteral("\r\n")),
            unread.isEmpty() ? tiz::ui::vbOKOnly : tiz::ui::vbOKOnly | tiz::ui::vbExclamation);
    showImportFailures(outcome.failures);
    return outcome;
}

} // namespace qb
