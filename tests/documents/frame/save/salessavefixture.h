/*
 * A test fixture, built on EditorFixture, that fills a sales editor's line grid, runs its save,
 * seeds products and stored invoices through plain SQL, and reads back what the database holds.
 * setLines writes each LineSpec into the editor's rsD recordset, and save then marks the editor
 * changed and runs its update command. footprint turns the header, detail, LastNum, Product and
 * PaymentDetail rows into one string list, so two snapshots taken around a save can be compared.
 * refuseLineWrites adds a trigger named refuse_line on InvoiceDetail that aborts the given event,
 * and allowLineWrites drops it, so it belongs after a refuseLineWrites call.
 */
#pragma once

#include "documents/frame/documenteditor.h"

#include "documents/frame/editorfixture.h"
#include "platform/db/statement.h"

#include <QPushButton>
#include <memory>
#include <vector>

namespace tiz::test {

// One line typed into the editor's grid.
struct LineSpec
{
    // Both strings are read as UTF-8 only while setLines runs.
    const char *code;
    const char *description;
    double quantity;
    double price;
    int itemType;
    int warehouse;
    // Stored into the grid as a long long Value.
    std::int64_t productKey;
};

// A company database with its views and never-shown sales editors on it.
class SalesSaveTest : public EditorFixture
{
protected:

    // Overwrites the grid's lines from the first, adding rows as needed.
    static void setLines(documents::DocumentEditor &editor, const std::vector<LineSpec> &lines)
    {
        db::Recordset &rows = editor.rsD;
        auto set = [&rows](int row, const char *column, const Value &value) {
            // An ASSERT inside the lambda returns only from the lambda, so a failed column fails
            // the test while the remaining columns are still set; the column name is streamed into
            // the failure message.
            ASSERT_TRUE(rows.setValueAt(row, rows.fieldIndex(QLatin1String(column)), value)) << column;
        };
        for (size_t i = 0; i < lines.size(); ++i) {
            const int row = int(i);
            // Missing rows are appended at the end and extra grid rows are kept. For example, with
            // 5 grid rows and 7 specs, rows 0 to 4 are overwritten and two rows are added.
            if (row >= rows.recordCount())
                rows.insertNew(rows.recordCount());
            const LineSpec &l = lines[i];
            set(row, "ProductCode", QString::fromUtf8(l.code));
            set(row, "Description", QString::fromUtf8(l.description));
            set(row, "Taxable", QStringLiteral("N"));
            set(row, "Quantity", l.quantity);
            set(row, "UnitPrice", l.price);
            set(row, "Extention", l.quantity * l.price);
            set(row, "ItemType", l.itemType);
            set(row, "Warehouse", l.warehouse);
            set(row, "ProductKey", Value(static_cast<long long>(l.productKey)));
        }
    }

    static void save(documents::DocumentEditor &editor)
    {
        editor.SetChanged(true);
        editor.cmdUpdate_Click();
    }

    std::int64_t addItem(const QString &name, int prodType)
    {
        // Name fills both ProductName and FullName. The table and key column are passed to the
        // fixture's insert helper, and its result is returned as the item's key.
        return insert(QStringLiteral("INSERT INTO Product (ProductName, FullName, ProdType, NonStock, NonDepleting)"
                                     " VALUES (?, ?, ?, 0, 0)"),
                      { name, name, prodType }, QStringLiteral("Product"), QStringLiteral("ProductKey"));
    }

    // A stored invoice with one line per description (item `item`, quantity 1).
    void addStoredInvoice(std::int64_t key, const QString &number, const QStringList &descriptions,
                          std::int64_t item)
    {
        // The header has TxnType, Customer and Status 0 and Warehouse 1. Each line is code 'A',
        // quantity 1, price 2 and extension 2, so an empty descriptions list stores a header with
        // no lines.
        run(QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Status, Warehouse)"
                           " VALUES (?, ?, 0, 0, 0, 1)"),
            { Value(static_cast<long long>(key)), number });
        for (const QString &description : descriptions)
            run(QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, ProductCode, Description, Quantity, UnitPrice,"
                               " Extention, ProductKey, ItemType, Warehouse) VALUES (?, 'A', ?, 1, 2, 2, ?, 2, 1)"),
                { number, description, Value(static_cast<long long>(item)) });
    }

    QList<std::int64_t> lineKeys(const QString &table, const QString &number)
    {
        QList<std::int64_t> keys;
        // The table name is spliced in as text because identifiers cannot be bound, and ascending
        // key order lets lists from separate saves compare equal.
        for (const QString &key :
             column(QStringLiteral("SELECT InvDetKey FROM %1 WHERE InvNomer = ? ORDER BY InvDetKey").arg(table),
                    { number }))
            keys << key.toLongLong();
        return keys;
    }

    // Every row of every table a save writes, to show that a refused or
    // failed save wrote nothing.
    QStringList footprint()
    {
        QStringList rows;
        // Each row becomes one ':'-joined string, so one QStringList compares the whole snapshot.
        for (const char *table : { "Invoice", "SOrder", "Estimate" })
            rows << column(QStringLiteral("SELECT InvKey || ':' || InvNomer FROM %1 ORDER BY InvKey")
                               .arg(QLatin1String(table)));
        for (const char *table : { "InvoiceDetail", "OrderDetail", "EstimateDetail" })
            rows << column(QStringLiteral("SELECT InvDetKey || ':' || InvNomer || ':' || Description FROM %1"
                                          " ORDER BY InvDetKey")
                               .arg(QLatin1String(table)));
        // COALESCE turns a null number into '-' because concatenating a null yields null in SQL.
        rows << column(QStringLiteral("SELECT PKey || ':' || COALESCE(InvNomer, '-') || ':' || COALESCE(SOrdNomer, '-')"
                                      " || ':' || COALESCE(EstimateNomer, '-') FROM LastNum"));
        rows << column(QStringLiteral("SELECT ProductKey || ':' || FullName FROM Product ORDER BY ProductKey"));
        rows << column(QStringLiteral("SELECT PayDetKey || ':' || Payment || ':' || InvKey FROM PaymentDetail"
                                      " ORDER BY PayDetKey"));
        return rows;
    }

    // Line writes of `event` ("INSERT", "UPDATE") fail from now on.
    void refuseLineWrites(const char *event)
    {
        const QString when = QLatin1String(event);
        // SQLite takes the trigger body inline with RAISE(ABORT).
        if (db().engine() == db::Engine::Sqlite) {
            run(QStringLiteral("CREATE TRIGGER refuse_line BEFORE %1 ON InvoiceDetail"
                               " BEGIN SELECT RAISE(ABORT, 'line refused'); END")
                    .arg(when));
            return;
        }
        // On any other engine the trigger needs a plpgsql function, which has to be created before
        // the trigger that names it.
        run(QStringLiteral("CREATE FUNCTION refuse_line() RETURNS trigger AS $$"
                           " BEGIN RAISE EXCEPTION 'line refused'; END $$ LANGUAGE plpgsql"));
        run(QStringLiteral("CREATE TRIGGER refuse_line BEFORE %1 ON InvoiceDetail"
                           " FOR EACH ROW EXECUTE FUNCTION refuse_line()")
                .arg(when));
    }
    void allowLineWrites()
    {
        // SQLite drops a trigger by name alone, while the other engine also needs the table.
        run(db().engine() == db::Engine::Sqlite ? QStringLiteral("DROP TRIGGER refuse_line")
                                                : QStringLiteral("DROP TRIGGER refuse_line ON InvoiceDetail"));
    }
};

}  // namespace tiz::test
