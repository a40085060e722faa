#include "exchange/qbimport/runs/qbimportrun.h"
#include "qbimportfixture.h"

using namespace tiz;

namespace {

// Records the database refuses (a trigger stands for any failing write), and
// the records that refer to them.
class FailedRecords : public test::QbImportTest
{
protected:
    void SetUp() override
    {
        QbImportTest::SetUp();
        peer.company().clear();
    }
    void add(const QString &xml) { ASSERT_TRUE(peer.company().addRecord(xml)); }
    // Runs the mode; lastPrompts() are the messages of this run.
    void importMode(const QString &mode)
    {
        m_firstPrompt = prompts().size();
        qb::QbImportRun(db(), { mode, true, {}, {} }).run();
    }
    QStringList lastPrompts() const { return prompts().mid(m_firstPrompt); }

    // Inserts into the table of the row with that ListID fail with
    // "<table> refused". `wholeTransaction`: the file engine drops the whole
    // transaction with the statement, as it does on some failures.
    void refuseInsert(const QString &table, const QString &listId, bool wholeTransaction = false)
    {
        const QString name = QStringLiteral("refuse_") + table.toLower();
        if (db().engine() == db::Engine::Sqlite) {
            run(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 WHEN NEW.ListID = '%3' "
                               "BEGIN SELECT RAISE(%4, '%2 refused'); END")
                    .arg(name, table, listId, wholeTransaction ? "ROLLBACK" : "ABORT"));
            return;
        }
        run(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN IF NEW.ListID = '%3' THEN "
                           "RAISE EXCEPTION '%2 refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                .arg(name, table, listId));
        run(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW EXECUTE FUNCTION %1()").arg(name, table));
    }
    void allowInserts(const QString &table)
    {
        const QString name = QStringLiteral("refuse_") + table.toLower();
        run(db().engine() == db::Engine::Sqlite ? QStringLiteral("DROP TRIGGER %1").arg(name)
                                                : QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table));
    }
    // The lines of the closing list of records that could not be saved.
    QStringList failureLines() const
    {
        for (const QString &prompt : lastPrompts())
            if (prompt.startsWith(QStringLiteral("These records could not be saved:\n")))
                return prompt.split(u'\n').mid(1);
        return {};
    }

private:
    qsizetype m_firstPrompt = 0;
};

} // namespace

TEST_F(FailedRecords, ACustomerThatFailedStaysAbsentAndWhatRefersToItIsRefusedWhole)
{
    add("<CustomerRet><ListID>C-A</ListID><Name>Baker</Name><FullName>Baker</FullName><Phone>555-0100</Phone></CustomerRet>");
    add("<CustomerRet><ListID>C-B</ListID><Name>Kitchen</Name><FullName>Baker:Kitchen</FullName>"
        "<ParentRef><ListID>C-A</ListID><FullName>Baker</FullName></ParentRef><Sublevel>1</Sublevel></CustomerRet>");
    add("<CustomerRet><ListID>C-C</ListID><Name>Other</Name><FullName>Other</FullName></CustomerRet>");
    add("<InvoiceRet><TxnID>N-1</TxnID><CustomerRef><ListID>C-A</ListID><FullName>Baker</FullName></CustomerRef>"
        "<RefNumber>9</RefNumber><InvoiceLineRet><TxnLineID>L1</TxnLineID><Desc>Bread</Desc><Amount>4</Amount></InvoiceLineRet></InvoiceRet>");
    add("<InvoiceRet><TxnID>N-2</TxnID><CustomerRef><ListID>C-C</ListID><FullName>Other</FullName></CustomerRef>"
        "<RefNumber>10</RefNumber></InvoiceRet>");
    refuseInsert("Customer", "C-A");

    importMode("Invoice");
    EXPECT_EQ(lastPrompts().value(0), "Program imported 1 invoices from QuickBooks");
    EXPECT_EQ(failureLines(), (QStringList { "Customer \"Baker\": Customer refused",
                                  "Customer \"Baker:Kitchen\" refers to Customer \"Baker\" which could not be saved",
                                  "Invoice \"9\" (N-1) refers to Customer \"Baker\" which could not be saved" }));
    // No stand-in for the customer, nothing of the job or the invoice.
    EXPECT_EQ(rows("SELECT ListID, CustomNomer, FullName, Parent FROM Customer ORDER BY CustomerKey"),
        QStringList { "C-C|Other|Other|0" });
    EXPECT_EQ(count("Customer WHERE FullName LIKE 'Baker%'"), 0);
    const QString other = scalar("SELECT CustomerKey FROM Customer WHERE ListID = 'C-C'").toText();
    EXPECT_EQ(rows("SELECT TxnID, InvNomer, Customer FROM Invoice ORDER BY InvKey"), QStringList { "N-2|10|" + other });
    EXPECT_EQ(count("InvoiceDetail"), 0);

    // Once the customer can be saved, a second import brings in all of it.
    allowInserts("Customer");
    importMode("Invoice");
    EXPECT_EQ(lastPrompts(), QStringList { "Program imported 2 invoices from QuickBooks" });
    const QString baker = scalar("SELECT CustomerKey FROM Customer WHERE ListID = 'C-A'").toText();
    EXPECT_EQ(rows("SELECT ListID, CustomNomer, FullName, Phone1, Sublevel, Parent FROM Customer ORDER BY ListID"),
        (QStringList { "C-A|Baker|Baker|555-0100|0|0", "C-B|Kitchen|Baker:Kitchen||1|" + baker, "C-C|Other|Other||0|0" }));
    EXPECT_EQ(rows("SELECT TxnID, InvNomer, Customer FROM Invoice ORDER BY TxnID"),
        (QStringList { "N-1|9|" + baker, "N-2|10|" + other }));
    EXPECT_EQ(rows("SELECT InvNomer, TxnLineID, Description, Extention FROM InvoiceDetail"), QStringList { "9|L1|Bread|4" });
}

TEST_F(FailedRecords, AnItemThatFailedLeavesNoStandInAndAStandInNeverTakesANameAsItsCode)
{
    add("<ItemInventoryRet><ListID>I-A</ListID><Name>Bolt</Name><FullName>Parts:Bolt</FullName>"
        "<SalesDesc>Steel bolt</SalesDesc><SalesPrice>0.5</SalesPrice></ItemInventoryRet>");
    add("<ItemGroupRet><ListID>I-G</ListID><Name>Kit</Name><FullName>Kit</FullName>"
        "<ItemGroupLine><ItemRef><ListID>I-A</ListID><FullName>Parts:Bolt</FullName></ItemRef><Quantity>4</Quantity></ItemGroupLine></ItemGroupRet>");
    add("<ItemGroupRet><ListID>I-H</ListID><Name>Set</Name><FullName>Set</FullName>"
        "<ItemGroupLine><ItemRef><ListID>I-N</ListID><FullName>Later:Nut</FullName></ItemRef><Quantity>2</Quantity></ItemGroupLine></ItemGroupRet>");
    refuseInsert("Product", "I-A");

    importMode("Item");
    EXPECT_EQ(lastPrompts().value(0), "Program imported 1 items from QuickBooks");
    EXPECT_EQ(failureLines(), (QStringList { "Item \"Parts:Bolt\": Product refused",
                                  "Item \"Kit\" refers to Item \"Parts:Bolt\" which could not be saved" }));
    // The component not in the answer stands in by its full name; its code stays the shop's to give.
    EXPECT_EQ(rows("SELECT ListID, ProductCode, FullName, ProdType FROM Product ORDER BY ListID"),
        (QStringList { "I-H||Set|7", "I-N||Later:Nut|0" }));
    EXPECT_EQ(rows("SELECT g.ListID, c.ListID, s.Quantity FROM ProductSet s JOIN Product g ON g.ProductKey = s.ProductGroup "
                   "JOIN Product c ON c.ProductKey = s.Component"),
        QStringList { "I-H|I-N|2" });

    allowInserts("Product");
    importMode("Item");
    EXPECT_EQ(lastPrompts(), QStringList { "Program imported 3 items from QuickBooks" });
    EXPECT_EQ(rows("SELECT ListID, ProductCode, ProductName, FullName, ProdType, InvDescription, SalesPrice FROM Product "
                   "ORDER BY ListID"),
        (QStringList { "I-A||Bolt|Parts:Bolt|2|Steel bolt|0.5", "I-G||Kit|Kit|7||0", "I-H||Set|Set|7||0",
            "I-N|||Later:Nut|0||0" }));
    EXPECT_EQ(rows("SELECT g.ListID, c.ListID, s.Quantity FROM ProductSet s JOIN Product g ON g.ProductKey = s.ProductGroup "
                   "JOIN Product c ON c.ProductKey = s.Component ORDER BY g.ListID"),
        (QStringList { "I-G|I-A|4", "I-H|I-N|2" }));
}

TEST_F(FailedRecords, ARecordWhoseFailureEndsTheWholeTransactionCostsOnlyItself)
{
    for (int i = 1; i <= 6; ++i)
        add(QStringLiteral("<VendorRet><ListID>V-%1</ListID><Name>Vendor %1</Name><Phone>%1</Phone></VendorRet>").arg(i));
    refuseInsert("Vendor", "V-3", true);

    importMode("Vendor");
    EXPECT_EQ(lastPrompts().value(0), "Program imported 5 vendors from QuickBooks");
    EXPECT_EQ(failureLines(), QStringList { "Vendor \"Vendor 3\": Vendor refused" });
    EXPECT_EQ(rows("SELECT ListID, VendorNomer, Phone1 FROM Vendor WHERE ListID LIKE 'V-%' ORDER BY ListID"),
        (QStringList { "V-1|Vendor 1|1", "V-2|Vendor 2|2", "V-4|Vendor 4|4", "V-5|Vendor 5|5", "V-6|Vendor 6|6" }));
    EXPECT_EQ(db().transactionDepth(), 0);
}
