/*
 * Tests copying other documents into a stock-move editor. The menu entry named
 * mnuCorrespondingOrder copies a stored sales order's header fields and lines, and the Paste
 * button copies a stored transfer's lines only. Each test sets the document picker's answer,
 * queues Yes or No for the confirmation, runs the action, then compares header fields and grid
 * rows. storedRows shows nothing is written before Save, and the first test goes on to save and
 * checks which produced row the work order is linked to. TearDown removes the InvoiceList picker
 * so a test's answer does not carry into later tests.
 */
#include "documents/stockmove/stockmovefixture.h"

#include "core/values/fieldvalues.h"
#include "documents/stockmove/stockmovecopies.h"
#include "platform/ui/dialogs.h"

#include <QAction>
#include <QLineEdit>

using tiz::Value;
using tiz::documents::DocumentEditor;

namespace {

using tiz::test::OrderLine;

// Both questions are matched by exact text, so wording changes in the editor must be made here
// too.
const QString kOrderQuestion = QStringLiteral("Are you sure you want to add records from Sale Order?");
const QString kTransferQuestion = QStringLiteral("Are you sure you want to add records from Transfer Order?");

class StockMoveCopiesTest : public tiz::test::StockMoveTest
{
protected:
    void SetUp() override
    {
        StockMoveTest::SetUp();
        if (HasFatalFailure())
            return;
        responder.setDefaultMessageAnswer(tiz::ui::vbOK);
        hall = addLocation(QStringLiteral("Hall"));
        yard = addLocation(QStringLiteral("Yard"));
        table = addItem({ "T-100", "Table", 12, 99, 40 });
        // Legs and tops are plain kind 2 items here, so the copied lines keep the quantities and
        // prices of the order lines.
        leg = addItem({ "L-1", "Leg", 2, 5, 2 });
        top = addItem({ "P-1", "Top", 2, 30, 20 });
        acme = addCustomer(QStringLiteral("Acme Builders"));
    }
    void TearDown() override
    {
        // The InvoiceList picker is reset before the base TearDown, undoing whatever
        // documentPickerAnswers installed.
        tiz::core::RecordPickers::install(QStringLiteral("InvoiceList"), {});
        StockMoveTest::TearDown();
    }

    // The document picker answers with this key (nothing for 0).
    void documentPickerAnswers(std::int64_t key)
    {
        // Each request is recorded in askedDocuments. A key of 0 or less returns an empty result,
        // as if the user chose nothing.
        tiz::core::RecordPickers::install(QStringLiteral("InvoiceList"),
                                          [this, key](const tiz::core::PickerRequest &r) {
                                              askedDocuments.push_back(r);
                                              return key > 0 ? tiz::core::PickerResult(std::int32_t(key))
                                                             : tiz::core::PickerResult();
                                          });
    }

    struct SalesOrder
    {
        // The key is given explicitly, so a test can make it equal to a key in another table.
        std::int64_t key;
        const char *number;
        const char *shipTo1, *shipTo2, *notes, *salesperson;
        double shipping, discount;
    };
    // A stored sales order of Acme's (with the key given) and its lines.
    std::vector<std::int64_t> addSalesOrder(const SalesOrder &order, const std::vector<OrderLine> &lines)
    {
        // Terms is always 'Net 30', which lets a test check that an empty Terms field is filled
        // from the order.
        run(QStringLiteral("INSERT INTO SOrder (InvKey, InvNomer, Customer, ShipTo1, ShipTo2, Notes, Salesperson,"
                           " Terms, Shipping, Discount) VALUES (?, ?, ?, ?, ?, ?, ?, 'Net 30', ?, ?)"),
            { Value(qint64(order.key)), QString::fromUtf8(order.number), Value(qint64(acme)),
              QString::fromUtf8(order.shipTo1), QString::fromUtf8(order.shipTo2), QString::fromUtf8(order.notes),
              QString::fromUtf8(order.salesperson), order.shipping, order.discount });
        std::vector<std::int64_t> keys;
        // Lines are stored taxable 'Y' and described as "ordered " plus the code. Their keys are
        // returned in insertion order, so tests can match each copied line's OrdDetKey.
        for (const OrderLine &line : lines)
            keys.push_back(insert(QStringLiteral("INSERT INTO OrderDetail (InvNomer, ProductKey, ProductCode,"
                                                 " Description, Taxable, Quantity, UnitPrice) VALUES (?, ?, ?, ?,"
                                                 " 'Y', ?, ?)"),
                                  { QString::fromUtf8(order.number), Value(qint64(line.item)),
                                    QString::fromUtf8(line.code), QStringLiteral("ordered ") + line.code,
                                    line.quantity, line.price },
                                  QStringLiteral("OrderDetail"), QStringLiteral("InvDetKey")));
        return keys;
    }
    // How many rows the order tables hold (nothing is written before Save).
    std::int64_t storedRows()
    {
        return scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Invoice) + (SELECT COUNT(*) FROM InvoiceDetail)"
                                     " + (SELECT COUNT(*) FROM ReceiverDetail)"))
            .toInteger();
    }
    // The action is found by object name and must be visible. If it is missing, a failure is
    // recorded without aborting the test.
    static void copySalesOrder(DocumentEditor &e)
    {
        for (QAction *action : e.findChildren<QAction *>())
            if (action->objectName() == QLatin1String("mnuCorrespondingOrder")) {
                EXPECT_TRUE(action->isVisible());
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no Corresponding Sale Order entry";
    }
    static QString text(const DocumentEditor &e, const char *column)
    {
        return Module1::FieldText(e.header(QLatin1String(column))).toText();
    }
    static double number(const DocumentEditor &e, const char *column)
    {
        // FieldNum then NumOrZero makes an empty or null header field read as 0.
        return Module1::NumOrZero(Module1::FieldNum(e.header(QLatin1String(column))));
    }
    bool prompted(size_t from, const QString &prompt) const
    {
        // Only messages from index from onward count, so earlier prompts cannot satisfy the check.
        for (size_t i = from; i < size_t(responder.messages().size()); ++i)
            if (responder.messages()[qsizetype(i)].prompt == prompt)
                return true;
        return false;
    }

    std::vector<tiz::core::PickerRequest> askedDocuments;
    std::int64_t hall = 0, yard = 0, table = 0, leg = 0, top = 0, acme = 0;
};

// Two sales orders copied into a new work order: the order numbers joined
// by ",", the empty header fields filled by the first order that has them,
// shipping and discount summed, the lines added (the first into the blank
// line) with their order lines' keys; nothing stored before Save. The save
// then links the work order only to its own produced row, whatever row
// shares the sales order's key.
TEST_F(StockMoveCopiesTest, SalesOrdersCopiedIntoAWorkOrder)
{
    // RecDetKey 901 deliberately equals the first sales order's key, with quantity 7 in the Hall.
    // The save must leave this row untouched and must not link to it.
    const std::int64_t otherProduced
        = insert(QStringLiteral("INSERT INTO ReceiverDetail (RecDetKey, ReceiverNomer, ProductKey, ToDayReceiv,"
                                " Warehouse, ItemType, Status) VALUES (901, 'm', ?, 7, ?, 12, 0)"),
                 { Value(qint64(table)), Value(qint64(hall)) }, QStringLiteral("ReceiverDetail"),
                 QStringLiteral("RecDetKey"));
    ASSERT_EQ(otherProduced, 901);
    // Shipping 3 + 1.5 = 4.5 and discount −4 + −1 = −5 are the sums expected after both copies.
    const std::vector<std::int64_t> first = addSalesOrder({ 901, "SO-7", "Their street", "Their town", "rush", "Kim",
                                                            3, -4 },
                                                          { { "L-1", 4, 2.5, leg }, { "P-1", 1, 20, top } });
    // The second order's empty ShipTo2 and Notes must not overwrite anything.
    const std::vector<std::int64_t> second
        = addSalesOrder({ 902, "SO-8", "Other street", "", "", "Lee", 1.5, -1 }, { { "L-1", 2, 2.5, leg } });
    auto e = openOrder("WorkOrder", -1, true);
    // This blank line receives the first copied line, so three order lines give three rows, not
    // four.
    ASSERT_EQ(e->rsD.recordCount(), 1);  // the new order's blank line
    // A field already filled must keep its value against both orders' ShipTo2.
    e->setHeader(QStringLiteral("ShipTo2"), QStringLiteral("Mine"));
    const std::int64_t before = storedRows();
    // Each pass picks one order, answers Yes, and must show the confirmation question.
    for (const std::int64_t order : { 901, 902 }) {
        documentPickerAnswers(order);
        responder.answerMessage(tiz::ui::vbYes);
        const size_t from = size_t(responder.messages().size());
        copySalesOrder(*e);
        EXPECT_TRUE(prompted(from, kOrderQuestion));
    }
    ASSERT_EQ(askedDocuments.size(), 2u);
    EXPECT_EQ(askedDocuments[0].regim, QStringLiteral("Order"));
    // The second request's parent is the customer that the first copy set on the header.
    EXPECT_EQ(askedDocuments[1].parent, acme);
    EXPECT_EQ(text(*e, "OrdNomer"), QStringLiteral("SO-7,SO-8"));
    EXPECT_EQ(text(*e, "ShipTo1"), QStringLiteral("Their street"));
    EXPECT_EQ(text(*e, "ShipTo2"), QStringLiteral("Mine"));
    EXPECT_EQ(text(*e, "Notes"), QStringLiteral("rush"));
    EXPECT_EQ(text(*e, "Salesperson"), QStringLiteral("Kim"));
    EXPECT_EQ(text(*e, "Terms"), QStringLiteral("Net 30"));
    EXPECT_DOUBLE_EQ(number(*e, "Shipping"), 4.5);
    EXPECT_DOUBLE_EQ(number(*e, "Discount"), -5);
    EXPECT_EQ(qint64(number(*e, "Customer")), acme);
    // On a work order OrdKey stays 0. Compare the transfer test, where it records the sales
    // order's key.
    EXPECT_DOUBLE_EQ(number(*e, "OrdKey"), 0);
    EXPECT_EQ(e->txtCustomNomer->text(), QStringLiteral("Acme B"));
    struct Line
    {
        std::int64_t orderLine, item;
        const char *code;
        double quantity, price, amount;
    };
    // The amounts are 4 × 2.5 = 10, 1 × 20 = 20 and 2 × 2.5 = 5, which sum to 35.
    const Line expected[] = { { first[0], leg, "L-1", 4, 2.5, 10 },
                              { first[1], top, "P-1", 1, 20, 20 },
                              { second[0], leg, "L-1", 2, 2.5, 5 } };
    ASSERT_EQ(e->rsD.recordCount(), 3);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const Line &l = expected[row];
        EXPECT_EQ(cell(*e, row, "OrdDetKey").toInteger(), l.orderLine);
        EXPECT_EQ(cell(*e, row, "ProductKey").toInteger(), l.item);
        EXPECT_EQ(cell(*e, row, "ProductCode").toText(), QLatin1String(l.code));
        EXPECT_EQ(cell(*e, row, "Description").toText(), QStringLiteral("ordered ") + QLatin1String(l.code));
        EXPECT_EQ(cell(*e, row, "Taxable").toText(), QStringLiteral("Y"));
        EXPECT_DOUBLE_EQ(Module1::NumOrZero(cell(*e, row, "Quantity")), l.quantity);
        EXPECT_DOUBLE_EQ(Module1::NumOrZero(cell(*e, row, "UnitPrice")), l.price);
        EXPECT_DOUBLE_EQ(Module1::NumOrZero(cell(*e, row, "Extention")), l.amount);
    }
    EXPECT_DOUBLE_EQ(number(*e, "SubTotal"), 35 - 5);  // the lines less the summed discount
    EXPECT_EQ(storedRows(), before);

    // An assembly is set through the code box before saving, as a work order's save expects one.
    header(*e).txtProductNomer->setText(QStringLiteral("Table"));
    assembly(*e).txtProductNomer_LostFocus();
    chooseDestination(*e, "Yard");
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    // Each stored line keeps the key of the sales order line it came from, in grid order.
    const auto stored = rows(QStringLiteral("SELECT OrdDetKey FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey"),
                             { e->header(QStringLiteral("InvNomer")) });
    ASSERT_EQ(stored.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(stored[i][0].toInteger(), expected[i].orderLine) << i;
    // After the save, Invoice.OrdKey holds the key of the work order's produced ReceiverDetail
    // row.
    const auto head = rows(QStringLiteral("SELECT OrdKey, OrdNomer FROM Invoice WHERE InvKey = ?"),
                           { Value(e->pbInvKey.toLongLong()) });
    ASSERT_EQ(head.size(), 1u);
    EXPECT_EQ(head[0][1].toText(), QStringLiteral("SO-7,SO-8"));
    const std::int64_t produced = head[0][0].toInteger();
    // The produced row differs from row 901 even though 901 also equals the first sales order's
    // key.
    EXPECT_NE(produced, otherProduced);
    const auto other = rows(QStringLiteral("SELECT ProductKey, ToDayReceiv, Warehouse, ReceiverNomer FROM ReceiverDetail"
                                           " WHERE RecDetKey = ?"),
                            { Value(qint64(otherProduced)) });
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0][0].toInteger(), table);
    // The unrelated row keeps its quantity of 7 and its Hall location.
    EXPECT_DOUBLE_EQ(other[0][1].toDouble(), 7);
    EXPECT_EQ(other[0][2].toInteger(), hall);
    const auto own = rows(QStringLiteral("SELECT ProductKey, ToDayReceiv, Warehouse, ReceiverNomer, ItemType"
                                         " FROM ReceiverDetail WHERE RecDetKey = ?"),
                          { Value(qint64(produced)) });
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0][0].toInteger(), table);
    // The work order's own produced row is for the table, in the Yard destination, with ItemType
    // 12.
    EXPECT_EQ(own[0][2].toInteger(), yard);
    EXPECT_EQ(own[0][3].toText(), QStringLiteral("m"));
    EXPECT_EQ(own[0][4].toInteger(), 12);
    // Exactly two rows remain: the unrelated one and the one this save produced.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ReceiverDetail")).toInteger(), 2);
}

// Into a transfer the sales order's key is recorded as well.
TEST_F(StockMoveCopiesTest, SalesOrderCopiedIntoATransferRecordsItsKey)
{
    addSalesOrder({ 905, "SO-9", "Street", "Town", "note", "Kim", 2, 0 }, { { "P-1", 2, 20, top } });
    auto e = openOrder("Transfer");
    activate(*e);
    // A number already present is kept, and the copied number is appended after a comma.
    e->setHeader(QStringLiteral("OrdNomer"), QStringLiteral("SO-1"));
    documentPickerAnswers(905);
    responder.answerMessage(tiz::ui::vbYes);
    copySalesOrder(*e);
    EXPECT_EQ(text(*e, "OrdNomer"), QStringLiteral("SO-1,SO-9"));
    // Unlike a work order, a transfer records the sales order's key in OrdKey.
    EXPECT_EQ(qint64(number(*e, "OrdKey")), 905);
    EXPECT_DOUBLE_EQ(number(*e, "Shipping"), 2);
    ASSERT_EQ(e->rsD.recordCount(), 1);
    // The single P-1 line fills the blank row: 2 × 20 = 40.
    EXPECT_DOUBLE_EQ(Module1::NumOrZero(cell(*e, 0, "Extention")), 40);
}

// A stored transfer's lines pasted after a typed line, with their
// locations, serials and kinds; the header is left as it was and nothing
// is stored before Save.
TEST_F(StockMoveCopiesTest, TransferPastedKeepsTheHeader)
{
    const std::int64_t stored = addOrder(QStringLiteral("tr-1"), 3, Value(qint64(yard)), Value(0));
    // The stored transfer's Notes, Shipping and OrdNomer are set so the test can show that Paste
    // copies none of them.
    run(QStringLiteral("UPDATE Invoice SET Notes = 'theirs', Shipping = 9, OrdNomer = 'SO-3' WHERE InvKey = ?"),
        { Value(qint64(stored)) });
    addLine(QStringLiteral("tr-1"), QStringLiteral("L-1"), 3, 2);
    addLine(QStringLiteral("tr-1"), QStringLiteral("P-1"), 1, 20);
    const std::int64_t vito = insert(QStringLiteral("INSERT INTO Vendor (VendorNomer, FullName) VALUES ('V4', 'Vito')"),
                                     {}, QStringLiteral("Vendor"), QStringLiteral("VendorKey"));
    // The L-1 line gets a Hall location, a serial, a vendor and a warranty, and the P-1 line gets
    // a Yard location and item kind 4.
    run(QStringLiteral("UPDATE InvoiceDetail SET Warehouse = ?, Serial = 'SN-1', ProductKey = ?, VendorK = ?,"
                       " Warranty = ? WHERE ProductCode = 'L-1'"),
        { Value(qint64(hall)), Value(qint64(leg)), Value(qint64(vito)), Value(QDate(2027, 1, 31)) });
    run(QStringLiteral("UPDATE InvoiceDetail SET Warehouse = ?, ProductKey = ?, ItemType = 4 WHERE ProductCode = 'P-1'"),
        { Value(qint64(yard)), Value(qint64(top)) });
    auto e = openOrder("Transfer");
    activate(*e);
    // This value must survive the paste.
    e->setHeader(QStringLiteral("Notes"), QStringLiteral("mine"));
    // The typed line stays first, and the pasted lines follow it.
    setLines(*e, { { "T-100", 1, 40, table } });
    // Pasted lines are expected to carry this transfer's own number, not the stored transfer's
    // number.
    const QString own = text(*e, "InvNomer");
    const std::int64_t before = storedRows();
    documentPickerAnswers(stored);
    responder.answerMessage(tiz::ui::vbYes);
    const size_t from = size_t(responder.messages().size());
    e->cmdPaste->click();
    EXPECT_TRUE(prompted(from, kTransferQuestion));
    ASSERT_EQ(askedDocuments.size(), 1u);
    EXPECT_EQ(askedDocuments[0].regim, QStringLiteral("Transfer"));
    EXPECT_EQ(text(*e, "Notes"), QStringLiteral("mine"));
    EXPECT_EQ(text(*e, "OrdNomer"), QString());
    EXPECT_DOUBLE_EQ(number(*e, "Shipping"), 0);
    EXPECT_DOUBLE_EQ(number(*e, "OrdKey"), 0);
    struct Line
    {
        const char *code;
        std::int64_t item, location;
        const char *serial;
        int kind;
        double amount;
    };
    // Location −1 marks the typed line, whose location, serial and number are not checked. The
    // amounts 40 + 3 × 2 + 20 give the SubTotal of 66.
    const Line expected[] = { { "T-100", table, -1, nullptr, 2, 40 },
                              { "L-1", leg, hall, "SN-1", 2, 6 },
                              { "P-1", top, yard, "", 4, 20 } };
    ASSERT_EQ(e->rsD.recordCount(), 3);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const Line &l = expected[row];
        EXPECT_EQ(cell(*e, row, "ProductCode").toText(), QLatin1String(l.code));
        EXPECT_EQ(cell(*e, row, "ProductKey").toInteger(), l.item);
        EXPECT_EQ(cell(*e, row, "ItemType").toInteger(), l.kind);
        EXPECT_DOUBLE_EQ(Module1::NumOrZero(cell(*e, row, "Extention")), l.amount);
        if (l.location < 0)
            continue;
        EXPECT_EQ(cell(*e, row, "Warehouse").toInteger(), l.location);
        EXPECT_EQ(Module1::FieldText(cell(*e, row, "Serial")).toText(), QLatin1String(l.serial));
        EXPECT_EQ(Module1::FieldText(cell(*e, row, "InvNomer")).toText(), own);
    }
    // The vendor's key is copied, and its name is looked up. The P-1 line has no vendor, so its
    // Vendor field stays empty.
    EXPECT_EQ(cell(*e, 1, "VendorK").toInteger(), vito);
    EXPECT_EQ(Module1::FieldText(cell(*e, 1, "Vendor")).toText(), QStringLiteral("Vito"));
    EXPECT_EQ(Module1::FieldText(cell(*e, 2, "Vendor")).toText(), QString());
    EXPECT_EQ(cell(*e, 1, "Warranty").toDateTime().date(), QDate(2027, 1, 31));
    EXPECT_DOUBLE_EQ(number(*e, "SubTotal"), 66);
    EXPECT_EQ(storedRows(), before);
}

// No choice in the picker asks nothing; No to the question copies nothing.
TEST_F(StockMoveCopiesTest, NothingChosenOrNoCopiesNothing)
{
    addSalesOrder({ 907, "SO-5", "Street", "Town", "note", "Kim", 2, -1 }, { { "P-1", 2, 20, top } });
    auto e = openOrder("WorkOrder", -1, true);
    // First the picker returns nothing, so no question may appear. Then an order is chosen and No
    // is answered. In both cases the row count and header must stay unchanged.
    for (const bool chosen : { false, true }) {
        SCOPED_TRACE(chosen);
        documentPickerAnswers(chosen ? 907 : 0);
        if (chosen)
            responder.answerMessage(tiz::ui::vbNo);
        const size_t from = size_t(responder.messages().size());
        const int lines = e->rsD.recordCount();
        copySalesOrder(*e);
        EXPECT_EQ(prompted(from, kOrderQuestion), chosen);
        EXPECT_EQ(e->rsD.recordCount(), lines);
        EXPECT_EQ(text(*e, "OrdNomer"), QString());
        EXPECT_EQ(text(*e, "ShipTo1"), QString());
        EXPECT_DOUBLE_EQ(number(*e, "Shipping"), 0);
    }
}

}  // namespace
