#pragma once

#include "documents/pos/posfixture.h"

namespace tiz::test {

// A company with the customer Carla, who owes nothing yet, and the
// register's sale to her: two items at 7, paid 14, at the fixture's clock
// (2 March 2026, 14:35:10), stored with its time of day.
class RegisterSaleFixture : public PosFixture
{
protected:
    void SetUp() override
    {
        PosFixture::SetUp();
        if (HasFatalFailure())
            return;
        run(QStringLiteral("INSERT INTO Company (CompanyName, Phone1) VALUES ('Our Co', '555-0100')"));
        carla = insert(QStringLiteral("INSERT INTO Customer (CustomNomer, FullName, CompanyName) VALUES ('C1', 'Carla', "
                                      "'Carla Co')"),
                       {}, QStringLiteral("Customer"), QStringLiteral("CustomerKey"));
        options({ { "Customer", QString::number(carla) } });
    }

    // The sale through the register's own commands; its invoice's key.
    std::int64_t registerSale()
    {
        const std::int64_t item = addItem(QStringLiteral("T1"), QStringLiteral("Tea"), 7, false);
        auto screen = open();
        EXPECT_TRUE(screen->AddItem(2, std::int32_t(item)));
        pay(QStringLiteral("14"));
        screen->cmdReceipt_Click();
        return scalar(QStringLiteral("SELECT InvKey FROM Invoice WHERE Customer = ? AND Total = 14"),
                      { Value(static_cast<long long>(carla)) })
            .toInteger();
    }
    QString invoiceNumber(std::int64_t key)
    {
        return scalar(QStringLiteral("SELECT InvNomer FROM Invoice WHERE InvKey = ?"), { Value(static_cast<long long>(key)) })
            .toText()
            .trimmed();
    }

    std::int64_t carla = 0;
};

}  // namespace tiz::test
