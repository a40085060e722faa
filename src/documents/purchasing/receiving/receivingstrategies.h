#pragma once

#include "platform/db/batchstep.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace tiz::documents {

class DocumentEditor;
class LineRewrite;
class LinesAsRead;

// The item receipt's steps on the editor frame (its KindStrategies row).
namespace ReceivingStrategies {

    // Its commands: e-mail, the boxes that recalculate, the vendor boxes.
    void adopt(DocumentEditor &editor);
    // A new receipt is received today.
    void newDocument(DocumentEditor &editor);
    // RecalcReceipt over the open receipt.
    void recalc(DocumentEditor &editor);
    // The numbers of work-order and transfer rows.
    bool numberReserved(const QString &number);
    // A line with a code but no item kind is stored as an inventory part.
    void prepareLines(DocumentEditor &editor, LineRewrite &lines);
    // The received items' cost and prices, in the save's transaction: the
    // items locked and written, their figures computed as the rows stand
    // then, sent with the lock on the last number used.
    bool writesWithNumber(DocumentEditor &editor, const LineRewrite &lines, const LinesAsRead &asRead,
                          std::vector<db::BatchStep> &writes);

}  // namespace ReceivingStrategies

}  // namespace tiz::documents
