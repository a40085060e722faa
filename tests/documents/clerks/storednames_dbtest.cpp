// Two clerks on one company: a stored document or payment is reopened here
// and pointed at a row no document names yet (another customer or vendor,
// ship via, terms, a tax item, a location, a payment method); the other
// clerk deletes that row from its list before Save is pressed. The save is
// refused naming the row, the stored document keeps what it named, and the
// window keeps what the clerk chose, still to be saved.

#include "documents/clerks/twoclerksfixture.h"

#include "documents/frame/documentkind.h"
#include "documents/purchasing/receiving/receivinginstaller.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

using tiz::Value;
using tiz::documents::DocumentEditor;
using tiz::lists::RecordDeleter;

namespace {

class StoredNamesDbTest : public tiz::test::TwoClerksFixture
{
protected:
    void SetUp() override
    {
        TwoClerksFixture::SetUp();
        if (HasFatalFailure())
            return;
        tiz::documents::installReceivingEditor({});
    }

    // A document of `kind` stored through its editor, then opened again.
    std::unique_ptr<DocumentEditor> storedAndReopened(const QString &kind)
    {
        auto storing = newInvoice(kind);
        storing->cmdUpdate_Click();
        EXPECT_FALSE(storing->pbNew) << responder.lastPrompt().toStdString();
        auto e = std::make_unique<DocumentEditor>(db());
        e->pbRegim = kind;
        e->pbInvKey = storing->pbInvKey;
        e->pbNew = false;
        EXPECT_TRUE(e->Form_Load()) << responder.lastPrompt().toStdString();
        return e;
    }

    void forgetDocuments()
    {
        for (const char *table : { "InvoiceDetail", "Invoice", "OrderDetail", "SOrder", "EstimateDetail", "Estimate",
                                   "POrderDetail", "POrder", "ReceiverDetail", "Receiver", "PaymentDetail", "Payment",
                                   "PaymentDetailVen", "PaymentVen" })
            run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }

    // The other clerk deletes `record` from the list `list`; then this
    // clerk's Save is refused, in one message naming `told`.
    void deletedThenRefused(DocumentEditor &e, const char *list, std::int64_t record, const QString &told)
    {
        const RecordDeleter::Result deleted = deleteRecord(list, record);
        ASSERT_EQ(deleted.outcome, RecordDeleter::Outcome::Deleted)
            << deleted.message.toStdString() << tiz::test::errorsOf(*otherClerk).toStdString();
        const int shown = responder.messages().size();
        e.cmdUpdate_Click();
        ASSERT_EQ(responder.messages().size(), shown + 1);
        EXPECT_TRUE(responder.lastPrompt().startsWith(
            QStringLiteral("The %1 could not be saved: %2 has been deleted by another user meanwhile.")
                .arg(tiz::documents::documentNoun(*e.kind()), told)))
            << responder.lastPrompt().toStdString();
    }

    // The stored header's `column`, read apart from the window.
    Value storedColumn(const char *table, const char *keyColumn, const char *column, std::int64_t stored)
    {
        return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                          .arg(QLatin1String(column), QLatin1String(table), QLatin1String(keyColumn)),
                      { key(stored) });
    }
};

// What the clerk points the stored document at: the row is made here, named
// by no document, and the list it is deleted from.
struct NamedAnew
{
    const char *list;  // the other clerk's list
    const char *told;  // how the refusal names it
    std::function<std::int64_t()> add;
};

// Every kind of document with each header column that names a list row:
// chosen anew on the stored document, deleted meanwhile, Save refused.
TEST_F(StoredNamesDbTest, AStoredDocumentPointedAtARowDeletedMeanwhileIsRefusedNamingIt)
{
    const auto party = [this](const char *table) {
        return [this, table] { return addParty(QLatin1String(table), QStringLiteral("N1"), QStringLiteral("Nadia")); };
    };
    const NamedAnew customer { "Customer", "customer N1 (Nadia Ltd)", party("Customer") };
    const NamedAnew vendor { "Vendor", "vendor N1 (Nadia Ltd)", party("Vendor") };
    const NamedAnew raft { "ShipVia", "shipping method Raft",
                           [this] { return addListRow("ShipMethod", "ShippingMethod", "Raft"); } };
    const NamedAnew net17 { "PaymentTerms", "payment terms Net 17 days",
                            [this] { return addListRow("PaymentTerms", "PaymentTerm", "Net 17 days"); } };
    const NamedAnew shells { "PaymentMethod", "payment method Shells",
                             [this] { return addListRow("PaymentMethod", "PaymentMethod", "Shells"); } };
    const NamedAnew county { "Product", "tax item County Tax", [this] { return addProduct("CT", "County Tax", 10); } };
    const NamedAnew dock { "Warehouse", "location Dock", [this] {
                              return insert(QStringLiteral("INSERT INTO Warehouse (FullName, InActive) VALUES ('Dock', 0)"),
                                            {}, QStringLiteral("Warehouse"), QStringLiteral("PKey"));
                          } };
    // The clerk's choice, through the window: the party as its picker gives
    // it, a box's entry from its list.
    using Choose = std::function<void(DocumentEditor &, std::int64_t)>;
    const Choose takeParty = [](DocumentEditor &e, std::int64_t chosen) {
        ASSERT_TRUE(e.party()->takeParty(std::int32_t(chosen))) << "party";
    };
    const auto entryOf = [](QComboBox *DocumentEditor::*box, const char *text) {
        return Choose([box, text](DocumentEditor &e, std::int64_t) { choose(e.*box, QLatin1String(text)); });
    };
    const Choose firstTax = [](DocumentEditor &e, std::int64_t) { choose(e.cmbTax[1], QStringLiteral("County Tax")); };
    struct Case
    {
        const char *kind, *table, *keyColumn, *column;
        const NamedAnew &named;
        Choose choose;
    };
    const Case cases[] = {
        { "Invoice", "Invoice", "InvKey", "Customer", customer, takeParty },
        { "Invoice", "Invoice", "InvKey", "ShipMethod", raft, entryOf(&DocumentEditor::cmbShipVia, "Raft") },
        { "Invoice", "Invoice", "InvKey", "TermPkey", net17, entryOf(&DocumentEditor::cmbPaymentTerms, "Net 17 days") },
        { "Invoice", "Invoice", "InvKey", "Warehouse", dock, entryOf(&DocumentEditor::cmbWarehouse, "Dock") },
        { "SaleReceipt", "Invoice", "InvKey", "Customer", customer, takeParty },
        { "SaleReceipt", "Invoice", "InvKey", "TermPkey", shells,
          entryOf(&DocumentEditor::cmbPaymentTerms, "Shells") },
        { "Estimate", "Estimate", "InvKey", "Customer", customer, takeParty },
        { "Estimate", "Estimate", "InvKey", "ShipMethod", raft, entryOf(&DocumentEditor::cmbShipVia, "Raft") },
        { "Order", "SOrder", "InvKey", "Customer", customer, takeParty },
        { "Order", "SOrder", "InvKey", "TermPkey", net17, entryOf(&DocumentEditor::cmbPaymentTerms, "Net 17 days") },
        { "POrder", "POrder", "POrdKey", "Vendor", vendor, takeParty },
        { "POrder", "POrder", "POrdKey", "ShipMethod", raft, entryOf(&DocumentEditor::cmbShipVia, "Raft") },
        { "POrder", "POrder", "POrdKey", "TaxCode", county, firstTax },
        { "Receiver", "Receiver", "ReceiverKey", "Vendor", vendor, takeParty },
        { "Receiver", "Receiver", "ReceiverKey", "TermsKey", net17,
          entryOf(&DocumentEditor::cmbPaymentTerms, "Net 17 days") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.column);
        // Made by a clerk before the window opens, named by no document yet.
        const std::int64_t chosen = c.named.add();
        auto e = storedAndReopened(QLatin1String(c.kind));
        ASSERT_FALSE(e->pbNew);
        const std::int64_t stored = e->header(e->keyColumn()).toInteger();
        const Value before = storedColumn(c.table, c.keyColumn, c.column, stored);
        ASSERT_NO_FATAL_FAILURE(c.choose(*e, chosen));
        ASSERT_EQ(e->header(QLatin1String(c.column)).toInteger(), chosen);
        ASSERT_NO_FATAL_FAILURE(deletedThenRefused(*e, c.named.list, chosen, QLatin1String(c.named.told)));
        EXPECT_EQ(storedColumn(c.table, c.keyColumn, c.column, stored).toInteger(), before.toInteger());
        EXPECT_EQ(count(QStringLiteral("%1 WHERE %2 = ?").arg(QLatin1String(c.table), QLatin1String(c.column)),
                        { key(chosen) }),
                  0);
        EXPECT_FALSE(e->pbNew);
        EXPECT_TRUE(e->cmdUpdate->isEnabled());
        EXPECT_EQ(e->header(QLatin1String(c.column)).toInteger(), chosen);
        forgetDocuments();
    }
}

// A stored payment with no applications, so its party may change: its
// customer or vendor chosen anew through its party command, or its payment
// method from its box, deleted meanwhile. Save is refused naming it; the
// stored payment keeps its party, method and deposit; the window keeps the
// choice.
TEST_F(StoredNamesDbTest, AStoredPaymentPointedAtARowDeletedMeanwhileIsRefusedNamingIt)
{
    const std::int64_t check = addListRow("PaymentMethod", "PaymentMethod", "Cheque");
    struct Case
    {
        const char *kind, *partyTable;
        bool party;  // else the method
        const char *told;
    };
    const Case cases[] = {
        // The party as its box shows it once chosen in the list: by its number.
        { "Payment", "Customer", true, "customer N1 (Nadia Ltd)" },
        { "Payment", "Customer", false, "payment method Shells" },
        { "PaymentVen", "Vendor", true, "vendor N1 (Nadia Ltd)" },
        { "PaymentVen", "Vendor", false, "payment method Shells" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.party ? " party" : " method"));
        const QString kind = QLatin1String(c.kind);
        const std::int64_t owner = QLatin1String(c.partyTable) == QLatin1String("Vendor") ? vera : carla;
        std::int64_t stored = 0;
        {
            auto storing = open(kind, -1, std::int32_t(owner));
            choose(storing->cmbPaymentMethod, QStringLiteral("Cheque"));
            type(storing->txtFields[8], QStringLiteral("50"));
            ASSERT_TRUE(storing->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
            stored = storing->pbPaymentKey.toLongLong();
        }
        // Made by a clerk before the window opens, named by no payment yet.
        const std::int64_t chosen = c.party
                                        ? addParty(QLatin1String(c.partyTable), QStringLiteral("N1"), QStringLiteral("Nadia"))
                                        : addListRow("PaymentMethod", "PaymentMethod", "Shells");
        auto e = open(kind, stored);
        const char *column = c.party ? "Customer" : "PaymentMethod";
        if (c.party) {
            // Its Edit menu's entry, which stays open to the clerk.
            QAction *partyList = nullptr;
            for (QAction *action : e->findChildren<QAction *>())
                if (action->text() == QLatin1String("&Customer List"))
                    partyList = action;
            ASSERT_NE(partyList, nullptr);
            picks.push_back(std::int32_t(chosen));
            partyList->trigger();
        } else {
            choose(e->cmbPaymentMethod, QStringLiteral("Shells"));
        }
        ASSERT_EQ(e->header(QLatin1String(column)).toInteger(), chosen);
        const RecordDeleter::Result deleted = deleteRecord(c.party ? c.partyTable : "PaymentMethod", chosen);
        ASSERT_EQ(deleted.outcome, RecordDeleter::Outcome::Deleted)
            << deleted.message.toStdString() << tiz::test::errorsOf(*otherClerk).toStdString();

        const int shown = responder.messages().size();
        EXPECT_FALSE(e->cmdUpdate_Click());
        ASSERT_EQ(responder.messages().size(), shown + 1);
        EXPECT_TRUE(responder.lastPrompt().startsWith(
            QStringLiteral("The payment could not be saved: %1 has been deleted by another user meanwhile.")
                .arg(QLatin1String(c.told))))
            << responder.lastPrompt().toStdString();
        const auto storedValue = [&](const char *of) {
            return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE PaymentKey = ?").arg(QLatin1String(of), kind),
                          { key(stored) });
        };
        EXPECT_EQ(storedValue("Customer").toInteger(), owner);
        EXPECT_EQ(storedValue("PaymentMethod").toInteger(), check);
        EXPECT_DOUBLE_EQ(storedValue("Deposit").toDouble(), 50);
        EXPECT_FALSE(e->pbNew);
        EXPECT_TRUE(e->cmdUpdate->isEnabled());
        EXPECT_EQ(e->header(QLatin1String(column)).toInteger(), chosen);
        EXPECT_EQ(e->txtFields[8]->text().toDouble(), 50);
        forgetDocuments();
    }
}

}  // namespace

namespace {

// An invoice, new or stored, given the customer Dora: the invoice takes her
// sales-tax code Z with her. Before Save the other clerk moves Dora to
// another code and deletes Z from the tax-code list (no customer names it
// now). Save is refused naming the code; nothing names it.
TEST_F(StoredNamesDbTest, AnInvoiceTakingATaxCodeDeletedMeanwhileWithItsCustomerIsRefusedNamingIt)
{
    for (const bool stored : { false, true }) {
        SCOPED_TRACE(stored ? "stored" : "new");
        const std::int64_t zone = insert(QStringLiteral("INSERT INTO SalesTaxCode (TaxCode, Description, Taxable, "
                                                        "InActive, ListID) VALUES ('Z', 'Zone', 1, 0, '')"),
                                         {}, QStringLiteral("SalesTaxCode"), QStringLiteral("PKey"));
        const std::int64_t dora = addParty(QStringLiteral("Customer"), QStringLiteral("D1"), QStringLiteral("Dora"));
        // Held in QuickBooks, she keeps her own code on the invoice.
        run(QStringLiteral("UPDATE Customer SET ListID = '80000-1', SalesTaxCode = ? WHERE CustomerKey = ?"),
            { key(zone), key(dora) });
        std::unique_ptr<DocumentEditor> e = stored ? storedAndReopened(QStringLiteral("Invoice"))
                                                   : newInvoice(QStringLiteral("Invoice"));
        const std::int64_t invoice = stored ? e->header(e->keyColumn()).toInteger() : 0;
        ASSERT_TRUE(e->party()->takeParty(std::int32_t(dora)));
        ASSERT_EQ(e->header(QStringLiteral("TaxCodeCust")).toInteger(), zone);
        {
            const tiz::test::FixtureWrites fixture;
            ASSERT_TRUE(otherClerk->execute(QStringLiteral("UPDATE Customer SET SalesTaxCode = 0 WHERE CustomerKey = ?"),
                                            { key(dora) }));
        }
        ASSERT_NO_FATAL_FAILURE(deletedThenRefused(*e, "CustomerTax", zone, QStringLiteral("sales tax code Z")));
        EXPECT_EQ(count(QStringLiteral("Invoice WHERE TaxCodeCust = ? OR Customer = ?"), { key(zone), key(dora) }), 0);
        EXPECT_EQ(count(QStringLiteral("Invoice")), stored ? 1 : 0);
        if (stored) {
            EXPECT_EQ(storedColumn("Invoice", "InvKey", "Customer", invoice).toInteger(), carla);
        }
        EXPECT_EQ(e->pbNew, !stored);
        EXPECT_TRUE(e->cmdUpdate->isEnabled());
        EXPECT_EQ(e->header(QStringLiteral("TaxCodeCust")).toInteger(), zone);
        e.reset();
        forgetDocuments();
    }
}

}  // namespace
