/*
 * A base for database tests of the purchase-order editor: SetUp registers the order kind on top of
 * the editor fixture, and helpers then insert vendors and items, open an order in the "POrder"
 * regime, take a vendor through the party header, write grid lines straight into the detail
 * recordset and save through the Update command. The read-back helpers turn stored rows into
 * strings, so a test can compare whole lists at once. The usual order is: add rows, open, choose a
 * vendor, set lines, save, then read back.
 */
#pragma once

#include "documents/frame/documenteditor.h"

#include "documents/frame/editorfixture.h"
#include "documents/frame/party/partyheader.h"
#include "documents/purchasing/order/purchaseorderinstaller.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"

#include <QLineEdit>
#include <memory>
#include <vector>

namespace tiz::test {

// One purchase-order line as the test writes it into the grid.
struct OrderLine
{
    const char *code;
    double quantity;
    double price;
    int itemType;
    std::int64_t productKey;
};

// A company database with never-shown purchase-order editors on it.
class PurchaseOrderTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Registered after the base SetUp, before any test opens an editor in the POrder regime.
        documents::registerPurchaseOrderKind();
    }

    // The default key -1 opens a new order, since pbNew is key < 0 and pbInvKey holds the key as
    // text ("-1"). The vendor goes in as pbCustomer unchanged. A failed Form_Load is only a
    // non-fatal expectation carrying the last prompt, and the editor is still returned.
    std::unique_ptr<documents::DocumentEditor> openOrder(std::int64_t key = -1, std::int32_t vendor = -1)
    {
        auto editor = std::make_unique<documents::DocumentEditor>(db());
        editor->pbRegim = QStringLiteral("POrder");
        editor->pbInvKey = QString::number(key);
        editor->pbNew = key < 0;
        editor->pbCustomer = vendor;
        EXPECT_TRUE(editor->Form_Load()) << responder.lastPrompt().toStdString();
        return editor;
    }

    // A control by the name the order gives it.
    template <typename Widget> static Widget *named(documents::DocumentEditor &editor, const char *name)
    {
        // qobject_cast gives null when no control has that name or it is another widget type, so
        // callers check the pointer.
        return qobject_cast<Widget *>(editor.control(QLatin1String(name)));
    }

    std::int64_t addVendor(const QString &number, const QString &company, double currBalance = 0, bool hold = false)
    {
        // FullName and CompanyName both take `company`, Hold is stored as 1 or 0, and the new
        // VendorKey comes back from insert.
        return insert(QStringLiteral("INSERT INTO Vendor (VendorNomer, FullName, CompanyName, CurrBalance, Hold)"
                                     " VALUES (?, ?, ?, ?, ?)"),
                      { number, company, company, currBalance, hold ? 1 : 0 }, QStringLiteral("Vendor"),
                      QStringLiteral("VendorKey"));
    }

    std::int64_t addItem(const QString &name, double listPrice, int prodType = 2, bool taxPO = true)
    {
        // The sales side is fixed (SalesPrice 99, InvDescription 'sales text', TaxInv 0), while
        // the purchase description is "buy " plus the name, so a test can tell which description a
        // line took.
        return insert(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, PODescription,"
                                     " InvDescription, ListPrice, SalesPrice, TaxPO, TaxInv, ProdType, NonStock,"
                                     " NonDepleting) VALUES (?, ?, ?, ?, 'sales text', ?, 99, ?, 0, ?, 0, 0)"),
                      { name, name, name, QStringLiteral("buy ") + name, listPrice, taxPO ? 1 : 0, prodType },
                      QStringLiteral("Product"), QStringLiteral("ProductKey"));
    }

    // The vendor chosen through the header, as the picker's choice does.
    static void chooseVendor(documents::DocumentEditor &editor, std::int64_t key)
    {
        // ASSERT in a void helper returns from the helper only; the calling test goes on unless it
        // checks for a fatal failure.
        ASSERT_TRUE(editor.party()->takeParty(std::int32_t(key)));
    }

    // Overwrites the grid's lines from the first, adding rows as needed.
    static void setLines(documents::DocumentEditor &editor, const std::vector<OrderLine> &lines)
    {
        db::Recordset &rows = editor.rsD;
        auto set = [&rows](int row, const char *column, const Value &value) {
            // A failed ASSERT leaves only this lambda, so the loop still writes the remaining
            // columns; the streamed column name shows which cell failed.
            ASSERT_TRUE(rows.setValueAt(row, rows.fieldIndex(QLatin1String(column)), value)) << column;
        };
        for (size_t i = 0; i < lines.size(); ++i) {
            const int row = int(i);
            // Rows are appended only past the grid's current count, and grid rows beyond
            // lines.size() are left as they are.
            if (row >= rows.recordCount())
                rows.insertNew(rows.recordCount());
            const OrderLine &l = lines[i];
            set(row, "ProductCode", QString::fromUtf8(l.code));
            set(row, "Description", QStringLiteral("line ") + QString::fromUtf8(l.code));
            set(row, "Taxable", QStringLiteral("N"));
            set(row, "Quantity", l.quantity);
            set(row, "UnitPrice", l.price);
            set(row, "Extention", l.quantity * l.price);
            set(row, "ItemType", l.itemType);
            set(row, "ProductKey", Value(static_cast<long long>(l.productKey)));
        }
    }

    static void save(documents::DocumentEditor &editor)
    {
        // The editor is marked changed before the click, because the lines were written into the
        // recordset directly rather than typed.
        editor.SetChanged(true);
        editor.cmdUpdate_Click();
    }

    // The stored lines of an order: key, then what the save writes, joined
    // by "|" (numbers as numbers, whatever the engine's text of them).
    QStringList storedLines(const QString &number)
    {
        db::Statement rows = db().prepare(QStringLiteral(
            "SELECT POrdDetKey, ProductCode, Description, Taxable, Quantity, UnitPrice, Extention, ProductKey,"
            " ItemType, Warehouse, Customer, Status FROM POrderDetail WHERE POrdNomer = ? ORDER BY POrdDetKey"));
        QStringList lines;
        EXPECT_TRUE(rows.exec({ number }));
        while (rows.next()) {
            QStringList fields;
            for (int c = 0; c < 12; ++c) {
                const Value v = rows.value(c);
                fields << (v.isEmptyOrNull() ? QStringLiteral("~") : v.isNumber() ? QString::number(v.toDouble()) : v.toText());
            }
            lines << fields.join(QLatin1Char('|'));
        }
        return lines;
    }

    QList<std::int64_t> lineKeys(const QString &number)
    {
        QList<std::int64_t> keys;
        for (const QString &key :
             column(QStringLiteral("SELECT POrdDetKey FROM POrderDetail WHERE POrdNomer = ? ORDER BY POrdDetKey"),
                    { number }))
            keys << key.toLongLong();
        return keys;
    }

    // Every row a purchase-order save may write, to show that a refused or
    // failed save wrote nothing.
    QStringList footprint()
    {
        QStringList rows;
        // COALESCE keeps a null column from turning the whole SQL concatenation null, which would
        // otherwise hide a row's other columns.
        rows << column(QStringLiteral("SELECT POrdKey || ':' || POrdNomer || ':' || Vendor FROM POrder ORDER BY POrdKey"));
        rows << column(QStringLiteral("SELECT POrdDetKey || ':' || POrdNomer || ':' || COALESCE(ProductCode, '~')"
                                      " FROM POrderDetail ORDER BY POrdDetKey"));
        // This query has no ORDER BY, so the comparison depends on the engine returning LastNum
        // rows in the same order each time.
        rows << column(QStringLiteral("SELECT PKey || ':' || COALESCE(POrdNomer, '-') FROM LastNum"));
        rows << column(QStringLiteral("SELECT ProductKey || ':' || FullName FROM Product ORDER BY ProductKey"));
        rows << column(QStringLiteral("SELECT RecDetKey || ':' || POrdDetKey FROM ReceiverDetail ORDER BY RecDetKey"));
        return rows;
    }
};

}  // namespace tiz::test
