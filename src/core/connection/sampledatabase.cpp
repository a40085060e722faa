/*
 * Makes a demonstration database once by copying the template file next to the program into the
 * working file and pointing the company connection at the copy. Opening the copy also brings it to
 * this program's version. It then writes, in one transaction, a sample company, parties, items and
 * one purchase order, receipt, invoice and payment, and then stores the balances due. SampleWriter
 * turns every engine failure into an exception, so the first failing step ends the write before
 * the commit is reached, and its message is shown after the wait cursor is gone.
 */
#include "core/connection/sampledatabase.h"

#include "core/balances/balancekeeper.h"
#include "core/connection/connectionstring.h"
#include "core/connection/database.h"
#include "core/settings/globals.h"
#include "core/windows/dialogs/pause.h"
#include "core/windows/waitcursor.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/transaction.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"

#include <QFile>
#include <cmath>
#include <stdexcept>

namespace Module1 {

namespace {

    using tiz::Value;

    // Customer and vendor names fill the number, full name and company name at once; the lookups
    // below find rows by these names.
    const char *const kCustomers[] = { "Adams Hardware", "Baker Street Cafe", "Cedar Office Supply",
        "Delta Builders", "Evergreen Florist", "Fairview Dental", "Granite Works", "Harbor Marine",
        "Ironwood Studio" };
    const char *const kVendors[] = { "Acme Wholesale", "Blue Ridge Supply", "Coastal Imports",
        "Dominion Paper", "Eastline Tools", "Frontier Packaging", "Global Electric",
        "Highland Distributors", "Interstate Parts" };
    // Items are indexed by item number minus one, so both lists need at least nine entries for the
    // loop over 1 to 9.
    const char *const kItemNames[] = { "Pencil", "Pen", "Stapler", "Marker", "Notebook", "Folder",
        "Binder", "Eraser", "Ruler" };
    const char *const kItemDescriptions[]
        = { "Graphite pencil, HB", "Ballpoint pen, blue ink", "Desk stapler, 20 sheets",
              "Permanent marker, black", "Spiral notebook, 100 pages", "Letter size file folder",
              "Three-ring binder, 1 inch", "Rubber eraser, large", "Plastic ruler, 12 inch" };

    // Every step either succeeds or throws with the engine's message.
    class SampleWriter
    {
    public:
        explicit SampleWriter(tiz::db::Connection &connection)
            : m_db(connection)
        {
        }

        void exec(const QString &sql, const QList<Value> &values)
        {
            // Throwing stops the later steps, which read keys of earlier rows, from running after
            // a failed write.
            if (!m_db.execute(sql, values))
                throw std::runtime_error(message().toStdString());
        }
        Value key(const QString &sql, const QList<Value> &values)
        {
            const Value value = m_db.scalar(sql, values);
            // An empty or null result counts as a missing row; the engine's message is preferred,
            // and otherwise the message is "no row for: " followed by the statement.
            if (value.isEmptyOrNull())
                throw std::runtime_error(message().isEmpty() ? ("no row for: " + sql).toStdString()
                                                             : message().toStdString());
            return value;
        }
        // Every document's balance due from its total and its payments.
        void storeBalances()
        {
            tiz::core::BalanceKeeper keeper;
            if (!keeper.addEveryDocument(m_db) || !keeper.store(m_db))
                throw std::runtime_error(message().isEmpty() ? std::string("The balances due could not be stored.")
                                                             : message().toStdString());
        }

    private:
        QString message() const
        {
            return m_db.errors().isEmpty() ? QString() : m_db.errors().first().description;
        }
        tiz::db::Connection &m_db;
    };

    double price(int i)
    {
        // The cost of item i is i + i²/5 rounded to cents: i = 3 gives 3 + 1.8 = 4.80 and i = 5
        // gives 5 + 5 = 10.00, the unit prices of the order lines below.
        return std::round((i + i * i / 5.0) * 100) / 100;
    }

    void writeSample(tiz::db::Connection &connection)
    {
        SampleWriter db(connection);
        const Value today(tiz::ui::clock().now().date());

        // A company row is added only when the table is empty, and the first row by key is then
        // filled in.
        if (db.key(QStringLiteral("SELECT COUNT(*) FROM Company"), {}).toInteger() == 0)
            db.exec(
                QStringLiteral("INSERT INTO Company (CompanyNomer) VALUES (?)"), { Value("01") });
        const Value company = db.key(QStringLiteral("SELECT MIN(CompanyKey) FROM Company"), {});
        // BarCode and DataProvider are the price and amount decimals the open reads, so the sample
        // shows two of each.
        db.exec(QStringLiteral(
                    "UPDATE Company SET CompanyNomer=?,CompanyName=?,BarCode=?,DataProvider=? "
                    "WHERE CompanyKey=?"),
            { Value("01"), Value("Demo Trade"), Value(2), Value(2), company });

        for (const char *name : kCustomers)
            db.exec(QStringLiteral(
                        "INSERT INTO Customer (CustomNomer,FullName,CompanyName) VALUES (?,?,?)"),
                { Value(name), Value(name), Value(name) });
        for (const char *name : kVendors)
            db.exec(QStringLiteral(
                        "INSERT INTO Vendor (VendorNomer,FullName,CompanyName) VALUES (?,?,?)"),
                { Value(name), Value(name), Value(name) });
        // Codes run from 012345678911 to 012345678919; the sales price is the cost divided by 0.8,
        // rounded to cents, so item 3 sells at 6.00 and item 5 at 12.50.
        for (int i = 1; i <= 9; ++i)
            db.exec(QStringLiteral(
                        "INSERT INTO Product (ProductCode,ProductName,FullName,InvDescription,"
                        "PODescription,ProdType,ListPrice,SalesPrice,MethodList,MethodSales,"
                        "TaxInv,TaxPO) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                { Value(QStringLiteral("01234567891%1").arg(i)), Value(kItemNames[i - 1]),
                    Value(kItemNames[i - 1]), Value(kItemDescriptions[i - 1]),
                    Value(kItemDescriptions[i - 1]), Value(2), Value(price(i)),
                    Value(std::round(price(i) / 0.8 * 100) / 100), Value("Manual"), Value("Manual"),
                    Value(1), Value(1) });

        // Parties and items are found by name: their keys depend on the database.
        const Value vendor
            = db.key(QStringLiteral("SELECT VendorKey FROM Vendor WHERE VendorNomer=?"),
                { Value(kVendors[7]) });
        // The eighth vendor and the second customer are the parties of every sample document.
        const Value customer
            = db.key(QStringLiteral("SELECT CustomerKey FROM Customer WHERE CustomNomer=?"),
                { Value(kCustomers[1]) });
        const auto item = [&db](int i) {
            return db.key(QStringLiteral("SELECT ProductKey FROM Product WHERE ProductName=?"),
                { Value(kItemNames[i - 1]) });
        };
        const Value item3 = item(3);
        const Value item5 = item(5);

        // The totals follow the two lines: 10 + 4.8 gives a subtotal of 14.80, and 8% tax is
        // 1.184, written 1.18, for a total of 15.98.
        db.exec(QStringLiteral(
                    "INSERT INTO POrder (POrdNomer,Vendor,Date,DateRequired,TaxRate,SubTotal,Tax,"
                    "Total,CalcTax) VALUES (?,?,?,?,?,?,?,?,?)"),
            { Value("1"), vendor, today, today, Value(8), Value(14.8), Value(1.18), Value(15.98),
                Value(1) });
        const Value order = db.key(
            QStringLiteral("SELECT POrdKey FROM POrder WHERE POrdNomer=?"), { Value("1") });
        const QString orderLine = QStringLiteral(
            "INSERT INTO POrderDetail "
            "(POrdNomer,POrdKey,ProductKey,ProductCode,Description,Quantity,"
            "UnitPrice,Extention,Taxable,ItemType,Warehouse) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
        db.exec(orderLine,
            { Value("1"), order, item5, Value(kItemNames[4]), Value(kItemDescriptions[4]), Value(1),
                Value(10), Value(10), Value("Y"), Value(2), Value(1) });
        db.exec(orderLine,
            { Value("1"), order, item3, Value(kItemNames[2]), Value(kItemDescriptions[2]), Value(1),
                Value(4.8), Value(4.8), Value("Y"), Value(2), Value(1) });
        // A line is found by order number and product, which is unique here because each product
        // appears once on order 1.
        const auto orderLineKey = [&db](const Value &product) {
            return db.key(
                QStringLiteral(
                    "SELECT POrdDetKey FROM POrderDetail WHERE POrdNomer=? AND ProductKey=?"),
                { Value("1"), product });
        };

        db.exec(
            QStringLiteral(
                "INSERT INTO Receiver (ReceiverNomer,Vendor,POrdKey,POrdNomer,Date,DateReceived,"
                "DateRequired,TaxRate,SubTotal,Tax,Total,CalcTax,Warehouse) "
                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            { Value("1"), vendor, order, Value("1"), today, today, today, Value(8), Value(14.8),
                Value(1.18), Value(15.98), Value(1), Value(1) });
        const QString receiptLine = QStringLiteral(
            "INSERT INTO ReceiverDetail "
            "(ReceiverNomer,ProductKey,ProductCode,Description,Quantity,UnitPrice,"
            "ToDayReceiv,POrdDetKey,Costs,Extention,ReceivPrice,Taxable,ItemType,Warehouse) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        // Costs and Extention hold the unit price with the order's 8% added, 10 × 1.08 = 10.80,
        // and ReceivPrice holds the price before tax; item 3 gives 4.8 × 1.08 = 5.184, written
        // 5.18.
        db.exec(receiptLine,
            { Value("1"), item5, Value(kItemNames[4]), Value(kItemDescriptions[4]), Value(1),
                Value(10), Value(1), orderLineKey(item5), Value(10.8), Value(10.8), Value(10),
                Value("Y"), Value(2), Value(1) });
        db.exec(receiptLine,
            { Value("1"), item3, Value(kItemNames[2]), Value(kItemDescriptions[2]), Value(1),
                Value(4.8), Value(1), orderLineKey(item3), Value(5.18), Value(5.18), Value(4.8),
                Value("Y"), Value(2), Value(1) });

        // One item 3 at its sales price of 6.00, with 8% tax of 0.48, for a total of 6.48.
        db.exec(
            QStringLiteral(
                "INSERT INTO Invoice (InvNomer,Customer,Date,TaxRate,SubTotal,Tax,Total,CalcTax,"
                "Warehouse) VALUES (?,?,?,?,?,?,?,?,?)"),
            { Value("1"), customer, today, Value(8), Value(6), Value(0.48), Value(6.48), Value(1),
                Value(1) });
        db.exec(
            QStringLiteral(
                "INSERT INTO InvoiceDetail (InvNomer,ProductKey,ProductCode,Description,Quantity,"
                "UnitPrice,Extention,Taxable,ItemType,Warehouse) VALUES (?,?,?,?,?,?,?,?,?,?)"),
            { Value("1"), item3, Value(kItemNames[2]), Value(kItemDescriptions[2]), Value(1),
                Value(6), Value(6), Value("Y"), Value(2), Value(1) });
        const Value invoice
            = db.key(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer=?"), { Value("1") });

        // The payment and its single line cover the whole invoice total of 6.48.
        db.exec(QStringLiteral(
                    "INSERT INTO Payment (PaymentNomer,Customer,Date,DatePaid,Total,PaidAmount) "
                    "VALUES (?,?,?,?,?,?)"),
            { Value("1"), customer, today, today, Value(6.48), Value(6.48) });
        db.exec(
            QStringLiteral(
                "INSERT INTO PaymentDetail (PaymentNomer,Payment,InvKey,InvNomer,Date,BalanceDue,"
                "PaidAmount) VALUES (?,?,?,?,?,?,?)"),
            { Value("1"), Value("Invoice"), invoice, Value("1"), today, Value(6.48), Value(6.48) });
        // Runs last, once every document and payment row exists.
        db.storeBalances();
    }

} // namespace

void BuildSampleDatabase()
{
    // Nothing is done when the template is missing or the working file already exists.
    const QString source = tiz::ApplicationFolder::filePath(QStringLiteral("Ginvent.ddb"));
    const QString target = tiz::ApplicationFolder::filePath(QStringLiteral("Invent.idb"));
    if (!QFile::exists(source) || QFile::exists(target))
        return;
    QString failure;
    {
        WaitCursor wait;
        if (!QFile::copy(source, target)) {
            failure = QStringLiteral("Cannot copy %1 to %2").arg(source, target);
        } else {
            Pause(1);
            // Kind "1" is a database file whose database is its path, so login, password and
            // server stay empty; the close makes OpenConnection open anew on this string as a
            // first open, which includes the upgrade.
            gConnectionString = BuildConnectionString(QStringLiteral("1"), target, {}, {}, {});
            CloseConnection();
            if (OpenConnection()) {
                try {
                    // The commit is reached only if writeSample returns without throwing; a failed
                    // commit is turned into an exception, so one catch handles both cases.
                    tiz::db::Transaction transaction(*gConnection);
                    writeSample(*gConnection);
                    if (!transaction.commit())
                        throw std::runtime_error(
                            gConnection->errors().value(0).description.toStdString());
                } catch (const std::exception &error) {
                    failure = QString::fromStdString(error.what());
                }
            }
        }
        // Closed on every path, success included, so the sample does not stay open as the company
        // connection.
        CloseConnection();
    }
    // The message is shown outside the block, after the wait cursor is released.
    if (!failure.isEmpty())
        tiz::ui::msgBox(failure);
}

} // namespace Module1
