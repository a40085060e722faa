#pragma once

#include "documents/payments/paymentfixture.h"

#include "documents/frame/documenteditor.h"
#include "documents/frame/party/partyheader.h"
#include "documents/purchasing/order/purchaseorderinstaller.h"
#include "lists/engine/listmode.h"
#include "lists/records/documentdeleter.h"
#include "lists/records/recorddeleter.h"

#include <QComboBox>
#include <functional>
#include <memory>
#include <vector>

namespace tiz::test {

// Two clerks on one company, each on a connection of her own: this one's
// windows, the other's lists. The company has a customer, two items, a
// location, terms and a tax item, none of them named by any document yet.
class TwoClerksFixture : public PaymentFixture
{
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        if (HasFatalFailure())
            return;
        documents::registerPurchaseOrderKind();
        carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
        vera = addParty(QStringLiteral("Vendor"), QStringLiteral("V1"), QStringLiteral("Vera"));
        bolt = addProduct("B1", "Bolt", 1);
        nut = addProduct("N1", "Nut", 1);
        stateTax = addProduct("ST", "State Tax", 10);
        run(QStringLiteral("UPDATE Product SET SalesPrice = 7 WHERE ProductKey = ?"), { key(stateTax) });
        hall = insert(QStringLiteral("INSERT INTO Warehouse (FullName, InActive) VALUES ('Hall', 0)"), {},
                      QStringLiteral("Warehouse"), QStringLiteral("PKey"));
        net9 = insert(QStringLiteral("INSERT INTO PaymentTerms (PaymentTerm, InActive) VALUES ('Net 9 days', 0)"), {},
                      QStringLiteral("PaymentTerms"), QStringLiteral("PKey"));
        otherClerk = database.openAnother();
        ASSERT_TRUE(otherClerk && otherClerk->isOpen());
    }

    static Value key(std::int64_t k) { return Value(static_cast<long long>(k)); }

    std::int64_t addProduct(const char *code, const char *name, int prodType)
    {
        return insert(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, ProdType, NonStock,"
                                     " NonDepleting, HoldSales) VALUES (?, ?, ?, ?, 1, 1, 0)"),
                      { QString::fromLatin1(code), QString::fromLatin1(name), QString::fromLatin1(name), prodType },
                      QStringLiteral("Product"), QStringLiteral("ProductKey"));
    }

    // A row of list `table` (ShipMethod, PaymentTerms, PaymentMethod) named by no document.
    std::int64_t addListRow(const char *table, const char *nameColumn, const char *name)
    {
        return insert(QStringLiteral("INSERT INTO %1 (%2, Inactive) VALUES (?, 0)")
                          .arg(QLatin1String(table), QLatin1String(nameColumn)),
                      { QString::fromLatin1(name) }, QLatin1String(table), QStringLiteral("PKey"));
    }

    // A new invoice for Carla (a purchase order or receipt for Vera) at the location
    // Hall with a line of 2 bolts at 5 and one of 3 nuts at 7, as the clerk
    // types them.
    std::unique_ptr<documents::DocumentEditor> newInvoice(const QString &kind = QStringLiteral("Invoice"))
    {
        auto editor = std::make_unique<documents::DocumentEditor>(db());
        editor->pbRegim = kind;
        editor->pbInvKey = QStringLiteral("-1");
        editor->pbNew = true;
        EXPECT_TRUE(editor->Form_Load()) << responder.lastPrompt().toStdString();
        const bool vendor = kind == QLatin1String("POrder") || kind == QLatin1String("Receiver");
        const std::int64_t party = vendor ? vera : carla;
        EXPECT_TRUE(editor->party()->takeParty(std::int32_t(party))) << responder.lastPrompt().toStdString();
        choose(editor->cmbWarehouse, QStringLiteral("Hall"));
        const struct
        {
            const char *code;
            double quantity, price;
            std::int64_t item;
        } lines[] = { { "Bolt", 2, 5, bolt }, { "Nut", 3, 7, nut } };
        db::Recordset &rows = editor->rsD;
        for (int row = 0; row < 2; ++row) {
            if (row >= rows.recordCount())
                rows.insertNew(rows.recordCount());
            const auto &l = lines[row];
            const std::pair<const char *, Value> cells[] = {
                { "ProductCode", QString::fromLatin1(l.code) },
                { "Description", QStringLiteral("a ") + QString::fromLatin1(l.code) },
                { "Quantity", l.quantity },               { "UnitPrice", l.price },
                { "Extention", l.quantity * l.price },    { "ProductKey", key(l.item) },
                { "ItemType", 1 },
            };
            for (const auto &[column, value] : cells)
                EXPECT_TRUE(rows.setValueAt(row, rows.fieldIndex(QLatin1String(column)), value)) << column;
        }
        editor->RecalcTotals();
        editor->SetChanged(true);
        return editor;
    }

    // The invoice of newInvoice(), stored: its key.
    std::int64_t storedInvoice()
    {
        auto e = newInvoice();
        e->cmdUpdate_Click();
        EXPECT_FALSE(e->pbNew) << responder.lastPrompt().toStdString();
        return e->pbInvKey.toLongLong();
    }

    // The other clerk opens invoice `stored` and saves it with `change` made.
    void otherClerkSaves(std::int64_t stored, const std::function<void(documents::DocumentEditor &)> &change)
    {
        auto other = std::make_unique<documents::DocumentEditor>(*otherClerk);
        other->pbRegim = QStringLiteral("Invoice");
        other->pbInvKey = QString::number(stored);
        other->pbNew = false;
        ASSERT_TRUE(other->Form_Load()) << responder.lastPrompt().toStdString();
        change(*other);
        const int before = int(responder.messages().size());
        other->cmdUpdate_Click();
        EXPECT_EQ(int(responder.messages().size()), before) << responder.lastPrompt().toStdString();
    }

    // The other clerk's saves of invoice `stored`, each with notes of its
    // own, one for each read a reader makes of a record that keeps changing
    // (three): given one at each read, the invoice is never read as one.
    std::vector<std::function<void()>> otherClerkSavesAtEveryRead(std::int64_t stored)
    {
        std::vector<std::function<void()>> saves;
        for (const char *notes : { "first", "second", "third" })
            saves.emplace_back([this, stored, notes] {
                otherClerkSaves(stored, [notes](documents::DocumentEditor &other) {
                    ASSERT_TRUE(other.setHeader(QStringLiteral("Notes"), QString::fromLatin1(notes)));
                    other.SetChanged(true);
                });
            });
        return saves;
    }

    // The clerk chooses the entry `text` of `combo`, as from its list.
    static void choose(QComboBox *combo, const QString &text)
    {
        // A tax item's entry begins with its rate.
        const int entry = combo->findText(text, Qt::MatchContains);
        ASSERT_GE(entry, 0) << text.toStdString();
        combo->setCurrentIndex(entry);
        emit combo->activated(entry);
    }

    // The other clerk's Delete in the list of `regim` (Product, Warehouse…).
    lists::RecordDeleter::Result deleteRecord(const char *regim, std::int64_t record)
    {
        const lists::ListMode *mode = lists::findListMode(QLatin1String(regim));
        EXPECT_TRUE(mode) << regim;
        return lists::RecordDeleter::remove(*otherClerk, *mode, record);
    }

    std::int64_t carla = 0, vera = 0, bolt = 0, nut = 0, stateTax = 0, hall = 0, net9 = 0;
    std::unique_ptr<db::Connection> otherClerk;
};

}  // namespace tiz::test
