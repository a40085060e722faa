#pragma once

// QuickBooks' company of customer taxes: an exempt customer, one taxed by a
// group, and their invoices, read in as the import reads them.
#include "qbeditorfixture.h"

namespace tiz::test {


// An exempt code, a county tax of 8.375 %, a city tax of 1.125 % and the
// group Metro of the state's 6.25 % and the city's; Grace Church is exempt
// and taxed by the county, Mills Bakery by Metro, Harbor Cafe by the county;
// the county's tax is the company's default; a taxable lamp and an untaxed
// bolt priced in tenths of a cent.
inline const QString kCustomerTaxCompany = QStringLiteral(
    "<SalesTaxCodeRet><ListID>F8000-1</ListID><EditSequence>1408</EditSequence><Name>EXM</Name><IsActive>true</IsActive>"
    "<IsTaxable>false</IsTaxable><Desc>Exempt</Desc></SalesTaxCodeRet>")
    + qbrecords::kCountyTax
    + qbrecords::kCityTax
    + qbrecords::kMetroGroup
    + QStringLiteral(
    "<CustomerRet><ListID>10010-1</ListID><EditSequence>2110</EditSequence><Name>Grace Church</Name>"
    "<FullName>Grace Church</FullName><IsActive>true</IsActive><Sublevel>0</Sublevel>"
    "<SalesTaxCodeRef><ListID>F8000-1</ListID><FullName>EXM</FullName></SalesTaxCodeRef>"
    "<ItemSalesTaxRef><ListID>60033-1</ListID><FullName>County Tax</FullName></ItemSalesTaxRef></CustomerRet>")
    + qbrecords::kMillsBakery
    + qbrecords::kHarborCafe
    + qbrecords::kCountyTaxByDefault
    + qbrecords::lamp("19.99")
    + qbrecords::kUntaxedBolt;

inline QString line(const char *id, const char *item, const char *listId, const char *quantity, const char *rate,
    const char *amount, const char *code)
{
    return QStringLiteral("<InvoiceLineRet><TxnLineID>%1</TxnLineID><ItemRef><ListID>%2</ListID><FullName>%3</FullName>"
                          "</ItemRef><Quantity>%4</Quantity><Rate>%5</Rate><Amount>%6</Amount>"
                          "<SalesTaxCodeRef><FullName>%7</FullName></SalesTaxCodeRef></InvoiceLineRet>")
        .arg(QLatin1String(id), QLatin1String(listId), QLatin1String(item), QLatin1String(quantity),
            QLatin1String(rate), QLatin1String(amount), QLatin1String(code));
}

// As QuickBooks holds it: the customer, its code, the tax item, the rate and
// the totals QuickBooks billed.
inline QString invoice(const char *txnId, const char *number, const char *customer, const char *customerId,
    const char *code, const char *codeId, const char *taxItem, const char *taxItemId, const char *rate, const char *subtotal,
    const char *tax, const QString &lines)
{
    return QStringLiteral("<InvoiceRet><TxnID>%1</TxnID><EditSequence>5%2</EditSequence>"
                          "<CustomerRef><ListID>%4</ListID><FullName>%3</FullName></CustomerRef>"
                          "<TxnDate>2006-03-01</TxnDate><RefNumber>%2</RefNumber><IsPending>false</IsPending>"
                          "<Subtotal>%9</Subtotal><ItemSalesTaxRef><ListID>%7</ListID><FullName>%6</FullName>"
                          "</ItemSalesTaxRef><SalesTaxPercentage>%8</SalesTaxPercentage>"
                          "<SalesTaxTotal>%10</SalesTaxTotal>"
                          "<CustomerSalesTaxCodeRef><ListID>%12</ListID><FullName>%5</FullName></CustomerSalesTaxCodeRef>%11"
                          "</InvoiceRet>")
        .arg(QLatin1String(txnId), QLatin1String(number), QLatin1String(customer), QLatin1String(customerId),
            QLatin1String(code), QLatin1String(taxItem), QLatin1String(taxItemId), QLatin1String(rate),
            QLatin1String(subtotal))
        .arg(QLatin1String(tax), lines, QLatin1String(codeId));
}

// Grace Church is exempt: 79.96 + 15.02 of taxable lines, no tax.
inline const QString kExempt = invoice("800-1", "3002", "Grace Church", "10010-1", "EXM", "F8000-1", "County Tax", "60033-1",
    "8.375", "94.98", "0.00",
    line("801-1", "Lamp", "60001-1", "4", "19.99", "79.96", "Tax")
        + line("802-1", "Lamp", "60001-1", "1", "15.02", "15.02", "Tax"));

// Mills Bakery, taxed by Metro: 10.12 taxable; 6.25 % is 0.6325 and 1.125 %
// is 0.11385, each to the cent 0.63 and 0.11: 0.74 (7.375 % whole would be
// 0.75); the bolts untaxed.
inline const QString kGroup = invoice("810-1", "3003", "Mills Bakery", "10011-1", "Tax", "F3000-1", "Metro", "60035-1", "7.375",
    "20.12", "0.74",
    line("811-1", "Lamp", "60001-1", "1", "10.12", "10.12", "Tax")
        + line("812-1", "Bolt", "60002-1", "3", "3.333", "10.00", "Non"));

class CustomerTaxTest : public QbEditorFixture
{
protected:
    void SetUp() override
    {
        QbEditorFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(
            loadCompanyWithCustomers(test::QbPeerCompany::starterRecords() + kCustomerTaxCompany + kExempt + kGroup));
        ASSERT_EQ(count("Invoice WHERE InvNomer IN ('3002', '3003')"), 2);
    }

    // A new invoice; preset: the customer its opener sets, as a window
    // opening an invoice for a customer passes it (-1: none).
    std::unique_ptr<documents::DocumentEditor> openNewInvoice(std::int32_t preset = -1)
    {
        auto editor = std::make_unique<documents::DocumentEditor>(db());
        editor->pbRegim = QStringLiteral("Invoice");
        editor->pbNew = true;
        editor->pbCustomer = preset;
        EXPECT_TRUE(editor->Form_Load()) << responder.lastPrompt().toStdString();
        return editor;
    }
    // A lamp at the price typed and three bolts.
    void addLampAndBolts(documents::DocumentEditor &editor, const QString &lampPrice)
    {
        const int lamp = addLine(editor, QStringLiteral("Lamp"));
        EXPECT_TRUE(type(editor, lamp, "UnitPrice", lampPrice));
        const int bolt = addLine(editor, QStringLiteral("Bolt"));
        EXPECT_TRUE(type(editor, bolt, "Quantity", QStringLiteral("3")));
    }
    // A new invoice for the customer, chosen as the customer list's choice
    // is taken, with a lamp and three bolts; the lamp's price as typed.
    std::unique_ptr<documents::DocumentEditor> newInvoice(const QString &customer, const QString &lampPrice)
    {
        auto editor = openNewInvoice();
        EXPECT_TRUE(editor->party()->takeParty(customerKey(customer)));
        addLampAndBolts(*editor, lampPrice);
        return editor;
    }
    // Saves the new invoice, checks what it shows and stores, exports it
    // and checks QuickBooks bills the same; its number.
    QString saveAndExportNew(std::unique_ptr<documents::DocumentEditor> editor, double tax, double total)
    {
        save(*editor);
        EXPECT_NEAR(box(*editor, 16), tax, 1e-9);
        EXPECT_NEAR(box(*editor, 17), total, 1e-9);
        const QString number = editor->pbInvNomer;
        editor.reset();
        EXPECT_NEAR(stored("Tax", number), tax, 1e-9);
        EXPECT_NEAR(stored("Total", number), total, 1e-9);
        EXPECT_NEAR(stored("BalanceDue", number), total, 1e-9);
        exportAndCompare(number);
        EXPECT_NEAR(quickBooksTotal(number), total, 1e-9);
        return number;
    }
    // The tax item and the customer's code an invoice stores, by name.
    QString storedTaxTerms(const QString &number)
    {
        return scalar("SELECT COALESCE(p.FullName, '-') || '/' || COALESCE(c.TaxCode, '-') FROM Invoice i"
                      " LEFT JOIN Product p ON p.ProductKey = i.TaxCode LEFT JOIN SalesTaxCode c ON c.PKey = i.TaxCodeCust"
                      " WHERE i.InvNomer = ?",
            { number })
            .toText();
    }
    // Exports what stands here and checks QuickBooks now bills what is
    // stored here, and that a second export sends nothing.
    void exportAndCompare(const QString &number)
    {
        exportInvoices();
        EXPECT_NEAR(quickBooksTotal(number), stored("Total", number), 1e-9);
        EXPECT_NEAR(fieldOf(heldByNumber(number), "SalesTaxTotal").toDouble(), stored("Tax", number), 1e-9);
        const int before = sentCount();
        exportInvoices();
        EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
    }
};

} // namespace tiz::test
