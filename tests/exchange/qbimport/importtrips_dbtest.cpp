// The invoice import over distance: what a piece of QuickBooks' answer needs
// is read at once and an invoice's lines are written together, so each
// invoice costs the same few round trips whatever its lines.
#include "exchange/qbimport/runs/qbimportrun.h"
#include "exchange/qbimport/writers/transactionimports.h"
#include "qbimportfixture.h"

#include <QDomElement>

using namespace tiz;

namespace {

// Round trips a whole import of invoices may cost each, whatever its lines:
// the invoice's own reads and writes, its balance and its copy.
constexpr std::int64_t kMostRoundTripsPerInvoice = 12;

class ImportTrips : public test::QbImportTest
{
protected:
    void SetUp() override
    {
        QbImportTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char *mode : { "Customer", "Item" })
            qb::QbImportRun(db(), { QString::fromLatin1(mode), true, {}, {} }).run();
        peer.company().clear();
    }

    // Invoices of Acme Supply, numbered from `first`, each with `lines`
    // lines of Installation and Gift Wrap in turn.
    void addInvoices(int first, int count, int lines)
    {
        for (int number = first; number < first + count; ++number) {
            QString text = QStringLiteral(
                "<InvoiceRet><TxnID>T-%1</TxnID><CustomerRef><ListID>10000-1</ListID><FullName>Acme Supply</FullName>"
                "</CustomerRef><TxnDate>2006-02-03</TxnDate><RefNumber>%1</RefNumber>")
                               .arg(number);
            for (int line = 1; line <= lines; ++line)
                text += QStringLiteral("<InvoiceLineRet><TxnLineID>%1-%2</TxnLineID><ItemRef><ListID>%3</ListID>"
                                       "<FullName>%4</FullName></ItemRef><Desc>Line %2</Desc><Quantity>%2</Quantity>"
                                       "<Rate>1.25</Rate><Amount>%5</Amount><SalesTaxCodeRef><FullName>%6</FullName>"
                                       "</SalesTaxCodeRef></InvoiceLineRet>")
                            .arg(number)
                            .arg(line)
                            .arg(line % 2 ? QStringLiteral("50000-1") : QStringLiteral("50001-1"),
                                line % 2 ? QStringLiteral("Installation") : QStringLiteral("Gift Wrap"),
                                QString::number(line * 1.25, 'f', 2), line % 2 ? QStringLiteral("Non") : QStringLiteral("Tax"));
            ASSERT_TRUE(peer.company().addRecord(text + QStringLiteral("</InvoiceRet>")));
        }
    }

    // The round trips of importing what the peer holds.
    std::int64_t importTrips()
    {
        const std::int64_t before = db().roundTrips();
        EXPECT_EQ(qb::importTransactions(idb(), qb::TransactionKind::Invoice, {}, {}).written(),
            int(peer.company().records(QStringLiteral("InvoiceRet")).size()));
        return db().roundTrips() - before;
    }

    // Each invoice's lines here, as QuickBooks holds them: TxnLineID, item,
    // quantity, rate, description and taxability, in order.
    void expectLinesAsHeld()
    {
        for (const QDomElement &invoice : peer.company().records(QStringLiteral("InvoiceRet"))) {
            const QString number = invoice.firstChildElement(QStringLiteral("RefNumber")).text();
            QStringList held;
            for (QDomElement line = invoice.firstChildElement(QStringLiteral("InvoiceLineRet")); !line.isNull();
                 line = line.nextSiblingElement(QStringLiteral("InvoiceLineRet")))
                held << QStringLiteral("%1|%2|%3|1.25|%4|%5")
                            .arg(line.firstChildElement(QStringLiteral("TxnLineID")).text(),
                                line.firstChildElement(QStringLiteral("ItemRef")).firstChildElement(QStringLiteral("ListID")).text(),
                                line.firstChildElement(QStringLiteral("Quantity")).text(),
                                line.firstChildElement(QStringLiteral("Desc")).text(),
                                line.firstChildElement(QStringLiteral("SalesTaxCodeRef")).text() == u"Tax" ? QStringLiteral("Y")
                                                                                                        : QStringLiteral("N"));
            EXPECT_EQ(rows(QStringLiteral("SELECT InvoiceDetail.TxnLineID, Product.ListID, InvoiceDetail.Quantity, "
                                          "InvoiceDetail.UnitPrice, InvoiceDetail.Description, InvoiceDetail.Taxable "
                                          "FROM InvoiceDetail LEFT JOIN Product ON InvoiceDetail.ProductKey = Product.ProductKey "
                                          "WHERE InvoiceDetail.InvNomer = ? ORDER BY InvoiceDetail.InvDetKey"),
                          { number }),
                held)
                << number.toStdString();
        }
    }
};

} // namespace

// Ten invoices of thirty lines cost no more round trips than ten of two, a
// few each, new and imported again; every line is stored as QuickBooks holds it.
TEST_F(ImportTrips, AnInvoiceCostsTheSameFewRoundTripsWhateverItsLines)
{
    addInvoices(50, 10, 2); // the statements a first import prepares
    importTrips();
    peer.company().clear();
    addInvoices(100, 10, 2);
    const std::int64_t shortInvoices = importTrips();
    expectLinesAsHeld();
    peer.company().clear();
    addInvoices(200, 10, 30);
    const std::int64_t longInvoices = importTrips();
    expectLinesAsHeld();
    EXPECT_LE(longInvoices, shortInvoices);
    EXPECT_LE(longInvoices, 10 * kMostRoundTripsPerInvoice) << longInvoices;
    // Imported again, each invoice rewrites its rows in place.
    EXPECT_LE(importTrips(), 10 * kMostRoundTripsPerInvoice);
    expectLinesAsHeld();
}
