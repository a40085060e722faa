#include "exchange/qbimport/runs/qbimportrun.h"
#include "qbimportfixture.h"
#include "qbpeergenerated.h"

#include <QDomElement>
#include <QSet>

using namespace tiz;

namespace {

// Every table an import writes, with its key.
const QList<std::pair<QString, QString>> kImportedTables {
    { "CustomerType", "PKey" }, { "VendorType", "PKey" }, { "JobType", "PKey" },
    { "JobStatus", "PKey" }, { "PaymentTerms", "PKey" }, { "SalesTaxCode", "PKey" },
    { "ShipMethod", "PKey" }, { "Warehouse", "PKey" }, { "Customer", "CustomerKey" },
    { "Vendor", "VendorKey" }, { "Product", "ProductKey" }, { "ProductSet", "Pkey" },
    { "Invoice", "InvKey" }, { "InvoiceDetail", "InvDetKey" }, { "Receiver", "ReceiverKey" },
    { "ReceiverDetail", "RecDetKey" }, { "POrder", "POrdKey" }, { "POrderDetail", "POrdDetKey" },
};

class GeneratedCompany : public test::QbImportTest
{
protected:
    void SetUp() override
    {
        QbImportTest::SetUp();
        test::generateCompany(peer.company(), size);
    }

    void importEverything()
    {
        for (const char *mode : { "Invoice", "Bill", "POrder" }) {
            qb::QbImportRun importRun(db(), { QString::fromLatin1(mode), true, {}, {} });
            importRun.run();
        }
    }

    // Each table's rows, every column as text, in key order.
    QMap<QString, QStringList> dump()
    {
        QMap<QString, QStringList> tables;
        for (const auto &[table, key] : kImportedTables)
            tables[table] = rows(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, key));
        return tables;
    }

    // The rows of `after` that `before` lacks, per table, as "table: row".
    static QStringList changedRows(const QMap<QString, QStringList> &before, const QMap<QString, QStringList> &after)
    {
        QStringList changed;
        for (auto table = after.cbegin(); table != after.cend(); ++table) {
            const QSet<QString> old(before[table.key()].cbegin(), before[table.key()].cend());
            const QSet<QString> now(table.value().cbegin(), table.value().cend());
            for (const QString &row : now - old)
                changed << table.key() + ": +" + row;
            for (const QString &row : old - now)
                changed << table.key() + ": -" + row;
        }
        return changed;
    }

    // The lines the reader makes of one transaction: its lines, and for
    // each group its head, its components and its end.
    int lineCount(const QString &retElement, const QString &groupElement, const QString &lineElement)
    {
        int lines = 0;
        for (const QDomElement &txn : peer.company().records(retElement))
            for (QDomElement child = txn.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
                if (child.tagName() == lineElement)
                    ++lines;
                if (child.tagName() == groupElement) {
                    lines += 2;
                    for (QDomElement part = child.firstChildElement(lineElement); !part.isNull();
                         part = part.nextSiblingElement(lineElement))
                        ++lines;
                }
            }
        return lines;
    }

    test::GeneratedCompanySize size { 40, 12, 60, 120, 30, 30 };
};

} // namespace

TEST_F(GeneratedCompany, ImportsWholeASecondRunChangesNothingAThirdShowsJustTheEdits)
{
    importEverything();
    EXPECT_EQ(prompts(), (QStringList { "Program imported 120 invoices from QuickBooks",
                             "Program imported 30 bills from QuickBooks",
                             "Program imported 30 orders from QuickBooks" }));
    EXPECT_EQ(count("Invoice"), size.invoices);
    EXPECT_EQ(count("InvoiceDetail"), lineCount("InvoiceRet", "InvoiceLineGroupRet", "InvoiceLineRet"));
    EXPECT_EQ(count("ReceiverDetail"), lineCount("BillRet", "ItemGroupLineRet", "ItemLineRet"));
    EXPECT_EQ(count("POrderDetail"),
        lineCount("PurchaseOrderRet", "PurchaseOrderLineGroupRet", "PurchaseOrderLineRet"));
    EXPECT_EQ(count("Customer"), int(peer.company().records("CustomerRet").size()));
    // Numbers stay unique: the repeated 1001 and the missing ones are told apart.
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT InvNomer) FROM Invoice").toInteger(), size.invoices);
    EXPECT_EQ(rows("SELECT InvNomer FROM Invoice WHERE InvNomer LIKE '%1001' ORDER BY InvKey"),
        (QStringList { "1001", "000002-1001", "000003-000002-1001" }));
    // Every job and sub-type found its parent, also when it came first.
    EXPECT_EQ(count("Customer WHERE Sublevel = 1 AND Parent = 0"), 0);
    EXPECT_EQ(count("CustomerType WHERE FullName = 'Wholesale:Export' AND Parent > 0"), 1);
    EXPECT_EQ(count("Product WHERE FullName LIKE 'Parts:%' AND Parent = 0"), 0);
    // Lines carry the item's key but never rename it.
    EXPECT_EQ(count("InvoiceDetail d JOIN Product p ON p.ProductKey = d.ProductKey WHERE p.ListID LIKE 'GI-P%' "
                    "AND p.FullName NOT LIKE 'Parts:%'"),
        0);

    const QMap<QString, QStringList> first = dump();
    importEverything();
    EXPECT_EQ(changedRows(first, dump()), QStringList());

    const test::GeneratedEdits edits = test::editGeneratedCompany(peer.company());
    const QMap<QString, QStringList> second = dump();
    qb::QbImportRun(db(), { "Invoice", true, {}, {} }).run();
    QStringList changedTables;
    for (const QString &row : changedRows(second, dump()))
        changedTables << row.section(u':', 0, 0);
    changedTables.removeDuplicates();
    changedTables.sort();
    EXPECT_EQ(changedTables, (QStringList { "Customer", "Invoice", "InvoiceDetail" }));
    EXPECT_EQ(rows("SELECT CustomNomer, FullName FROM Customer WHERE ListID = ?", { edits.renamedCustomerListId }),
        QStringList { edits.newCustomerName + "|" + edits.newCustomerName });
    const QString shortened = scalar("SELECT InvNomer FROM Invoice WHERE TxnID = ?", { edits.shortenedInvoiceTxnId }).toText();
    EXPECT_EQ(count("InvoiceDetail WHERE InvNomer = ?", { shortened }), edits.linesLeft);
    // The renumbered invoice took its lines along: none is left under the old number.
    EXPECT_EQ(scalar("SELECT InvNomer FROM Invoice WHERE TxnID = ?", { edits.renumberedInvoiceTxnId }).toText(),
        edits.newRefNumber);
    EXPECT_GT(count("InvoiceDetail WHERE InvNomer = ?", { edits.newRefNumber }), 0);
    EXPECT_EQ(count("InvoiceDetail WHERE InvNomer = '5004'"), 0);
}

TEST_F(GeneratedCompany, AnInvoiceWithARefusedLineIsLeftOutWholeTheRestGoIn)
{
    if (db().engine() == db::Engine::Sqlite) {
        run("CREATE TRIGGER refuse_line BEFORE INSERT ON InvoiceDetail WHEN NEW.TxnLineID = '7-L2' "
            "BEGIN SELECT RAISE(ABORT, 'line refused'); END");
    } else {
        run("CREATE FUNCTION refuse_line() RETURNS trigger AS $$ BEGIN "
            "IF NEW.TxnLineID = '7-L2' THEN RAISE EXCEPTION 'line refused'; END IF; RETURN NEW; END $$ "
            "LANGUAGE plpgsql");
        run("CREATE TRIGGER refuse_line BEFORE INSERT ON InvoiceDetail FOR EACH ROW EXECUTE FUNCTION refuse_line()");
    }
    qb::QbImportRun(db(), { "Invoice", true, {}, {} }).run();
    EXPECT_EQ(count("Invoice WHERE TxnID = 'GINV-7'"), 0);
    EXPECT_EQ(count("InvoiceDetail WHERE TxnLineID LIKE '7-L%'"), 0);
    EXPECT_EQ(count("Invoice"), size.invoices - 1);
    ASSERT_EQ(prompts().size(), 2);
    EXPECT_EQ(prompts()[0], QString("Program imported %1 invoices from QuickBooks").arg(size.invoices - 1));
    EXPECT_TRUE(prompts()[1].contains("(GINV-7)")) << prompts()[1].toStdString();
    EXPECT_TRUE(prompts()[1].contains("line refused")) << prompts()[1].toStdString();
}
