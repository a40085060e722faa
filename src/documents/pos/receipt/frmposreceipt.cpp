// The point-of-sale screen: the receipt command, a new receipt, closing.

#include "documents/pos/frmpos.h"
#include "documents/pos/frmtotalpos.h"
#include "documents/pos/receipt/posfailures.h"
#include "documents/pos/receipt/posreceiptsave.h"

#include "core/connection/companysettings.h"
#include "core/connection/database.h"
#include "core/fillers/templatecombo.h"
#include "core/numbering/numbering.h"
#include "core/values/discountitem.h"
#include "core/values/decimals/money.h"
#include "core/printsettings/printkeys.h"
#include "core/windows/gridlayout.h"
#include "core/windows/dialogs/messages.h"
#include "platform/db/connection.h"
#include "platform/grid/gridview.h"
#include "platform/grid/numberpattern.h"
#include "platform/grid/restofrowsreader.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"
#include "preview/window/previewopener.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <optional>

namespace tiz::documents {

namespace frmposreceipt_detail {

    // The receipt's template: the options' own, or while they name none the
    // first sales-receipt template, as the options window proposes it (the
    // built-in one is added when the kind has none). 0 when there is none;
    // nullopt when the templates cannot be read.
    std::optional<std::int32_t> receiptTemplate(db::Connection &connection, std::int32_t chosen)
    {
        if (chosen > 0)
            return chosen;
        QComboBox templates;
        if (!Module1::FillTemplateCombo(connection, &templates, QStringLiteral("SaleReceipt")))
            return std::nullopt;
        // Entries 0 and 1 are "<Add new>" and the separator.
        return templates.count() > 2 ? templates.itemData(2).toInt() : 0;
    }

    // Why a sale whose prices hold the tax is not taken with an untaxed
    // percent line under a taxed one, and what the cashier can do. The line
    // named is the priced line the discount takes off: a discount above it
    // (a percent or a fixed amount) holds no tax of its own.
    QString untaxedPercentRefusal(const std::vector<PosLine> &lines, std::size_t percentLine)
    {
        const auto discount = [&lines](std::size_t line) {
            return lines[line].itemType == DiscountItem::kItemKind || lines[line].itemType == DiscountItem::kFixedLineKind;
        };
        std::size_t taxedLine = percentLine;
        while (taxedLine > 0 && discount(taxedLine))
            --taxedLine;
        // A sale whose lines above are all discounts names the one it takes off.
        if (discount(taxedLine) && percentLine > 0)
            taxedLine = percentLine - 1;
        return QStringLiteral("The sale was not taken: its prices include the tax, and the percent discount \"%1\" "
                              "under \"%2\" is not taxed, so the tax the prices of \"%2\" hold would be billed "
                              "nowhere. Take the discount off the sale, or give it with a discount item that is "
                              "taxed.")
            .arg(lines[percentLine].fullName, lines[taxedLine].fullName);
    }

}  // namespace frmposreceipt_detail

void frmPOS::cmdReceipt_Click()
{
    // A receipt whose save got no answer is looked for first: it is never
    // stored twice.
    if (settlePendingReceipt(false) != PendingSave::Step::GoOn)
        return;
    std::vector<PosLine> lines = m_receipt.lines(true);
    if (lines.empty()) {
        NewReceipt();
        ui::msgBox(QStringLiteral("Receipt is empty!"), ui::vbOKOnly);
        return;
    }
    TotalSum();
    // The till takes what is stored: the totals of the lines stored, each
    // line with the amount those totals gave it.
    const PosTotals stored = posTotals(m_receipt.totalsLines(), totalsRules());
    if (stored.untaxedPercentLine >= 0) {
        // Refused before the payment: nothing is taken or stored.
        ui::msgBox(frmposreceipt_detail::untaxedPercentRefusal(lines, std::size_t(stored.untaxedPercentLine)),
                   ui::vbOKOnly | ui::vbExclamation);
        return;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i].extension = stored.storedExtensions.empty() ? stored.extensions[i] : stored.storedExtensions[i];
        if (!stored.storedPrices.empty())
            lines[i].unitPrice = stored.storedPrices[i];
    }
    // Asked before the payment, never between it and the save.
    m_quickBooks.takeDiscountItem(m_connection, stored);
    frmTotalPOS payment(this);
    payment.Form_Load();
    payment.txtTotal->setText(grid::NumberPattern(Module1::gAmountFormat).format(stored.total));
    payment.txtPayment->setText(QString());
    ui::execModal(payment);
    // The item list reads on while the payment window is open; from here to
    // the print, the save's own round trips go alone.
    const grid::RestOfRowsReader::Pause listWaits(*m_restOfItems);
    QCoreApplication::processEvents();
    if (!payment.pbOK)
        return;
    // The receipt keeps the template it is printed with. The templates go
    // in one exchange with the first read of the number's search and what
    // the save reads ahead of its rows.
    std::vector<db::BatchStep> reads = Module1::InvoiceNumberPastReceiptsReads(m_connection, m_numberTrail);
    for (db::BatchStep &ahead : PosReceiptSave::readsAhead(m_connection))
        reads.push_back(std::move(ahead));
    if (m_options.Template <= 0)
        reads.insert(reads.begin(), Module1::TemplateComboRead(QStringLiteral("SaleReceipt")));
    m_connection.readAhead(reads);
    PosOptions printing = m_options;
    const std::optional<std::int32_t> templateKey
        = frmposreceipt_detail::receiptTemplate(m_connection, m_options.Template);
    if (!templateKey) {
        // The receipt stays on the screen as it was; nothing read ahead is kept.
        m_connection.readAhead({});
        PosFailures::show(m_connection, QStringLiteral("The receipt templates could not be read."));
        return;
    }
    printing.Template = *templateKey;
    PosReceiptSave save(m_connection, &m_numberTrail);
    PosReceiptHeader header = PosReceiptHeader::from(printing, ui::clock().now());
    header.taxCode = m_quickBooks.customerCode(stored);
    header.taxItem = m_quickBooks.tax().taxItem;
    // Billed, printed and stored alike: the discount QuickBooks bills as
    // lines of its item is stored so, the total and the tax as taken.
    PosTotals storedTotals = stored;
    m_quickBooks.moveDiscountToLines(storedTotals, lines);
    const int decimals = Module1::gAmountDecimals;
    const std::optional<PosSavedReceipt> saved = save.save(header, storedTotals, lines);
    m_lockRoundTrips = save.lockRoundTrips();
    if (!saved) {
        const PosSavedReceipt &attempted = save.attempted();
        if (attempted.key > 0
            && m_pending.keepIfUnanswered(m_connection, QStringLiteral("Invoice"), QStringLiteral("InvKey"),
                                          attempted.key, attempted.number, true, tiz::Value(),
                                          PosFailures::receiptWording())) {
            m_pendingTemplate = printing.Template;
            settlePendingReceipt(true);
            return;
        }
        // The receipt stays on the screen as it was: at the company's
        // amount decimals, when they changed under the save.
        ui::msgBox(PosFailures::saveFailure(m_connection));
        if (Module1::gAmountDecimals != decimals)
            TotalSum();
        return;
    }
    printReceipt(*saved, printing.Template);
}

// Looks whether the receipt whose commit got no answer was stored: a stored
// one is printed and a new receipt opens; otherwise it stays on the screen.
PendingSave::Step frmPOS::settlePendingReceipt(bool rightAfterSave)
{
    return m_pending.settle(
        m_connection, rightAfterSave,
        [this](std::int64_t key, const QString &number) { printReceipt({ key, number }, m_pendingTemplate); },
        [] {});
}

// The stored receipt goes to the printer (or the preview) and the screen
// opens the next one.
void frmPOS::printReceipt(const PosSavedReceipt &saved, std::int32_t templateKey)
{
    pbInvKey = saved.key;
    pbInvNomer = saved.number;
    Module1::gPrintKeys = { std::int32_t(saved.key) };
    Module1::gPrintNames = { saved.number };
    preview::PrintRequest request;
    request.kind = QStringLiteral("SaleReceipt");
    request.records = { { std::int32_t(saved.key), saved.number } };
    request.templateKey = templateKey;
    // The receipt's template is edited from the options window.
    request.templateButton = QStringLiteral("Edit Template");
    request.print = m_options.Preview != 1;
    request.fastPrint = m_options.Preview != 1;
    preview::openTemplatePreview(request, preview::PreviewShow::Modal, this);
    NewReceipt();
}

void frmPOS::NewReceipt()
{
    if (m_loaded) {
        Module1::SaveGridLayout(*DataGrid1, kWindowKey + QLatin1Char('1'));
        Module1::SaveGridLayout(*DataGrid2, kWindowKey + QLatin1Char('2'));
    }
    DataGrid2->setRecordsetModel(nullptr);
    m_receiptModel->setRecordset(nullptr);
    pbNew = true;
    if (!m_receipt.open(m_connection))
        PosFailures::show(m_connection, QStringLiteral("The receipt could not be opened."));
    m_receiptModel->setRecordset(&m_receipt.rows());
    DataGrid2->setRecordsetModel(m_receiptModel.get());
    formatReceiptGrid();
    if (m_loaded)
        Module1::LoadGridLayout(*DataGrid2, kWindowKey + QLatin1Char('2'));
    TotalSum();
    // The entry window comes back for the next receipt once this one is done.
    if (m_loaded && chkEnterForm->isChecked())
        QTimer::singleShot(0, this, [this] {
            if (chkEnterForm->isChecked())
                openEntryWindow();
        });
}

void frmPOS::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (lstDepartmernt->count() > 0 && lstDepartmernt->currentRow() < 0)
        lstDepartmernt->setCurrentRow(0);
}

// Closing asks first while the receipt has lines.
void frmPOS::reject()
{
    Module1::SaveGridLayout(*DataGrid1, kWindowKey + QLatin1Char('1'));
    Module1::SaveGridLayout(*DataGrid2, kWindowKey + QLatin1Char('2'));
    if (!m_receipt.isEmpty() && !Module1::ConfirmCloseWithoutSave())
        return;
    m_receipt.rows().cancelBatch();
    storePlacement();
    QDialog::reject();
}

}  // namespace tiz::documents
