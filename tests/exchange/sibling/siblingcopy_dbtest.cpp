// The copy of a sibling edition's tables into a database here: the generated
// names, the company row, the documents' translated keys, terms and payment
// methods, and the failures that end a run.
#include "core/company/mailpassword.h"
#include "core/login/passwordhash.h"
#include "core/numbering/numbering.h"
#include "exchange/sibling/mdbsource.h"
#include "exchange/sibling/siblingcopy.h"
#include "masterdata/item/itemstock.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "builtmdbreader.h"
#include "siblingfixture.h"
#include "support/companydatabasetest.h"
#include "support/qstringprinter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using tiz::Value;
using tiz::sibling::MdbSource;
using tiz::sibling::SiblingCopy;
using tiz::testsupport::SiblingFixture;
using tiz::testsupport::SiblingRow;

// Each test starts from a company database with every sibling table set up empty in the fixture. A
// test fills only the tables it needs through setRows and then copies.
class SiblingCopyTest : public tiz::test::CompanyDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so that db() is ready before the fixture is built on it.
        tiz::test::CompanyDatabaseTest::SetUp();
        // Set before any copy, so each password hash made during these tests uses 1000 iterations.
        tiz::core::PasswordHash::setIterations(1000);
        fixture = std::make_unique<SiblingFixture>(db());
        fixture->addAllTables();
    }
    // Writes the sibling file, checks it through mdbtools and copies it.
    bool copy(QString *error)
    {
        // The same path is used on each call, so a second copy in one test writes the file anew
        // from the fixture's current rows.
        const QString path = folder.filePath(QStringLiteral("sibling.mdb"));
        const QString written = fixture->write(path);
        EXPECT_EQ(written, QString());
        if (!written.isEmpty())
            return false;
        // The source is kept as a member and replaced on each call.
        source = MdbSource::open(path, error);
        if (!source)
            return false;
        // In one transaction, as the import command copies.
        tiz::db::Transaction transaction(db());
        // The copier reads from the opened source and writes into db().
        SiblingCopy copier(*source, db());
        // copyAll runs only while the transaction is active, and commit only after copyAll
        // succeeds. A failed copy returns without committing, and the failure test shows that none
        // of its rows remain.
        return transaction.isActive() && copier.copyAll(error) && transaction.commit();
    }
    // The ASSERT ends only this helper on failure. The calling test then goes on, and its own
    // checks fail against the uncopied data.
    void copyOrFail()
    {
        QString error;
        ASSERT_TRUE(copy(&error)) << error.toStdString();
    }
    // Shorthand for scalar: the first value of the query's first row.
    Value value(const QString &sql, const QList<Value> &values = {}) { return scalar(sql, values); }

    QTemporaryDir folder;
    std::unique_ptr<SiblingFixture> fixture;
    std::unique_ptr<MdbSource> source;
};

TEST_F(SiblingCopyTest, PartiesGetGeneratedNamesAndKeepTheirSourceKeys)
{
    // The name is "Ä", 97 'n' characters and "€", 99 characters in all. With "C1 " before it the
    // text has 102 characters, so the cut to 100 drops "n€".
    const QString longName = QStringLiteral("Ä") + QString(97, QLatin1Char('n')) + QStringLiteral("€");
    // Two vendors share the number " V12" and the company name. Vendor 12 also carries Hold and a
    // phone number with a euro sign.
    fixture->setRows(QStringLiteral("Vendor"),
        {
            { { "VendorKey", Value(12) }, { "VendorNomer", Value(QStringLiteral(" V12")) },
                { "CompanyName", Value(QStringLiteral("Acme Tools")) }, { "Hold", Value(true) },
                { "Phone1", Value(QStringLiteral("555 €")) } },
            { { "VendorKey", Value(13) }, { "VendorNomer", Value(QStringLiteral(" V12")) },
                { "CompanyName", Value(QStringLiteral("Acme Tools")) } },
        });
    // Customer 7 has a padded number and the long name, customer 8 has no company name, and
    // customer 9 has no number.
    fixture->setRows(QStringLiteral("Customer"),
        {
            { { "CustomerKey", Value(7) }, { "CustomNomer", Value(QStringLiteral("  C1  ")) },
                { "CompanyName", Value(longName) } },
            { { "CustomerKey", Value(8) }, { "CustomNomer", Value(QStringLiteral("C2")) } },
            { { "CustomerKey", Value(9) }, { "CompanyName", Value(QStringLiteral("No number")) } },
        });
    // Product 31's type 5 and its code are checked below as the type and names stored here.
    fixture->setRows(QStringLiteral("Product"),
        { { { "ProductKey", Value(31) }, { "ProductCode", Value(QStringLiteral("Bolt Ä")) },
            { "ProdType", Value(5) }, { "ListPrice", Value(1234.5678) } } });
    copyOrFail();

    // A vendor's leading blank in " V12" stays, while a customer's "  C1  " is trimmed below. Both
    // vendors get the same name and stay two rows.
    EXPECT_EQ(column(QStringLiteral("SELECT VendorNomer FROM Vendor WHERE UserKey IN (12,13) ORDER BY UserKey")),
        QStringList({ QStringLiteral(" V12 Acme Tools"), QStringLiteral(" V12 Acme Tools") }))
        << "a vendor number is taken as stored; the same name twice gives two vendors";
    EXPECT_EQ(value(QStringLiteral("SELECT FullName FROM Vendor WHERE UserKey=12")).toText(),
        QStringLiteral(" V12 Acme Tools"));
    // Hold is carried over, so vendor 12 stays on hold and vendor 13 does not.
    EXPECT_TRUE(value(QStringLiteral("SELECT Hold FROM Vendor WHERE UserKey=12")).toBool()) << "stays inactive";
    EXPECT_FALSE(value(QStringLiteral("SELECT Hold FROM Vendor WHERE UserKey=13")).toBool());
    EXPECT_EQ(value(QStringLiteral("SELECT Phone1 FROM Vendor WHERE UserKey=12")).toText(), QStringLiteral("555 €"));

    // "C1 " plus the 99-character name, left at 100 characters as worked out above.
    const QString cut = value(QStringLiteral("SELECT CustomNomer FROM Customer WHERE UserKey=7")).toText();
    EXPECT_EQ(cut, (QStringLiteral("C1 ") + longName).left(100)) << "trimmed, then cut to the column's size";
    EXPECT_EQ(value(QStringLiteral("SELECT FullName FROM Customer WHERE UserKey=7")).toText(), cut);
    EXPECT_EQ(value(QStringLiteral("SELECT CustomNomer FROM Customer WHERE UserKey=8")).toText(), QStringLiteral("C2 "))
        << "a Null company name leaves the number and the blank";
    EXPECT_EQ(value(QStringLiteral("SELECT CustomNomer FROM Customer WHERE UserKey=9")).toText(),
        QStringLiteral("No number"))
        << "a Null number gives the company name alone";
    // The copy sets DateEdit even for a customer that came without a number.
    EXPECT_FALSE(value(QStringLiteral("SELECT DateEdit FROM Customer WHERE UserKey=9")).isEmptyOrNull());

    // The source's type 5 is stored here as 2.
    EXPECT_EQ(value(QStringLiteral("SELECT ProdType FROM Product WHERE UserKey=31")).toInteger(), 2);
    // The one ProductCode fills both ProductName and FullName.
    EXPECT_EQ(value(QStringLiteral("SELECT ProductName FROM Product WHERE UserKey=31")).toText(), QStringLiteral("Bolt Ä"));
    EXPECT_EQ(value(QStringLiteral("SELECT FullName FROM Product WHERE UserKey=31")).toText(), QStringLiteral("Bolt Ä"));
    // The price comes back exactly as 1234.5678.
    EXPECT_EQ(value(QStringLiteral("SELECT ListPrice FROM Product WHERE UserKey=31")).toDouble(), 1234.5678);
}

TEST_F(SiblingCopyTest, TheCompanyRowIsOverwrittenWithItsPasswordsStoredSafely)
{
    // Makes sure the database has a company row for the copy to overwrite.
    if (count(QStringLiteral("Company")) == 0)
        run(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Here')"));
    // Kept to show that a first copy with no Company rows in the source leaves this row as it was.
    const Value before = value(QStringLiteral("SELECT CompanyName FROM Company"));
    {
        // No company row in the source: the row here stays as it was.
        copyOrFail();
        EXPECT_EQ(value(QStringLiteral("SELECT CompanyName FROM Company")), before);
    }
    // BillingAddress5 is not among the source row's fields. Its 'kept' surviving shows that the
    // copy writes the source's columns into the row here and does not replace the row.
    run(QStringLiteral("UPDATE Company SET BillingAddress5='kept'"));
    // AdminPwd has blanks around it, and the Type and PaymentTerm fields carry the mail password
    // and mail user.
    fixture->setRows(QStringLiteral("Company"),
        { { { "CompanyKey", Value(1) }, { "CompanyName", Value(QStringLiteral("Sibling € Ltd")) },
            { "AdminName", Value(QStringLiteral("boss")) }, { "AdminPwd", Value(QStringLiteral(" secret ")) },
            { "Type", Value(QStringLiteral("mailpass")) }, { "PaymentTerm", Value(QStringLiteral("mailuser")) },
            { "TaxRate", Value(7.25) } } });
    copyOrFail();
    // Still one row after the overwrite, not a second one.
    EXPECT_EQ(count(QStringLiteral("Company")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT CompanyName FROM Company")).toText(), QStringLiteral("Sibling € Ltd"));
    EXPECT_EQ(value(QStringLiteral("SELECT BillingAddress5 FROM Company")).toText(), QStringLiteral("kept"));
    EXPECT_EQ(value(QStringLiteral("SELECT PaymentTerm FROM Company")).toText(), QStringLiteral("mailuser"));
    EXPECT_EQ(value(QStringLiteral("SELECT TaxRate FROM Company")).toDouble(), 7.25);
    // AdminPwd is stored as a hash, and the hash matches the password with its blanks trimmed.
    const QString password = value(QStringLiteral("SELECT AdminPwd FROM Company")).toText();
    EXPECT_TRUE(tiz::core::PasswordHash::isHash(password));
    EXPECT_TRUE(tiz::core::PasswordHash::matches(password, QStringLiteral("secret")));
    // Type is stored scrambled, and fromStored gives back the text the source held.
    const QString mail = value(QStringLiteral("SELECT Type FROM Company")).toText();
    EXPECT_TRUE(tiz::core::MailPassword::isScrambled(mail));
    EXPECT_EQ(tiz::core::MailPassword::fromStored(mail), QStringLiteral("mailpass"));
}

TEST_F(SiblingCopyTest, DocumentsTranslateTheirKeysTermsAndMethods)
{
    // A terms row named 'Net 30' exists before the copy, and its PKey is what the padded " Net 30
    // " must find.
    run(QStringLiteral("INSERT INTO PaymentTerms (PaymentTerm) VALUES ('Net 30')"));
    const long long net30 = value(QStringLiteral("SELECT PKey FROM PaymentTerms WHERE PaymentTerm='Net 30'")).toInteger();
    fixture->setRows(QStringLiteral("Customer"), { { { "CustomerKey", Value(5) }, { "CustomNomer", Value("C5") } } });
    fixture->setRows(QStringLiteral("Vendor"), { { { "VendorKey", Value(6) }, { "VendorNomer", Value("V6") } } });
    fixture->setRows(QStringLiteral("Product"), { { { "ProductKey", Value(9) }, { "ProductCode", Value("P9") } } });
    // Order 40 points at customer 5 and owes 10.5. Order 41 points at customer 77, which the
    // source does not hold, and names terms "Cash Ä" that do not exist here yet.
    fixture->setRows(QStringLiteral("SOrder"),
        { { { "InvKey", Value(40) }, { "InvNomer", Value("SO-1") }, { "Customer", Value(5) },
              { "Terms", Value(" Net 30 ") }, { "Total", Value(10.5) } },
            { { "InvKey", Value(41) }, { "InvNomer", Value("SO-2") }, { "Customer", Value(77) },
                { "Terms", Value("Cash Ä") } } });
    fixture->setRows(QStringLiteral("OrderDetail"),
        { { { "InvDetKey", Value(400) }, { "InvKey", Value(40) }, { "InvNomer", Value("SO-1") },
            { "ProductKey", Value(9) }, { "Quantity", Value(3.0) } } });
    // Invoice 50 links order 40 and owes 120, with a source balance of 99.99. Invoices 51, 52 and
    // 53 link order -1, order 0 and no order at all.
    fixture->setRows(QStringLiteral("Invoice"),
        { { { "InvKey", Value(50) }, { "InvNomer", Value("INV-1") }, { "Customer", Value(5) }, { "OrdKey", Value(40) },
              { "Terms", Value("Cash Ä") }, { "Total", Value(120.0) }, { "BalanceDue", Value(99.99) } },
            { { "InvKey", Value(51) }, { "InvNomer", Value("INV-2") }, { "OrdKey", Value(-1) } },
            { { "InvKey", Value(52) }, { "InvNomer", Value("INV-3") }, { "OrdKey", Value(0) } },
            { { "InvKey", Value(53) }, { "InvNomer", Value("INV-4") } } });
    fixture->setRows(QStringLiteral("InvoiceDetail"),
        { { { "InvDetKey", Value(500) }, { "InvKey", Value(50) }, { "InvNomer", Value("INV-1") },
            { "ProductKey", Value(9) }, { "OrdDetKey", Value(400) } },
            { { "InvDetKey", Value(501) }, { "InvKey", Value(50) }, { "InvNomer", Value("INV-1") },
                { "ProductKey", Value(99) }, { "OrdDetKey", Value(999) } } });
    fixture->setRows(QStringLiteral("POrder"),
        { { { "POrdKey", Value(60) }, { "POrdNomer", Value("PO-1") }, { "Vendor", Value(6) } } });
    fixture->setRows(QStringLiteral("POrderDetail"),
        { { { "POrdKey", Value(60) }, { "POrdNomer", Value("PO-1") }, { "ProductKey", Value(9) } } });
    fixture->setRows(QStringLiteral("Receiver"),
        { { { "ReceiverKey", Value(70) }, { "ReceiverNomer", Value("R-1") }, { "Vendor", Value(6) },
            { "POrdKey", Value(60) } } });
    fixture->setRows(QStringLiteral("ReceiverDetail"),
        { { { "ReceiverNomer", Value("R-1") }, { "POrdKey", Value(60) }, { "ProductKey", Value(9) },
            { "Quantity", Value(2.0) } } });
    // The vendor payment's Customer field holds 6, which is a vendor key. It is checked below as
    // the vendor's new key.
    fixture->setRows(QStringLiteral("PaymentVen"),
        { { { "PaymentKey", Value(80) }, { "PaymentNomer", Value("PV-1") }, { "Customer", Value(6) },
            { "PaymentKind", Value("Check") } } });
    // The Payment field decides which table InvKey points into: "Receive" means receiver 70,
    // "POrder" means purchase order 60. "Other" is checked below to keep the default.
    fixture->setRows(QStringLiteral("PaymentDetailVen"),
        { { { "InvKey", Value(70) }, { "Payment", Value("Receive") }, { "PaymentNomer", Value("PV-1") } },
            { { "InvKey", Value(60) }, { "Payment", Value("POrder") }, { "PaymentNomer", Value("PV-1") } },
            { { "InvKey", Value(60) }, { "Payment", Value("Other") }, { "PaymentNomer", Value("PV-1") } } });
    // Payment 90 names its method as " Check ", padded. It must find the same method row as the
    // vendor payment's "Check". Payment 91 names no method.
    fixture->setRows(QStringLiteral("Payment"),
        { { { "PaymentKey", Value(90) }, { "PaymentNomer", Value("P-1") }, { "Customer", Value(5) },
              { "PaymentKind", Value(" Check ") } },
            { { "PaymentKey", Value(91) }, { "PaymentNomer", Value("P-2") } } });
    // 20 is applied to invoice 50 and 4 to order 40. These are the amounts subtracted in the
    // balances checked below.
    fixture->setRows(QStringLiteral("PaymentDetail"),
        { { { "InvKey", Value(50) }, { "Payment", Value("Invoice") }, { "PaymentNomer", Value("P-1") },
              { "PaidAmount", Value(20.0) } },
            { { "InvKey", Value(40) }, { "Payment", Value("Order") }, { "PaymentNomer", Value("P-1") },
                { "PaidAmount", Value(4.0) } } });
    fixture->setRows(QStringLiteral("Estimate"), { { { "InvKey", Value(1) }, { "InvNomer", Value("E-1") } } });
    copyOrFail();

    // UserKey holds the source's key, so each copied row's new key here is found through it.
    const long long customer = value(QStringLiteral("SELECT CustomerKey FROM Customer WHERE UserKey=5")).toInteger();
    const long long vendor = value(QStringLiteral("SELECT VendorKey FROM Vendor WHERE UserKey=6")).toInteger();
    const long long product = value(QStringLiteral("SELECT ProductKey FROM Product WHERE UserKey=9")).toInteger();
    const long long order = value(QStringLiteral("SELECT InvKey FROM SOrder WHERE UserKey=40")).toInteger();
    const long long invoice = value(QStringLiteral("SELECT InvKey FROM Invoice WHERE UserKey=50")).toInteger();
    const long long purchase = value(QStringLiteral("SELECT POrdKey FROM POrder WHERE UserKey=60")).toInteger();
    const long long receipt = value(QStringLiteral("SELECT ReceiverKey FROM Receiver WHERE UserKey=70")).toInteger();

    EXPECT_EQ(value(QStringLiteral("SELECT Customer FROM SOrder WHERE UserKey=40")).toInteger(), customer);
    // Order 41's customer 77 was never copied, so its Customer is 0.
    EXPECT_EQ(value(QStringLiteral("SELECT Customer FROM SOrder WHERE UserKey=41")).toInteger(), 0)
        << "a customer not imported gives 0; the order is still copied";
    // " Net 30 " is trimmed and finds the terms row made before the copy, rather than a new one.
    EXPECT_EQ(value(QStringLiteral("SELECT TermPkey FROM SOrder WHERE UserKey=40")).toInteger(), net30)
        << "a trimmed name finds the terms already here";
    // "Cash Ä" is created once by order 41, and invoice 50 reuses the same PKey.
    const long long cash = value(QStringLiteral("SELECT TermPkey FROM SOrder WHERE UserKey=41")).toInteger();
    EXPECT_EQ(value(QStringLiteral("SELECT TermPkey FROM Invoice WHERE UserKey=50")).toInteger(), cash);
    EXPECT_EQ(count(QStringLiteral("PaymentTerms WHERE PaymentTerm=?"), { Value(QStringLiteral("Cash Ä")) }), 1)
        << "one new row for a name two documents carry";
    EXPECT_EQ(value(QStringLiteral("SELECT Total FROM SOrder WHERE UserKey=40")).toDouble(), 10.5);
    // Each document owes its total less what its copied applications paid;
    // the sibling's own balance (99.99) is not taken.
    EXPECT_EQ(value(QStringLiteral("SELECT BalanceDue FROM Invoice WHERE UserKey=50")).toDouble(), 100.0);
    // The order's 10.5 total less the 4.0 applied to it gives 6.5. For invoice 50 it is 120 less
    // 20, which gives 100.
    EXPECT_EQ(value(QStringLiteral("SELECT BalanceDue FROM SOrder WHERE UserKey=40")).toDouble(), 6.5);
    // Invoice 53 has no total and nothing applied, so it owes 0.
    EXPECT_EQ(value(QStringLiteral("SELECT BalanceDue FROM Invoice WHERE UserKey=53")).toDouble(), 0.0);

    // Only invoice 50's order 40 is translated. The -1, the 0 and the missing order of invoices 51
    // to 53 all give 0.
    EXPECT_EQ(value(QStringLiteral("SELECT OrdKey FROM Invoice WHERE UserKey=50")).toInteger(), order);
    for (int key : { 51, 52, 53 })
        EXPECT_EQ(value(QStringLiteral("SELECT OrdKey FROM Invoice WHERE UserKey=?"), { Value(key) }).toInteger(), 0)
            << key;
    const long long orderLine = value(QStringLiteral("SELECT InvDetKey FROM OrderDetail")).toInteger();
    EXPECT_EQ(value(QStringLiteral("SELECT InvKey FROM OrderDetail")).toInteger(), order);
    EXPECT_EQ(value(QStringLiteral("SELECT ProductKey FROM OrderDetail")).toInteger(), product);
    EXPECT_EQ(column(QStringLiteral("SELECT OrdDetKey FROM InvoiceDetail ORDER BY InvDetKey")),
        QStringList({ QString::number(orderLine), QStringLiteral("0") }))
        << "an order line copied in this run, or 0";
    EXPECT_EQ(column(QStringLiteral("SELECT InvKey FROM InvoiceDetail ORDER BY InvDetKey")),
        QStringList({ QString::number(invoice), QString::number(invoice) }));
    EXPECT_EQ(column(QStringLiteral("SELECT ProductKey FROM InvoiceDetail ORDER BY InvDetKey")),
        QStringList({ QString::number(product), QStringLiteral("0") }));

    // The purchase chain: the purchase order, its line, the receiver and the receiver's line all
    // point at the copied vendor and purchase order.
    EXPECT_EQ(value(QStringLiteral("SELECT Vendor FROM POrder")).toInteger(), vendor);
    EXPECT_EQ(value(QStringLiteral("SELECT POrdKey FROM POrderDetail")).toInteger(), purchase);
    EXPECT_EQ(value(QStringLiteral("SELECT POrdKey FROM Receiver")).toInteger(), purchase);
    EXPECT_EQ(value(QStringLiteral("SELECT Vendor FROM Receiver")).toInteger(), vendor);
    EXPECT_EQ(value(QStringLiteral("SELECT POrdKey FROM ReceiverDetail")).toInteger(), purchase);
    EXPECT_EQ(value(QStringLiteral("SELECT Quantity FROM ReceiverDetail")).toDouble(), 2.0);

    // The vendor payment's Customer 6 becomes the vendor's new key.
    EXPECT_EQ(value(QStringLiteral("SELECT Customer FROM PaymentVen")).toInteger(), vendor);
    // The method row made for "Check" has a key above 0, and payment 90's trimmed " Check " reuses
    // it.
    const long long check = value(QStringLiteral("SELECT PaymentMethod FROM PaymentVen")).toInteger();
    EXPECT_GT(check, 0);
    EXPECT_EQ(value(QStringLiteral("SELECT PaymentMethod FROM Payment WHERE UserKey=90")).toInteger(), check);
    // Payment 91 has no method, so it stores 0.
    EXPECT_EQ(value(QStringLiteral("SELECT PaymentMethod FROM Payment WHERE UserKey=91")).toInteger(), 0)
        << "a Null method reads as blank";
    EXPECT_EQ(value(QStringLiteral("SELECT Customer FROM Payment WHERE UserKey=90")).toInteger(), customer);
    // The third entry is read from the database itself. The next check shows that this entry is 0.
    EXPECT_EQ(column(QStringLiteral("SELECT InvKey FROM PaymentDetailVen ORDER BY PayDetKey")),
        QStringList({ QString::number(receipt), QString::number(purchase),
            value(QStringLiteral("SELECT InvKey FROM PaymentDetailVen WHERE Payment='Other'")).toText() }));
    EXPECT_EQ(value(QStringLiteral("SELECT InvKey FROM PaymentDetailVen WHERE Payment='Other'")).toInteger(), 0)
        << "another kind keeps the default";
    // "Invoice" points InvKey at the copied invoice and "Order" at the copied order.
    EXPECT_EQ(column(QStringLiteral("SELECT InvKey FROM PaymentDetail ORDER BY PayDetKey")),
        QStringList({ QString::number(invoice), QString::number(order) }));
    // Estimate has a source row, yet the table here stays empty.
    EXPECT_EQ(count(QStringLiteral("Estimate")), 0) << "estimates are not taken over";
}

TEST_F(SiblingCopyTest, AFailureNamesTheTableAndRowAndTheTransactionLeavesNothing)
{
    // A vendor that would copy, so the rollback can be seen in the Vendor count.
    fixture->setRows(QStringLiteral("Vendor"), { { { "VendorKey", Value(1) }, { "VendorNomer", Value("V1") } } });
    // Product 3 fits, while product 4's code is 60 'x' characters. The error checks below name
    // product 4 as the row that failed.
    fixture->setRows(QStringLiteral("Product"),
        { { { "ProductKey", Value(3) }, { "ProductCode", Value("fits") } },
            { { "ProductKey", Value(4) }, { "ProductCode", Value(QString(60, QLatin1Char('x'))) } } });
    // Taken before the copy, to compare against once the failed run is rolled back.
    const int vendorsBefore = count(QStringLiteral("Vendor"));
    QString error;
    {
        // The copy, with its own transaction, runs inside this outer one. Once the block ends, the
        // Vendor count below shows nothing of the run left.
        tiz::db::Transaction transaction(db());
        EXPECT_FALSE(copy(&error));
    }
    // The error names both the table and the failing row's key.
    EXPECT_TRUE(error.contains(QStringLiteral("Product"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("ProductKey 4"))) << error.toStdString();
    EXPECT_EQ(count(QStringLiteral("Vendor")), vendorsBefore) << "rolled back whole";

    // The Customer table in the sibling file lacks Email. The copy fails, and its error names the
    // table and the column.
    fixture->removeColumn(QStringLiteral("Customer"), QStringLiteral("Email"));
    error.clear();
    // A second copy writes the file again at the same path without the column.
    EXPECT_FALSE(copy(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("Customer")) && error.contains(QStringLiteral("Email")))
        << error.toStdString();
}

// A sibling's cancelled invoice and its sales receipt keep their status and
// kind: neither becomes a live invoice owing its total. The cancelled one
// counts nothing paid and owes its whole total, as its editor here gives
// it.
// The copied documents' numbers are where each kind's next number starts:
// the counters of LastNum stand at the highest number copied of each kind
// (the sales receipt's own prefixed number aside), and the numbers the
// windows propose next follow them.
TEST_F(SiblingCopyTest, EachKindsCounterStandsAtTheHighestNumberCopied)
{
    // Builds one row per key with a seven-digit, zero-padded number, so 5 becomes "0000005".
    const auto documents = [](const char *key, const char *number, std::initializer_list<int> keys) {
        std::vector<SiblingRow> rows;
        for (const int n : keys)
            rows.push_back({ { key, Value(n) }, { number, Value(QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'))) } });
        return rows;
    };
    // The orders come in the order 3, 5, 1, 4, 2. The counter must stand at 5, the highest, not at
    // 2, the last copied.
    fixture->setRows(QStringLiteral("SOrder"), documents("InvKey", "InvNomer", { 3, 5, 1, 4, 2 }));
    fixture->setRows(QStringLiteral("POrder"), documents("POrdKey", "POrdNomer", { 1, 2, 3, 4, 5 }));
    // The receiver keys 1, 2 and 7 leave a gap, and the counter stands at 7.
    fixture->setRows(QStringLiteral("Receiver"), documents("ReceiverKey", "ReceiverNomer", { 1, 2, 7 }));
    fixture->setRows(QStringLiteral("Payment"), documents("PaymentKey", "PaymentNomer", { 1, 2, 3 }));
    // The vendor payment's 4 counts toward PayVenNomer, not toward PaymentNomer.
    fixture->setRows(QStringLiteral("PaymentVen"), documents("PaymentKey", "PaymentNomer", { 4 }));
    std::vector<SiblingRow> invoices = documents("InvKey", "InvNomer", { 1, 2, 3, 4, 5 });
    // The sales receipt's "sr000009" has TxnType 1, and the InvNomer counter stays at "0000005"
    // despite its 9.
    invoices.push_back({ { "InvKey", Value(9) }, { "InvNomer", Value("sr000009") }, { "TxnType", Value(1) } });
    fixture->setRows(QStringLiteral("Invoice"), invoices);
    copyOrFail();

    const struct
    {
        const char *column;
        const char *last;
    } counters[] = {
        { "SOrdNomer", "0000005" }, { "POrdNomer", "0000005" },   { "InvNomer", "0000005" },
        { "ReceiverNomer", "0000007" }, { "PaymentNomer", "0000003" }, { "PayVenNomer", "0000004" },
    };
    // Each LastNum column is compared after trimming.
    for (const auto &c : counters)
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM LastNum").arg(QLatin1String(c.column))).toText().trimmed(),
                  QLatin1String(c.last))
            << c.column;
    // Each next number is one past its counter: 5 gives "0000006".
    EXPECT_EQ(Module1::NextSalesOrderNumber(db()), QStringLiteral("0000006"));
    EXPECT_EQ(Module1::NextPOrderNumber(db()), QStringLiteral("0000006"));
    EXPECT_EQ(Module1::NextInvoiceNumber(db()), QStringLiteral("0000006"));
    // The argument false gives the next customer payment after 3. The argument true gives the next
    // vendor payment after 4.
    EXPECT_EQ(Module1::NextPaymentNumber(db(), false), QStringLiteral("0000004"));
    EXPECT_EQ(Module1::NextPaymentNumber(db(), true), QStringLiteral("0000005"));
}

TEST_F(SiblingCopyTest, ACancelledInvoiceAndASalesReceiptKeepTheirStatusAndKind)
{
    fixture->setRows(QStringLiteral("Customer"), { { { "CustomerKey", Value(5) }, { "CustomNomer", Value("C5") } } });
    // Invoice 50 has status 4 and owes 100 with a source balance of 70. Invoice 51 is a sales
    // receipt (TxnType 1) of 8.99. Invoice 52 has status 1 and owes 40.
    fixture->setRows(QStringLiteral("Invoice"),
        { { { "InvKey", Value(50) }, { "InvNomer", Value("INV-1") }, { "Customer", Value(5) }, { "Status", Value(4) },
              { "TxnType", Value(0) }, { "Total", Value(100.0) }, { "BalanceDue", Value(70.0) } },
            { { "InvKey", Value(51) }, { "InvNomer", Value("SR-1") }, { "Customer", Value(5) }, { "Status", Value(0) },
                { "TxnType", Value(1) }, { "Total", Value(8.99) }, { "BalanceDue", Value(8.99) } },
            { { "InvKey", Value(52) }, { "InvNomer", Value("INV-2") }, { "Customer", Value(5) }, { "Status", Value(1) },
                { "TxnType", Value(0) }, { "Total", Value(40.0) }, { "BalanceDue", Value(40.0) } } });
    fixture->setRows(QStringLiteral("Payment"),
        { { { "PaymentKey", Value(90) }, { "PaymentNomer", Value("P-1") }, { "Customer", Value(5) } } });
    // 30 is applied to invoice 50. Its balance must still come back as 100, not 70.
    fixture->setRows(QStringLiteral("PaymentDetail"),
        { { { "InvKey", Value(50) }, { "Payment", Value("Invoice") }, { "PaymentNomer", Value("P-1") },
            { "PaidAmount", Value(30.0) } } });
    copyOrFail();

    struct Expected
    {
        int sourceKey, status, txnType;
        double balance;
    };
    // Status and TxnType carry over unchanged. The balances are 100 for invoice 50 despite the 30
    // paid, 0 for the receipt although the source says 8.99, and 40 for invoice 52, the full total
    // with nothing applied.
    for (const Expected &e : { Expected { 50, 4, 0, 100.0 }, Expected { 51, 0, 1, 0.0 }, Expected { 52, 1, 0, 40.0 } }) {
        const QList<Value> key { Value(e.sourceKey) };
        EXPECT_EQ(value(QStringLiteral("SELECT Status FROM Invoice WHERE UserKey=?"), key).toInteger(), e.status)
            << e.sourceKey;
        EXPECT_EQ(value(QStringLiteral("SELECT TxnType FROM Invoice WHERE UserKey=?"), key).toInteger(), e.txnType)
            << e.sourceKey;
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT BalanceDue FROM Invoice WHERE UserKey=?"), key).toDouble(),
            e.balance)
            << e.sourceKey;
    }
}

// The sibling edition keeps no locations: every document and line it gives
// stands at the company's own location, as a save here stores a line of no
// location, and the item window's stock per location counts it there: 5
// received, 2 sold.
TEST_F(SiblingCopyTest, EveryDocumentAndLineStandsAtTheCompanysLocation)
{
    // Location 1 gets a name, so the stock grid's location column can be checked below.
    run(QStringLiteral("UPDATE Warehouse SET WarehouseName='Here Ltd' WHERE PKey=1"));
    fixture->setRows(QStringLiteral("Product"), { { { "ProductKey", Value(9) }, { "ProductCode", Value("P9") } } });
    fixture->setRows(QStringLiteral("SOrder"), { { { "InvKey", Value(40) }, { "InvNomer", Value("SO-1") } } });
    fixture->setRows(QStringLiteral("OrderDetail"),
        { { { "InvDetKey", Value(400) }, { "InvKey", Value(40) }, { "InvNomer", Value("SO-1") },
            { "ProductKey", Value(9) }, { "Quantity", Value(1.0) } } });
    fixture->setRows(QStringLiteral("Invoice"), { { { "InvKey", Value(50) }, { "InvNomer", Value("INV-1") } } });
    fixture->setRows(QStringLiteral("InvoiceDetail"),
        { { { "InvDetKey", Value(500) }, { "InvKey", Value(50) }, { "InvNomer", Value("INV-1") },
            { "ProductKey", Value(9) }, { "Quantity", Value(2.0) } } });
    fixture->setRows(QStringLiteral("POrder"), { { { "POrdKey", Value(60) }, { "POrdNomer", Value("PO-1") } } });
    fixture->setRows(QStringLiteral("POrderDetail"),
        { { { "POrdKey", Value(60) }, { "POrdNomer", Value("PO-1") }, { "ProductKey", Value(9) } } });
    fixture->setRows(QStringLiteral("Receiver"),
        { { { "ReceiverKey", Value(70) }, { "ReceiverNomer", Value("R-1") } } });
    fixture->setRows(QStringLiteral("ReceiverDetail"),
        { { { "ReceiverNomer", Value("R-1") }, { "ProductKey", Value(9) }, { "ToDayReceiv", Value(5.0) } } });
    copyOrFail();

    // Each table holds one row, and its Warehouse is 1.
    for (const char *table : { "SOrder", "OrderDetail", "Invoice", "InvoiceDetail", "POrder", "POrderDetail",
             "Receiver", "ReceiverDetail" })
        EXPECT_EQ(column(QStringLiteral("SELECT Warehouse FROM %1").arg(QLatin1String(table))), QStringList { "1" })
            << table;
    tiz::db::Recordset grid;
    // The product's key here, found through its source key 9.
    const auto product
        = std::int32_t(value(QStringLiteral("SELECT ProductKey FROM Product WHERE UserKey=9")).toInteger());
    // OpenLocationStock fills the grid for one product. On failure the database's errors are
    // printed.
    ASSERT_TRUE(tiz::masterdata::OpenLocationStock(db(), grid, product)) << tiz::test::errorsOf(db()).toStdString();
    // One row, because every line stands at location 1.
    ASSERT_EQ(grid.recordCount(), 1);
    EXPECT_EQ(grid.valueAt(0, 1).toText(), QStringLiteral("Here Ltd"));
    // 5 less 2 gives 3. The sales order line's 1 is not subtracted.
    EXPECT_EQ(grid.valueAt(0, 2).toDouble(), 3.0);
}

} // namespace
