#pragma once

#include "core/balances/balancekeeper.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "support/testdatabase.h"

#include <QString>
#include <gtest/gtest.h>

#include <functional>

namespace tiz::test {

// Runs `write` in a transaction of `db` and commits it, the keeper storing
// the invoice's balance after it when `kept`.
inline void commitWatched(db::Connection &db, long long invoice, const std::function<bool()> &write, bool kept)
{
    db::Transaction transaction(db);
    ASSERT_TRUE(transaction.isActive());
    ASSERT_TRUE(write()) << errorsOf(db).toStdString();
    if (kept) {
        core::BalanceKeeper keeper;
        keeper.add(QStringLiteral("Invoice"), invoice);
        ASSERT_TRUE(keeper.store(db)) << errorsOf(db).toStdString();
    }
    ASSERT_TRUE(transaction.commit()) << errorsOf(db).toStdString();
}

}  // namespace tiz::test
