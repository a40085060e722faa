#pragma once

#include "core/connection/companysettings.h"
#include "qbimportfixture.h"

namespace tiz::test {

// The import's fixture with the peer's company emptied: QuickBooks gives
// only the records the test adds, so that what an import writes is what
// those records make of it. Amounts are kept to the cent, as a company of
// the default settings keeps them, whatever a test before left set.
class EmptyCompanyImportTest : public QbImportTest
{
protected:
    void SetUp() override
    {
        QbImportTest::SetUp();
        if (HasFatalFailure())
            return;
        peer.company().clear();
        Module1::gAmountDecimals = 2;
    }
};

} // namespace tiz::test
