#pragma once

#include "documents/stockmove/stockmovefixture.h"

#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"

#include <memory>

namespace tiz::test {

// Two clerks on one company with a workshop: locations Hall and Yard (with
// an address), a Table assembled from Legs and a Top, and the other
// clerk's connection of her own.
class StockMoveClerksTest : public StockMoveTest
{
protected:
    void SetUp() override
    {
        StockMoveTest::SetUp();
        if (HasFatalFailure())
            return;
        // A work order asks whether its lines become the assembly's
        // composition: not answered yes, they do not.
        responder.setDefaultMessageAnswer(ui::vbOK);
        hall = addLocation(QStringLiteral("Hall"));
        yard = addLocation(QStringLiteral("Yard"), { QStringLiteral("1 Yard Lane") });
        table = addItem({ "T-100", "Table", 12, 99, 40 });
        leg = addItem({ "L-1", "Leg", 2, 5, 2 });
        top = addItem({ "P-1", "Top", 2, 30, 20 });
        otherClerk = database.openAnother();
        ASSERT_TRUE(otherClerk && otherClerk->isOpen());
    }

    // How many tables a new order makes (a work order) and how many legs
    // and tops its lines move.
    struct OrderSize
    {
        int tables;
        double legs, tops;
    };

    // A new order of `kind` as a clerk fills it in (a work order its
    // assembly, made at 150; a transfer its source, Hall), to the
    // destination Yard, with a line of legs at 5 and one of tops at 80.
    std::unique_ptr<documents::DocumentEditor> newOrder(const char *kind, OrderSize size)
    {
        const bool workOrder = QLatin1String(kind) == QLatin1String("WorkOrder");
        auto e = openOrder(kind, -1, workOrder);
        activate(*e);
        if (workOrder) {
            header(*e).txtProductNomer->setText(QStringLiteral("Table"));
            assembly(*e).txtProductNomer_LostFocus();
            EXPECT_EQ(assembly(*e).mbAssemblyKey, table);
            header(*e).txtQuantity->setText(QString::number(size.tables));
            header(*e).txtPrice->setText(QStringLiteral("150"));
        } else {
            e->cmbWarehouse->setCurrentIndex(e->cmbWarehouse->findText(QStringLiteral("Hall")));
            e->setHeader(QStringLiteral("Warehouse"), Value(static_cast<long long>(hall)));
        }
        chooseDestination(*e, "Yard");
        setLines(*e, { { "L-1", size.legs, 5, leg }, { "P-1", size.tops, 80, top } });
        return e;
    }

    std::int64_t hall = 0, yard = 0, table = 0, leg = 0, top = 0;
    std::unique_ptr<db::Connection> otherClerk;
};

}  // namespace tiz::test
