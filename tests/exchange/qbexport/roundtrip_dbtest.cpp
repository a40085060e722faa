// A company read from QuickBooks, sent whole into an empty QuickBooks
// company and read back into a fresh database gives back what both sides
// carry; sending it again when nothing changed sends no invoice.
#include "db/databasebuilder.h"
#include "exchange/records/qbcollections.h"
#include "exchange/qbexport/runs/exportrun.h"
#include "exchange/qbimport/runs/qbimportrun.h"
#include "qbexportfixture.h"
#include "qbpeergenerated.h"

#include <algorithm>

using namespace tiz;

namespace {

// What the export sends and the import reads back, per table, keyed by the
// record's own name or number. Left out, because one side does not carry it:
// keys and identifiers (new in the second company); the invoice's other header
// columns and the line's amount, tax flag and warehouse (the import does not
// read them); the entry's inactive flag (an add always sends the entry
// active); what the add requests never send (terms, tax codes, credit limits,
// job details, notes). Lines and items name an item by its code, which for a
// sub-item is not the full name QuickBooks knows it by, so sub-items and the
// line's link to its item (its kind with it) stay out, as do an item's
// purchase texts and cost, which the add sends by the item's kind. A group's
// closing line is QuickBooks' own, made from the group item (an add names the
// group by its item), so it stays out too.
const QList<std::pair<QString, QString>> kCarried {
    { "Customer",
        "SELECT c.CustomNomer, c.FullName, c.CompanyName, c.FirstName, c.LastName, c.BillingAddress1, "
        "c.BillingAddress2, c.BillingAddress3, c.BillingAddress4, c.BillingCity, c.BillingState, "
        "c.BillingPostalCode, c.BillingCountry, c.ShippAddress1, c.ShippAddress2, c.ShippCity, c.Phone1, "
        "c.Phone2, c.Email, t.CustomerType, p.FullName FROM (Customer c LEFT JOIN CustomerType t ON "
        "t.PKey = c.CustomerType) LEFT JOIN Customer p ON p.CustomerKey = c.Parent ORDER BY c.FullName" },
    { "Vendor",
        "SELECT v.VendorNomer, v.FullName, v.CompanyName, v.FirstName, v.LastName, v.BillingAddress1, "
        "v.BillingAddress2, v.BillingCity, v.BillingPostalCode, v.Phone1, v.Phone2, v.Fax, v.Email, "
        "t.VendorType FROM Vendor v LEFT JOIN VendorType t ON t.PKey = v.CustomerType ORDER BY v.FullName" },
    { "Product",
        "SELECT ProductCode, FullName, ProdType, InvDescription, SalesPrice FROM Product "
        "WHERE FullName NOT LIKE '%:%' ORDER BY FullName, ProductCode" },
    { "Invoice",
        "SELECT i.InvNomer, i.Date, i.DateRequired, i.POrder, c.FullName FROM Invoice i LEFT JOIN Customer c ON "
        "c.CustomerKey = i.Customer ORDER BY i.InvNomer" },
    { "InvoiceDetail",
        "SELECT InvNomer, ProductCode, Description, Quantity, UnitPrice FROM InvoiceDetail "
        "WHERE ItemType IS NULL OR ItemType <> 77 ORDER BY InvNomer, InvDetKey" },
};

class RoundTrip : public test::QbExportTest
{
protected:
    RoundTrip()
        : QbExportTest(Views::With)
    {
    }
    void SetUp() override
    {
        QbExportTest::SetUp();
        if (HasFatalFailure())
            return;
        responder.setDefaultMessageAnswer(ui::vbOK);
        // QuickBooks refuses a name past its limit, and every invoice naming
        // it: the company sent must hold names QuickBooks takes.
        test::generateCompany(peer.company(), { 12, 5, 20, 30, 0, 0 }, 27,
            test::GeneratedNames::WithinQuickBooksLimits);
        importAll(db());
        ASSERT_EQ(count("Invoice"), 30);
        // Some invoices carry the customer's P.O. number.
        run("UPDATE Invoice SET POrder = 'PO ' || InvNomer WHERE InvKey % 4 = 0");
    }
    void TearDown() override
    {
        QbExportTest::TearDown();
        modQuickBooks::ReleaseQbCollections();
    }

    static void importAll(db::Connection &connection)
    {
        for (const char *mode : { "Vendor", "Invoice" })
            qb::QbImportRun(connection, { QString::fromLatin1(mode), true, {}, {} }).run();
    }
    qb::ExportOutcome exportKind(const QString &kind) { return exportKind(db(), kind); }
    qb::ExportOutcome exportKind(db::Connection &connection, const QString &kind)
    {
        qb::QbExportRun exportRun(connection, kind, {});
        exportRun.setReport([this](const QString &text) { reportText += text; });
        return exportRun.run();
    }
    static QMap<QString, QStringList> carried(db::Connection &connection)
    {
        QMap<QString, QStringList> tables;
        for (const auto &[table, sql] : kCarried) {
            db::Statement query = connection.prepare(sql);
            EXPECT_TRUE(query.exec({})) << sql.toStdString();
            while (query.next()) {
                QStringList columns;
                for (int i = 0; i < query.columnCount(); ++i)
                    columns << query.value(i).toText();
                tables[table] << columns.join(u'|');
            }
        }
        return tables;
    }
    QStringList prompts() const
    {
        QStringList result;
        for (const ui::MessageRequest &message : responder.messages())
            result << message.prompt;
        return result;
    }

    QString reportText;
};

} // namespace

TEST_F(RoundTrip, AnExportedCompanyImportsBackUnchangedAndASecondExportSendsNoInvoice)
{
    const QMap<QString, QStringList> before = carried(db());
    peer.company().clear();
    modQuickBooks::ReleaseQbCollections();
    for (const char *kind : { "Customer", "Vendor", "Item", "Invoice" })
        exportKind(QString::fromLatin1(kind));
    EXPECT_EQ(peer.lastRefusal(), "");
    EXPECT_EQ(prompts().last(), "Updated 0   Added 30 invoices") << prompts().join('\n').toStdString();
    EXPECT_EQ(count("Invoice WHERE TxnID NOT LIKE '9%'"), 0) << "every invoice holds its new TxnID";

    test::TestDatabase fresh;
    ASSERT_TRUE(fresh.isReady());
    schema::DatabaseBuilder builder(fresh.connection());
    ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
    modQuickBooks::ReleaseQbCollections();
    importAll(fresh.connection());
    QMap<QString, QStringList> after = carried(fresh.connection());
    // A group component without a description here holds none of its own:
    // it comes back with the one QuickBooks gave it as it laid out the group.
    QStringList &lines = after["InvoiceDetail"];
    const QStringList linesBefore = before.value("InvoiceDetail");
    for (qsizetype i = 0; i < std::min(lines.size(), linesBefore.size()); ++i) {
        QStringList line = lines[i].split(u'|');
        const QStringList lineBefore = linesBefore[i].split(u'|');
        if (line.size() == lineBefore.size() && line.size() > 2 && lineBefore[2].isEmpty()) {
            line[2].clear();
            lines[i] = line.join(u'|');
        }
    }
    for (const auto &[table, sql] : kCarried) {
        QStringList differing;
        for (const QString &row : before.value(table))
            if (!after.value(table).contains(row))
                differing << "- " + row;
        for (const QString &row : after.value(table))
            if (!before.value(table).contains(row))
                differing << "+ " + row;
        EXPECT_EQ(differing.join('\n').toStdString(), "") << table.toStdString();
        EXPECT_EQ(after.value(table).size(), before.value(table).size()) << table.toStdString();
    }

    // The database read back equals QuickBooks' copies: no invoice goes again.
    modQuickBooks::ReleaseQbCollections();
    const int sent = sentCount();
    const qb::ExportOutcome again = exportKind(fresh.connection(), "Invoice");
    EXPECT_EQ(again.summary, "Updated 0   Added 0 invoices");
    for (const test::PeerRequest &request : peer.dataRequests().mid(sent))
        EXPECT_FALSE(request.text.contains("InvoiceMod") || request.text.contains("InvoiceAdd"))
            << request.text.left(600).toStdString();
}
