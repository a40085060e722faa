#pragma once

// The register's sale to a customer of QuickBooks' company of customer
// taxes, driven through the register's own commands: the items added as
// its buttons add them, the receipt command, the payment window answered.
#include "customertaxfixture.h"

#include "documents/pos/frmpos.h"
#include "documents/pos/frmtotalpos.h"
#include "platform/print/fixedpitchmeasurer.h"
#include "platform/print/pagedisplaylist.h"
#include "preview/layout/templaterecordlayout.h"
#include "preview/loading/templatepreviewloader.h"
#include "preview/window/previewopener.h"

#include <QPrinter>
#include <QPushButton>

namespace tiz::test {

// A taxable lantern of 20.00 and an untaxed crate of 22.49.
inline const QString kRegisterItems = QStringLiteral(
    "<ItemInventoryRet><ListID>60003-1</ListID><EditSequence>4203</EditSequence><Name>Lantern</Name>"
    "<FullName>Lantern</FullName><IsActive>true</IsActive><SalesTaxCodeRef><ListID>F3000-1</ListID>"
    "<FullName>Tax</FullName></SalesTaxCodeRef><SalesDesc>Lantern</SalesDesc><SalesPrice>20.00</SalesPrice>"
    "</ItemInventoryRet>"
    "<ItemInventoryRet><ListID>60004-1</ListID><EditSequence>4204</EditSequence><Name>Crate</Name>"
    "<FullName>Crate</FullName><IsActive>true</IsActive><SalesTaxCodeRef><ListID>F4000-1</ListID>"
    "<FullName>Non</FullName></SalesTaxCodeRef><SalesDesc>Crate</SalesDesc><SalesPrice>22.49</SalesPrice>"
    "</ItemInventoryRet>");

class QbRegisterTest : public CustomerTaxTest
{
protected:
    void SetUp() override
    {
        CustomerTaxTest::SetUp();
        if (HasFatalFailure())
            return;
        preview::setTemplatePreviewOpener([](const preview::PrintRequest &, preview::PreviewShow, QWidget *) {});
    }
    void TearDown() override
    {
        preview::setTemplatePreviewOpener({});
        CustomerTaxTest::TearDown();
    }

    // QuickBooks' items (as the lantern and the crate) added there and imported.
    void importItems(const QString &records)
    {
        ASSERT_TRUE(peer.company().addRecords(records));
        qb::QbImportRun(db(), { QStringLiteral("Item"), true, {}, {} }).run();
        modQuickBooks::ReleaseQbCollections();
    }
    void addRegisterItems() { importItems(kRegisterItems); }

    // The register of the customer at the rate, with `options` more of its
    // options ("Discount=10\n"); its receipt printed without a window.
    std::unique_ptr<documents::frmPOS> openRegister(std::int32_t customer, const QString &rate = QStringLiteral("8.375"),
        const QString &options = QString())
    {
        folder.writeFile(QStringLiteral("Pradmoor.ini"),
            QStringLiteral("[POS]\nCustomer=%1\nTax=%2\nPreview=0\n%3").arg(customer).arg(rate, options).toUtf8());
        auto screen = std::make_unique<documents::frmPOS>(db());
        EXPECT_TRUE(screen->Form_Load()) << responder.lastPrompt().toStdString();
        return screen;
    }
    // The receipts the register prints from now on, laid out by their
    // template as the preview lays them out: the texts of each.
    void printReceiptsInto(QList<QStringList> &printed)
    {
        preview::setTemplatePreviewOpener([this, &printed](const preview::PrintRequest &request, preview::PreviewShow, QWidget *) {
            print::FixedPitchMeasurer measurer;
            preview::TemplateRecordLayout layout(measurer, folder.path());
            preview::TemplatePreviewLoader loader(db(), layout);
            QPrinter printer;
            print::PageDisplayList list;
            preview::PreviewPageState state;
            const preview::PreviewLoadResult result = loader.load(request, printer, list, state);
            EXPECT_TRUE(result.ok) << result.error.toStdString();
            QStringList texts;
            for (const print::PageTextItem &item : list.texts())
                texts << item.text;
            printed << texts;
        });
    }
    // The cashier takes `payment` and saves.
    void pay(const QString &payment)
    {
        responder.answerModal([payment](QDialog &dialog) {
            auto *window = dynamic_cast<documents::frmTotalPOS *>(&dialog);
            if (!window)
                return int(QDialog::Rejected);
            window->txtPayment->setText(payment);
            window->cmdSave->click();
            return window->result();
        });
    }
    // The receipt paid and printed; its number.
    QString payAndPrint(documents::frmPOS &screen, const QString &payment)
    {
        pay(payment);
        screen.cmdReceipt_Click();
        EXPECT_FALSE(screen.pbInvNomer.isEmpty()) << responder.lastPrompt().toStdString();
        return screen.pbInvNomer;
    }
    std::int32_t itemKey(const char *name)
    {
        return std::int32_t(
            scalar("SELECT ProductKey FROM Product WHERE FullName = ?", { QString::fromLatin1(name) }).toInteger());
    }
    std::int32_t codeKey(const char *code)
    {
        return std::int32_t(
            scalar("SELECT PKey FROM SalesTaxCode WHERE TaxCode = ?", { QString::fromLatin1(code) }).toInteger());
    }
    // A customer made here, QuickBooks not holding him yet, of the code.
    std::int32_t customerMadeHere(const QString &name, const char *code)
    {
        return insert("Customer", "CustomerKey",
            { { "FullName", name }, { "CompanyName", name }, { "CustomNomer", name },
                { "SalesTaxCode", code ? codeKey(code) : 0 } });
    }
    // The request names the tax item and the customer's code of `terms` ("Metro/Tax").
    static void expectTaxTermsSent(const QString &request, const QString &terms)
    {
        EXPECT_TRUE(request.contains(QStringLiteral("ItemSalesTaxRef{FullName=%1}").arg(terms.section(u'/', 0, 0))))
            << request.toStdString();
        EXPECT_TRUE(
            request.contains(QStringLiteral("CustomerSalesTaxCodeRef{FullName=%1}").arg(terms.section(u'/', 1, 1))))
            << request.toStdString();
    }
    // Exported, the invoice goes with the tax item and the customer's code
    // of `terms`, QuickBooks bills its total, and the next export sends nothing.
    void exportAndExpectBilled(const QString &number, const QString &terms, double total)
    {
        const int before = sentCount();
        exportAndCompare(number);
        const QStringList sent = invoiceRequestsSince(before);
        ASSERT_FALSE(sent.isEmpty());
        expectTaxTermsSent(sent[0], terms);
        EXPECT_NEAR(quickBooksTotal(number), total, 1e-9);
    }
};

} // namespace tiz::test
