#pragma once

#include "documents/payments/paymentfixture.h"

#include "documents/frame/documenteditor.h"
#include "documents/frame/party/partyheader.h"
#include "documents/purchasing/order/purchaseorderinstaller.h"
#include "documents/purchasing/receiving/receivinginstaller.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

#include <memory>

namespace tiz::test {

// Two clerks on one company, each on a connection of her own, with the
// item Widget (W1) and the editor of every document kind.
class WidgetClerksFixture : public PaymentFixture
{
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        if (HasFatalFailure())
            return;
        documents::registerPurchaseOrderKind();
        documents::installReceivingEditor({});
        item = insert(widgetInsert(), {}, QStringLiteral("Product"), QStringLiteral("ProductKey"));
        otherClerk = database.openAnother();
        ASSERT_TRUE(otherClerk && otherClerk->isOpen());
    }

    // The statement that stores the Widget.
    virtual QString widgetInsert() const
    {
        return QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, ProdType, NonStock,"
                              " NonDepleting) VALUES ('W1', 'W1', 'Widget', 1, 1, 1)");
    }

    // A new document of `kind` whose party the clerk chose, as the picker's
    // choice copies it, with a line of one Widget; on the other clerk's
    // connection when `on` is given.
    std::unique_ptr<documents::DocumentEditor> newDocument(const QString &kind, std::int64_t party,
                                                           db::Connection *on = nullptr)
    {
        auto editor = std::make_unique<documents::DocumentEditor>(on ? *on : db());
        editor->pbRegim = kind;
        editor->pbInvKey = QStringLiteral("-1");
        editor->pbNew = true;
        EXPECT_TRUE(editor->Form_Load()) << kind.toStdString() << " " << responder.lastPrompt().toStdString();
        EXPECT_TRUE(editor->party()->takeParty(std::int32_t(party))) << responder.lastPrompt().toStdString();
        setLine(*editor);
        return editor;
    }

    // The first line a Widget, as the clerk types it.
    void setLine(documents::DocumentEditor &editor)
    {
        db::Recordset &lines = editor.rsD;
        const std::pair<const char *, Value> line[] = {
            { "ProductCode", QStringLiteral("W1") }, { "Description", QStringLiteral("Widget") },
            { "Quantity", 1.0 },                     { "ProductKey", Value(static_cast<long long>(item)) },
        };
        for (const auto &[column, value] : line) {
            if (const int field = lines.fieldIndex(QLatin1String(column)); field >= 0) {
                EXPECT_TRUE(lines.setValueAt(0, field, value)) << column;
            }
        }
        editor.SetChanged(true);
    }

    std::int64_t item = 0;
    std::unique_ptr<db::Connection> otherClerk;
};

}  // namespace tiz::test
