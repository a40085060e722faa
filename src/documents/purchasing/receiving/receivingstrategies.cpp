/*
 * Implements the receipt's KindStrategies hooks, which the editor frame calls. adopt attaches the
 * receipt's commands and extra recalculating boxes. newDocument dates a new receipt today. recalc
 * and numberReserved pass on to ReceivingTotals and isReservedReceiverNumber. Before saving,
 * prepareLines fills the item kind of coded lines. During the save, writesWithNumber adds the item
 * cost writes.
 */
#include "documents/purchasing/receiving/receivingstrategies.h"

#include "core/stock/itemcosts.h"
#include "core/values/fieldvalues.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/save/linerewrite.h"
#include "documents/frame/save/linesasread.h"
#include "documents/frame/save/numbers/receivernumbers.h"
#include "documents/purchasing/receiving/receivingcommands.h"
#include "documents/purchasing/receiving/receivingtotals.h"
#include "platform/ui/clock.h"

namespace tiz::documents {

namespace ReceivingStrategies {

    void adopt(DocumentEditor &editor)
    {
        // The commands object is owned by the editor as its QObject parent.
        new ReceivingCommands(editor);
        ReceivingTotals::connectBoxes(editor);
    }

    void newDocument(DocumentEditor &editor)
    {
        editor.setHeader(QStringLiteral("DateReceived"), tiz::Value(ui::clock().now().date()));
    }

    void recalc(DocumentEditor &editor)
    {
        ReceivingTotals::recalc(editor);
    }

    bool numberReserved(const QString &number)
    {
        return isReservedReceiverNumber(number);
    }

    void prepareLines(DocumentEditor &, LineRewrite &lines)
    {
        const int itemType = lines.columnOf("ItemType");
        // Without an ItemType column the lines are left as they are.
        if (itemType < 0)
            return;
        for (LineRewrite::Line &line : lines.lines()) {
            // A code of only spaces counts as empty. A line coded "A1" with ItemType empty or 0 is
            // stored with ItemType 2.
            const bool coded = !Module1::FieldText(line[LineRewrite::ProductCode]).toText().trimmed().isEmpty();
            if (coded && Module1::NumOrZero(Module1::FieldNum(line[size_t(itemType)])) == 0)
                line[size_t(itemType)] = tiz::Value(2);
        }
    }

    // The items of the lines take their cost and prices; an item whose
    // stored line was taken off or given another item takes what its
    // other rows give, and so do the lines' items of a receipt whose status
    // no longer counts its rows (voided).
    bool writesWithNumber(DocumentEditor &editor, const LineRewrite &lines, const LinesAsRead &asRead,
                          std::vector<db::BatchStep> &writes)
    {
        const int price = lines.columnOf("ReceivPrice");
        // A Status below 2 counts the receipt's rows; otherwise every line's item only goes to the
        // `left` list.
        const bool counted = Module1::NumOrZero(Module1::FieldNum(editor.header(QStringLiteral("Status")))) < 2;
        std::vector<core::ItemCosts::Line> costed;
        std::vector<std::int64_t> left;
        costed.reserve(lines.lines().size());
        for (const LineRewrite::Line &line : lines.lines()) {
            // A missing or non-numeric item key becomes 0.
            const auto key = std::int64_t(Module1::NumOrZero(Module1::FieldNum(line[LineRewrite::ProductKey])));
            if (counted)
                costed.push_back({ key, price >= 0 ? line[size_t(price)] : tiz::Value() });
            else
                left.push_back(key);
        }
        // The items of the lines as they were read are also passed, so an item taken off or
        // replaced on a line is written from its other rows.
        const int productKey = lines.columnOf("ProductKey");
        if (productKey >= 0)
            for (const std::int64_t key : asRead.keysIn(productKey))
                left.push_back(key);
        // The cost steps are computed against the engine and the receipt's vendor, then appended
        // to the save's steps.
        std::vector<db::BatchStep> costs = core::ItemCosts::writes(
            editor.connection().engine(), costed, editor.header(QStringLiteral("Vendor")), left);
        writes.insert(writes.end(), std::make_move_iterator(costs.begin()), std::make_move_iterator(costs.end()));
        // The hook always reports success; failures show up as failing batch steps.
        return true;
    }

}  // namespace ReceivingStrategies

}  // namespace tiz::documents
