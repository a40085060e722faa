#pragma once

// The records QuickBooks' companies of the editor's tests are made of, as
// the test peer holds them: the county's 8.375 %, the city's 1.125 %, the
// group Metro of the state's 6.25 % (the starter company's) and the city's,
// two customers taxed by them, a taxable lamp and an untaxed bolt priced in
// tenths of a cent.
#include <QString>

namespace tiz::test::qbrecords {

inline const QString kCountyTax = QStringLiteral(
    "<ItemSalesTaxRet><ListID>60033-1</ListID><EditSequence>4233</EditSequence><Name>County Tax</Name>"
    "<IsActive>true</IsActive><TaxRate>8.375</TaxRate></ItemSalesTaxRet>");

inline const QString kCityTax = QStringLiteral(
    "<ItemSalesTaxRet><ListID>60034-1</ListID><EditSequence>4234</EditSequence><Name>City Tax</Name>"
    "<IsActive>true</IsActive><TaxRate>1.125</TaxRate></ItemSalesTaxRet>");

inline const QString kMetroGroup = QStringLiteral(
    "<ItemSalesTaxGroupRet><ListID>60035-1</ListID><EditSequence>4235</EditSequence><Name>Metro</Name>"
    "<IsActive>true</IsActive><ItemDesc>State and city</ItemDesc>"
    "<ItemSalesTaxRef><ListID>50033-1</ListID><FullName>State Tax</FullName></ItemSalesTaxRef>"
    "<ItemSalesTaxRef><ListID>60034-1</ListID><FullName>City Tax</FullName></ItemSalesTaxRef></ItemSalesTaxGroupRet>");

// The company's sales tax preference: an invoice whose customer has no tax
// item of his own is taxed by the county's.
inline const QString kCountyTaxByDefault = QStringLiteral(
    "<PreferencesRet><SalesTaxPreferences><DefaultItemSalesTaxRef><ListID>60033-1</ListID>"
    "<FullName>County Tax</FullName></DefaultItemSalesTaxRef></SalesTaxPreferences></PreferencesRet>");

// Taxable, taxed by Metro.
inline const QString kMillsBakery = QStringLiteral(
    "<CustomerRet><ListID>10011-1</ListID><EditSequence>2111</EditSequence><Name>Mills Bakery</Name>"
    "<FullName>Mills Bakery</FullName><IsActive>true</IsActive><Sublevel>0</Sublevel>"
    "<SalesTaxCodeRef><ListID>F3000-1</ListID><FullName>Tax</FullName></SalesTaxCodeRef>"
    "<ItemSalesTaxRef><ListID>60035-1</ListID><FullName>Metro</FullName></ItemSalesTaxRef></CustomerRet>");

// Taxable, taxed by the county.
inline const QString kHarborCafe = QStringLiteral(
    "<CustomerRet><ListID>10012-1</ListID><EditSequence>2112</EditSequence><Name>Harbor Cafe</Name>"
    "<FullName>Harbor Cafe</FullName><IsActive>true</IsActive><Sublevel>0</Sublevel>"
    "<SalesTaxCodeRef><ListID>F3000-1</ListID><FullName>Tax</FullName></SalesTaxCodeRef>"
    "<ItemSalesTaxRef><ListID>60033-1</ListID><FullName>County Tax</FullName></ItemSalesTaxRef></CustomerRet>");

// The taxable lamp at its price.
inline QString lamp(const char *price)
{
    return QStringLiteral(
               "<ItemInventoryRet><ListID>60001-1</ListID><EditSequence>4201</EditSequence><Name>Lamp</Name>"
               "<FullName>Lamp</FullName><IsActive>true</IsActive><SalesTaxCodeRef><ListID>F3000-1</ListID>"
               "<FullName>Tax</FullName></SalesTaxCodeRef><SalesDesc>Desk lamp</SalesDesc><SalesPrice>%1</SalesPrice>"
               "</ItemInventoryRet>")
        .arg(QLatin1String(price));
}

inline const QString kUntaxedBolt = QStringLiteral(
    "<ItemInventoryRet><ListID>60002-1</ListID><EditSequence>4202</EditSequence><Name>Bolt</Name><FullName>Bolt</FullName>"
    "<IsActive>true</IsActive><SalesTaxCodeRef><ListID>F4000-1</ListID><FullName>Non</FullName></SalesTaxCodeRef>"
    "<SalesDesc>Hex bolt</SalesDesc><SalesPrice>3.333</SalesPrice></ItemInventoryRet>");


// The county's tax, Harbor Cafe, the lamp at 19.99 and the bolt, and
// Harbor Cafe's invoice 3001 as QuickBooks holds it: 4 lamps (79.96,
// taxable) and 7 bolts (23.33, not), 103.29; 8.375 % of 79.96 is 6.6967:
// 6.70; 109.99 in all.
inline const QString kHarborCafeInvoice3001 = kCountyTax + kHarborCafe + lamp("19.99") + kUntaxedBolt
    + QStringLiteral(
        "<InvoiceRet><TxnID>900-1</TxnID><EditSequence>5900</EditSequence>"
        "<CustomerRef><ListID>10012-1</ListID><FullName>Harbor Cafe</FullName></CustomerRef>"
        "<TxnDate>2006-04-01</TxnDate><RefNumber>3001</RefNumber><IsPending>false</IsPending><Subtotal>103.29</Subtotal>"
        "<ItemSalesTaxRef><ListID>60033-1</ListID><FullName>County Tax</FullName></ItemSalesTaxRef>"
        "<SalesTaxPercentage>8.375</SalesTaxPercentage><SalesTaxTotal>6.70</SalesTaxTotal>"
        "<CustomerSalesTaxCodeRef><ListID>F3000-1</ListID><FullName>Tax</FullName></CustomerSalesTaxCodeRef>"
        "<InvoiceLineRet><TxnLineID>901-1</TxnLineID><ItemRef><ListID>60001-1</ListID><FullName>Lamp</FullName></ItemRef>"
        "<Quantity>4</Quantity><Rate>19.99</Rate><Amount>79.96</Amount>"
        "<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef></InvoiceLineRet>"
        "<InvoiceLineRet><TxnLineID>902-1</TxnLineID><ItemRef><ListID>60002-1</ListID><FullName>Bolt</FullName></ItemRef>"
        "<Quantity>7</Quantity><Rate>3.333</Rate><Amount>23.33</Amount>"
        "<SalesTaxCodeRef><FullName>Non</FullName></SalesTaxCodeRef></InvoiceLineRet></InvoiceRet>");

} // namespace tiz::test::qbrecords
