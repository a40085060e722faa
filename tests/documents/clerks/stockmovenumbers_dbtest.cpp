// Work orders and transfers record their last number too: a window opened
// before others saved stores the lower number it was proposed (free again
// once the list deleted it) and the record stays at the highest.

#include "documents/stockmove/stockmovefixture.h"

#include "core/numbering/numberorder.h"
#include "core/values/fieldvalues.h"
#include "lists/records/documentdeleter.h"
#include "platform/ui/dialogs.h"

#include <QLineEdit>

using tiz::documents::DocumentEditor;
using tiz::lists::DocumentDeleter;

namespace {

class StockMoveNumbersDbTest : public tiz::test::StockMoveTest
{
protected:
    void SetUp() override
    {
        StockMoveTest::SetUp();
        if (HasFatalFailure())
            return;
        // A work order asks whether its lines become the assembly's
        // composition: not answered yes, they do not.
        responder.setDefaultMessageAnswer(tiz::ui::vbOK);
        hall = addLocation(QStringLiteral("Hall"));
        addLocation(QStringLiteral("Yard"));
        table = addItem({ "T-100", "Table", 12, 99, 40 });
        leg = addItem({ "L-1", "Leg", 2, 5, 2 });
    }

    // A new order of `kind` as a clerk fills it in, to "Yard".
    std::unique_ptr<DocumentEditor> newOrder(const char *kind)
    {
        const bool workOrder = QLatin1String(kind) == QLatin1String("WorkOrder");
        auto e = openOrder(kind, -1, workOrder);
        activate(*e);
        if (workOrder) {
            header(*e).txtProductNomer->setText(QStringLiteral("Table"));
            assembly(*e).txtProductNomer_LostFocus();
            header(*e).txtQuantity->setText(QStringLiteral("1"));
        } else {
            e->cmbWarehouse->setCurrentIndex(e->cmbWarehouse->findText(QStringLiteral("Hall")));
            e->setHeader(QStringLiteral("Warehouse"), tiz::Value(static_cast<long long>(hall)));
        }
        chooseDestination(*e, "Yard");
        setLines(*e, { { "L-1", 4, 5, leg } });
        return e;
    }

    QString lastNumber(const char *column)
    {
        return Module1::FieldText(scalar(QStringLiteral("SELECT %1 FROM LastNum").arg(QLatin1String(column))))
            .toText()
            .trimmed();
    }

    std::int64_t hall = 0, table = 0, leg = 0;
};

TEST_F(StockMoveNumbersDbTest, AnOrderSavedUnderALowerNumberLeavesTheLastNumberUsedWhereItWas)
{
    for (const char *kind : { "WorkOrder", "Transfer" }) {
        SCOPED_TRACE(kind);
        auto a = newOrder(kind);
        const QString proposed = a->txtFields[1]->text().trimmed();
        std::vector<std::pair<std::int64_t, QString>> others;
        for (int i = 0; i < 3; ++i) {
            auto other = newOrder(kind);
            ASSERT_TRUE(save(*other)) << responder.lastPrompt().toStdString();
            others.emplace_back(other->pbInvKey.toLongLong(), other->pbInvNomer.trimmed());
        }
        ASSERT_EQ(others.front().second, proposed);
        ASSERT_EQ(DocumentDeleter::remove(db(), QString::fromLatin1(kind), others.front().first).outcome,
                  DocumentDeleter::Outcome::Deleted);
        ASSERT_TRUE(save(*a)) << responder.lastPrompt().toStdString();
        EXPECT_EQ(a->pbInvNomer.trimmed(), proposed);
        EXPECT_EQ(lastNumber(kind), others.back().second);
        auto next = newOrder(kind);
        ASSERT_TRUE(save(*next)) << responder.lastPrompt().toStdString();
        EXPECT_TRUE(tiz::numbering::ranksAbove(next->pbInvNomer, others.back().second))
            << next->pbInvNomer.toStdString();
        EXPECT_EQ(lastNumber(kind), next->pbInvNomer.trimmed());
    }
}

}  // namespace
