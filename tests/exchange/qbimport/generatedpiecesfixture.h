#pragma once

#include "exchange/qbimport/pieces/querypieces.h"
#include "qbimportfixture.h"
#include "qbpeergenerated.h"

namespace tiz::test {

// The import's fixture with a generated company of 80 invoices (20
// customers, 30 items), which the import asks for in pieces of so many records.
class GeneratedPiecesTest : public QbImportTest
{
protected:
    explicit GeneratedPiecesTest(int pieceRecords)
        : m_pieceRecords(pieceRecords)
    {
    }
    void SetUp() override
    {
        QbImportTest::SetUp();
        if (HasFatalFailure())
            return;
        GeneratedCompanySize size;
        size.customers = 20;
        size.vendors = 5;
        size.items = 30;
        size.invoices = 80;
        size.bills = 5;
        size.purchaseOrders = 5;
        generateCompany(peer.company(), size);
        qb::QueryPieces::setPieceSize(m_pieceRecords);
    }
    void TearDown() override
    {
        qb::QueryPieces::setPieceSize(0);
        QbImportTest::TearDown();
    }

private:
    int m_pieceRecords;
};

} // namespace tiz::test
