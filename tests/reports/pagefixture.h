/*
 * Builds a fresh schema on a test database for each report-page test and inserts one company row.
 * Derived fixtures can also call insertDocuments to add customers, a vendor, products, invoices, a
 * receipt and payments. Later tests can compare a rendered page whole with a stored golden file,
 * or read its table cells through an external Python script. SetUp sets up the locale, number
 * formats and print keys before the schema is built, and every row goes in through insert. parsed
 * writes the page into the temporary app folder and hands its path to parsedFile; cells and hasRun
 * then search the returned cell texts for consecutive runs.
 */
#pragma once

// A small company for the page tests: the company "Baker & Sons <East>", two
// customers and a vendor, two invoices and an earlier one, a receipt whose
// lines were entered out of key order, payments with an application.
// Numbers and dates are written in the US English form.

#include "support/qstringprinter.h"
#include "core/connection/companysettings.h"
#include "core/printsettings/printkeys.h"
#include "db/databasebuilder.h"
#include "platform/db/connection.h"
#include "platform/ini/profilefile.h"
#include "support/balancewatch.h"
#include "support/temporaryappfolder.h"
#include "support/testdatabase.h"
#include "support/testenv.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <gtest/gtest.h>

namespace tiz::test {

// Once PageDatabase::SetUp has run, only the company row exists; a derived fixture that needs
// documents calls insertDocuments from its own SetUp.
class PageDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before anything is formatted, so amounts and dates in the pages come out as, for
        // example, 32.85 and 3/5/24, matching the golden files.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The formats and print keys are process-wide, so they are reset at the start of every
        // test; otherwise values left by an earlier test could change this one's page.
        Module1::BuildNumberFormats(2, 2, true);
        Module1::gPrintKeys.clear();
        // A fatal failure here returns from SetUp, and gtest then skips the test body.
        ASSERT_TRUE(database.isReady());
        schema::DatabaseBuilder builder(db());
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        insertCompany();
    }
    // The print keys are cleared again so a test's keys do not reach the next fixture in the same
    // process.
    void TearDown() override { Module1::gPrintKeys.clear(); }

    db::Connection &db() { return database.connection(); }
    QString settings() const { return appFolder.settingsPath(); }

    // A row of the test's own (the watch of balance writers leaves it be).
    void insert(const QString &table, const QStringList &columns, const QList<Value> &values)
    {
        // Held until the insert returns, so it covers only this one statement.
        const FixtureWrites fixture;
        // One placeholder per column, and the values are bound by position: three columns give
        // "VALUES (?, ?, ?)". The table and column names are pasted into the SQL, so they must
        // come from the test code itself.
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << "?";
        const QString sql = "INSERT INTO " + table + " (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")";
        // On failure the SQL and the first error are printed; value(0) yields an empty error when
        // the list is empty.
        ASSERT_TRUE(db().execute(sql, values)) << sql.toStdString() << ": "
                                               << db().errors().value(0).description.toStdString();
    }

    void setting(const QString &section, const QString &key, const QString &value)
    {
        // Each call opens the settings file anew and stores one key. A failed ASSERT in this void
        // helper ends only the helper, not the calling test.
        ASSERT_TRUE(ini::ProfileFile(settings()).setValue(section, key, value));
    }

    void insertCompany()
    {
        // The company name holds &, < and >, so the pages' treatment of HTML-special text shows in
        // every page compared.
        insert("Company",
               {"CompanyKey", "CompanyName", "BillingAddress1", "BillingAddress2", "BillingAddress3",
                "BillingAddress4", "Phone1", "Email", "SMTP", "DefaultEmail", "PaymentTerm", "Type"},
               {1, "Baker & Sons <East>", "12 Mill Road", "Springfield", "IL 62701", "USA", "555-0100",
                "shop@example.org", "127.0.0.1", 1, "mailer", "s3cret pass"});
    }

    void insertDocuments()
    {
        // Customer 1 is the full customer used by most pages; customer 2 below sets only its key,
        // numbers and name, so every other column takes the schema's default.
        insert("Customer", {"CustomerKey", "CustomNomer", "FullName", "CompanyName", "BillingAddress1",
                            "BillingAddress2", "BillingAddress3", "BillingAddress4", "Phone1", "Email"},
               {1, "C-001", "C-001", QString::fromUtf8("Müller GmbH"), "Hauptstr. 1", "Köln", "", "Germany",
                "0221-5", "anna@example.org"});
        insert("Customer", {"CustomerKey", "CustomNomer", "FullName", "CompanyName"}, {2, "C-002", "C-002", "Lone Ltd"});
        insert("Vendor", {"VendorKey", "VendorNomer", "FullName", "CompanyName", "BillingAddress1", "Email"},
               {1, "V-01", "V-01", "Parts Co", "1 Dock St", "parts@example.net"});
        insert("Product", {"ProductKey", "ProductCode", "ProductName", "FullName", "Comments"},
               {1, "BOLT", "Bolt", "BOLT", "Zinc bolt"});
        // The comment of two spaces only looks blank; it tests pages that trim or print
        // whitespace.
        insert("Product", {"ProductKey", "ProductCode", "ProductName", "FullName", "Comments"},
               {2, "NUT", "Nut", "NUT", "  "});
        const QStringList invoice{"InvKey", "InvNomer", "TxnType", "Customer", "Date", "Terms", "Notes",
                                  "Salesperson", "ShipTo1", "ShipTo2", "ShipTo3", "ShipTo4", "SubTotal",
                                  "DiscountProc", "Discount", "Shipping", "TaxRate", "Tax", "TaxRate2", "Tax2",
                                  "Total", "BalanceDue", "Comments", "Serialized", "Status"};
        // Invoice 1 for customer 1: 30.00 less the 1.50 discount, plus 2.00 shipping and 2.35 tax
        // (8.25% of 28.50, rounded) gives 32.85. Payment P-1's 10.00 leaves the balance of 22.85.
        insert("Invoice", invoice,
               {1, "0000012", 0, 1, QDate(2024, 3, 5), "Net 30", "PO 77", "Ann", "Dock 4", "Hafen 2", "Köln", "",
                30.0, 5.0, -1.5, 2.0, 8.25, 2.35, 0.0, 0.0, 32.85, 22.85, "Thank you", 0, 0});
        // Invoice 2 belongs to customer 2 and is marked serialized; its only line carries serial
        // SN-9.
        insert("Invoice", invoice,
               {2, "0000013", 0, 2, QDate(2024, 3, 20), "", "", "", "", "", "", "", 12.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                0.0, 0.0, 12.0, 12.0, "", 1, 0});
        // Dated in February, before the March period the statements use: its total is 100 and its
        // balance 40 after P-0's 60. This is what makes the 40.00 opening balance.
        insert("Invoice", {"InvKey", "InvNomer", "TxnType", "Customer", "Date", "Total", "BalanceDue", "Status"},
               {3, "0000010", 0, 1, QDate(2024, 2, 10), 100.0, 40.0, 0});
        const QStringList line{"InvDetKey", "InvKey", "InvNomer", "ProductKey", "ProductCode", "Description",
                               "Taxable", "Quantity", "UnitPrice", "Extention", "Serial", "Status"};
        // Lines point to their invoice by both InvKey and InvNomer. Extention is quantity times
        // unit price, e.g. 10 × 2.5 = 25.
        insert("InvoiceDetail", line, {1, 1, "0000012", 1, "BOLT", "Bolt M8", "Y", 10.0, 2.5, 25.0, "", 0});
        insert("InvoiceDetail", line, {2, 1, "0000012", 2, "NUT", "Nut M8", "N", 5.0, 1.0, 5.0, "", 0});
        insert("InvoiceDetail", line, {3, 2, "0000013", 1, "BOLT", "Bolt M8", "Y", 1.0, 12.0, 12.0, "SN-9", 0});

        // The receipt's total of 45 is the 25 and 20 of its two lines.
        insert("Receiver", {"ReceiverKey", "ReceiverNomer", "Vendor", "Date", "DateReceived", "VendorInv",
                            "POrdNomer", "Total", "Comments", "Serialized", "Status"},
               {1, "R-5", 1, QDate(2024, 3, 1), QDate(2024, 3, 2), "VI-88", "PO-3", 45.0, "Dock B", 0, 0});
        // Entered out of key order: the page must still list them by key.
        const QStringList receiptLine{"RecDetKey", "ReceiverNomer", "ProductKey", "ProductCode", "Description",
                                      "Taxable", "ToDayReceiv", "Costs", "Extention", "Status"};
        insert("ReceiverDetail", receiptLine, {2, "R-5", 2, "NUT", "Nut M8", "N", 20.0, 1.0, 20.0, 0});
        insert("ReceiverDetail", receiptLine, {1, "R-5", 1, "BOLT", "Bolt M8", "Y", 10.0, 2.5, 25.0, 0});

        const QStringList payment{"PaymentKey", "PaymentNomer", "Customer", "Date", "DatePaid", "PaymentKind",
                                  "PaidAmount", "CreditCard", "Total", "Deposit", "Comments", "Status"};
        // P-1 falls inside March and is applied to invoice 1 by the first PaymentDetail row.
        insert("Payment", payment,
               {1, "P-1", 1, QDate(2024, 3, 10), QDate(2024, 3, 11), "Check", 10.0, "Chk 445", 10.0, 0.0,
                "Partial", 0});
        // P-0 is dated in February, so in a March statement it counts only toward the opening
        // balance.
        insert("Payment", payment,
               {2, "P-0", 1, QDate(2024, 2, 15), QDate(2024, 2, 15), "Cash", 60.0, "", 60.0, 0.0, "", 0});
        // Applications find their payment by PaymentNomer and their invoice by InvKey. BalanceDue
        // holds the invoice's total at the time the payment was applied.
        insert("PaymentDetail", {"PayDetKey", "PaymentNomer", "InvKey", "Payment", "InvNomer", "Date", "BalanceDue",
                                 "PaidAmount", "Notes", "Status"},
               {1, "P-1", 1, "Invoice", "0000012", QDate(2024, 3, 5), 32.85, 10.0, "first", 0});
        insert("PaymentDetail", {"PayDetKey", "PaymentNomer", "InvKey", "Payment", "InvNomer", "Date", "BalanceDue",
                                 "PaidAmount", "Notes", "Status"},
               {2, "P-0", 3, "Invoice", "0000010", QDate(2024, 2, 10), 100.0, 60.0, "", 0});
    }

    // The page compared whole with tests/reports/golden/<name>; on a
    // difference the page is left beside the test for review.
    void expectGolden(const QString &page, const QString &name)
    {
        QFile golden(sourceDir() + "/tests/reports/golden/" + name);
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString expected = QString::fromUtf8(golden.readAll());
        // The .actual file is written to the current working directory, and only when the page
        // differs. A failed write is ignored; the EXPECT below still reports the difference.
        if (page != expected) {
            QFile actual(name + ".actual");
            if (actual.open(QIODevice::WriteOnly))
                actual.write(page.toUtf8());
        }
        EXPECT_EQ(page, expected) << name.toStdString();
    }

    // The text of every table cell as Python's html.parser reads the page
    // written as bytes; the tag names under "tags".
    QJsonObject parsed(const QString &page)
    {
        // The same file name is reused, so each call overwrites the previous page.
        const QString path = appFolder.filePath("parsed.htm");
        QFile file(path);
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
        // returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Written as UTF-8 bytes, so the parser sees what a browser would read from disk.
        file.write(page.toUtf8());
        file.close();
        return parsedFile(path);
    }

    static QJsonObject parsedFile(const QString &path)
    {
        QProcess parser;
        parser.start("/usr/bin/python3", {sourceDir() + "/tests/reports/page_cells.py", path});
        // A timeout of 30 seconds or a nonzero exit records a failure and returns an empty object.
        // cells then gives an empty list, and every hasRun check made on it fails.
        if (!parser.waitForFinished(30000) || parser.exitCode() != 0) {
            ADD_FAILURE() << "page_cells.py failed: " << parser.readAllStandardError().toStdString();
            return {};
        }
        // Output that is not a JSON object also gives an empty object.
        return QJsonDocument::fromJson(parser.readAllStandardOutput()).object();
    }

    static QStringList cells(const QJsonObject &parsed)
    {
        QStringList texts;
        // Each cell is trimmed, so whitespace around a cell's text does not matter; an entry that
        // is not a string becomes empty.
        for (const QJsonValue &cell : parsed["cells"].toArray())
            texts << cell.toString().trimmed();
        return texts;
    }

    // Whether `wanted` appear in this order as consecutive cells.
    static bool hasRun(const QStringList &cells, const QStringList &wanted)
    {
        // Every start at which the whole run still fits is tried: with 5 cells and 2 wanted,
        // starts 0 to 3. An empty wanted list matches at the first start, so it returns true.
        for (qsizetype i = 0; i + wanted.size() <= cells.size(); ++i) {
            if (cells.mid(i, wanted.size()) == wanted)
                return true;
        }
        return false;
    }

    // Holds the settings file that setting writes and the parsed.htm that parsed writes.
    TemporaryAppFolder appFolder;
    TestDatabase database;
};

}  // namespace tiz::test
