// "&Paste Invoice": the header fields the document lacks, the summed
// shipping and discount, the lines after a blank first line, and a save that
// moves no payments.
#include "documents/sales/invoicepaste.h"

#include "core/editors/recordpickers.h"
#include "documents/frame/editorfixture.h"
#include "documents/frame/save/salessave.h"
#include "platform/grid/recordsetmodel.h"

#include <QLineEdit>
#include <QPushButton>

using tiz::Value;
using tiz::documents::DocumentEditor;

namespace {

class InvoicePasteTest : public tiz::test::EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (HasFatalFailure())
            return;
        run(QStringLiteral("INSERT INTO Customer (CustomerKey, CustomNomer, FullName, CompanyName)"
                           " VALUES (10, 'C10', 'Anna', 'Anna Ltd')"));
        run(QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Status, Shipping, Discount, FOB,"
                           " ShipTo1, ShipMethod, Comments, TermPkey) VALUES (7, 'I-7', 0, 10, 0, 5, 2, 'Dock', 'Road 1',"
                           " '3', 'from source', 4)"));
        for (auto [code, quantity, price] : { std::tuple { "A", 2.0, 10.0 }, { "B", 1.0, 5.5 } }) {
            const std::int64_t item = insert(
                QStringLiteral("INSERT INTO Product (ProductName, FullName, ProdType, NonStock, NonDepleting)"
                               " VALUES (?, ?, 1, 1, 1)"),
                { Value(QString::fromLatin1(code)), Value(QString::fromLatin1(code)) }, QStringLiteral("Product"),
                QStringLiteral("ProductKey"));
            run(QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, ProductCode, Description, Taxable, Quantity,"
                               " UnitPrice, Extention, Warehouse, Serial, ProductKey)"
                               " VALUES ('I-7', ?, ?, 'N', ?, ?, 0, 1, 'S', ?)"),
                { Value(QString::fromLatin1(code)), Value(QStringLiteral("item ") + QLatin1String(code)), quantity,
                  price, Value(static_cast<long long>(item)) });
        }
        tiz::core::RecordPickers::install(QStringLiteral("InvoiceList"), [this](const tiz::core::PickerRequest &r) {
            pickedFor << r.parent;
            return pick;
        });
    }
    void TearDown() override
    {
        tiz::core::RecordPickers::install(QStringLiteral("InvoiceList"), {});
        EditorFixture::TearDown();
    }
    static QStringList lineCodes(DocumentEditor &editor)
    {
        QStringList codes;
        for (int row = 0; row < editor.rsD.recordCount(); ++row)
            codes << editor.rsD.valueAt(row, editor.rsD.fieldIndex(QStringLiteral("ProductCode"))).toText().trimmed();
        return codes;
    }
    static QString text(DocumentEditor &editor, const char *column)
    {
        return editor.header(QString::fromLatin1(column)).toText();
    }
    static double number(DocumentEditor &editor, const char *column)
    {
        return editor.header(QString::fromLatin1(column)).toDouble();
    }

    tiz::core::PickerResult pick = 7;
    QList<std::int32_t> pickedFor;
};

// Twice into a new estimate: the blank line first, then the lines again;
// the numbers listed, the sums added, the empty fields filled once.
TEST_F(InvoicePasteTest, PastedTwiceIntoANewDocument)
{
    auto editor = open(QStringLiteral("Estimate"));
    editor->setHeader(QStringLiteral("FOB"), QStringLiteral("Mine"));
    editor->setHeader(QStringLiteral("ShipMethod"), QStringLiteral("0"));
    for (int round = 0; round < 2; ++round) {
        responder.answerMessage(tiz::ui::vbYes);
        editor->cmdPaste->click();
    }
    EXPECT_EQ(pickedFor, (QList<std::int32_t> { 0, 10 }));
    const tiz::ui::MessageRequest &question = responder.messages().first();
    EXPECT_EQ(question.prompt, QStringLiteral("Are you sure you want to add records from Invoice?"));
    EXPECT_EQ(question.title, QStringLiteral("Add  Order  "));
    EXPECT_EQ(question.style, tiz::ui::vbYesNo | tiz::ui::vbQuestion | tiz::ui::vbDefaultButton2);
    EXPECT_EQ(lineCodes(*editor), (QStringList { "A", "B", "A", "B" }));
    EXPECT_EQ(text(*editor, "OrdNomer"), QStringLiteral("I-7,I-7"));
    EXPECT_TRUE(editor->header(QStringLiteral("OrdKey")).isNull() || number(*editor, "OrdKey") == 0);
    EXPECT_EQ(number(*editor, "Customer"), 10);
    EXPECT_EQ(editor->txtCustomNomer->text(), QStringLiteral("Anna"));
    EXPECT_EQ(text(*editor, "FOB"), QStringLiteral("Mine"));
    EXPECT_EQ(text(*editor, "ShipMethod"), QStringLiteral("3"));  // 0 names no ship method
    EXPECT_EQ(text(*editor, "ShipTo1"), QStringLiteral("Road 1"));
    EXPECT_EQ(text(*editor, "Comments"), QStringLiteral("from source"));
    EXPECT_EQ(number(*editor, "TermPkey"), 4);
    EXPECT_DOUBLE_EQ(number(*editor, "Shipping"), 10);
    EXPECT_DOUBLE_EQ(number(*editor, "Discount"), 4);
    const int amount = editor->rsD.fieldIndex(QStringLiteral("Extention"));
    EXPECT_DOUBLE_EQ(editor->rsD.valueAt(0, amount).toDouble(), 20);
    EXPECT_DOUBLE_EQ(editor->rsD.valueAt(3, amount).toDouble(), 5.5);
    EXPECT_EQ(editor->rsD.valueAt(2, editor->rsD.fieldIndex(QStringLiteral("Serial"))).toText(), QStringLiteral("S"));
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());
    EXPECT_EQ(count(QStringLiteral("EstimateDetail")), 0);
}

// No, or no choice in the picker, changes nothing.
TEST_F(InvoicePasteTest, NoOrNothingChosenChangesNothing)
{
    auto editor = open(QStringLiteral("Invoice"));
    responder.answerMessage(tiz::ui::vbNo);
    editor->cmdPaste->click();
    pick = std::nullopt;
    editor->cmdPaste->click();
    EXPECT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(lineCodes(*editor), QStringList { QString() });
    EXPECT_TRUE(text(*editor, "OrdNomer").isEmpty());
    EXPECT_FALSE(editor->cmdUpdate->isEnabled());
}

// Saved, the pasted invoice moves no payments: a sales order whose key is
// the invoice's keeps its prepayment.
TEST_F(InvoicePasteTest, SavedPasteMovesNoPayments)
{
    run(QStringLiteral("INSERT INTO SOrder (InvKey, InvNomer, Customer, Status) VALUES (7, 'S-7', 10, 0)"));
    run(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount, BalanceDue)"
                       " VALUES ('P1', 'Order', 7, 'S-7', 30, 0)"));
    auto editor = open(QStringLiteral("Invoice"));
    tiz::documents::InvoicePaste::of(*editor)->paste(7);
    const int asked = responder.messages().size();
    editor->cmdUpdate_Click();
    EXPECT_EQ(responder.messages().size(), asked) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE OrdNomer = 'I-7'")), 1);
    EXPECT_EQ(count(QStringLiteral("PaymentDetail WHERE Payment = 'Order' AND InvKey = 7")), 1);
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE InvNomer <> 'I-7'")), 2);
}

// The ship method is the source's while the document's names none (empty
// or 0); a chosen one stays. Saved, the header reads back the same.
TEST_F(InvoicePasteTest, ShipMethodTakenWhileNoneIsChosen)
{
    const struct
    {
        Value own;
        double expected;
    } cases[] = { { Value(0), 3 }, { Value(), 3 }, { Value(QStringLiteral(" ")), 3 }, { Value(2), 2 } };
    int saved = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.own.toText().toStdString());
        auto editor = open(QStringLiteral("Invoice"));
        editor->setHeader(QStringLiteral("ShipMethod"), c.own);
        ASSERT_TRUE(tiz::documents::InvoicePaste::of(*editor)->paste(7));
        EXPECT_DOUBLE_EQ(number(*editor, "ShipMethod"), c.expected);
        const QString invoice = text(*editor, "InvNomer");
        editor->cmdUpdate_Click();
        ++saved;
        ASSERT_EQ(count(QStringLiteral("Invoice")), 1 + saved) << responder.lastPrompt().toStdString();
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ShipMethod FROM Invoice WHERE InvNomer = ?"), { invoice })
                             .toDouble(),
                         c.expected);
    }
}

}  // namespace
