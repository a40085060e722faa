#pragma once

namespace tiz::documents {

class DocumentEditor;

// The item receipt's side of the recalculation: reads the lines and the
// header boxes (as they show them) into RecalcReceipt and writes back what
// changed, so that the grid and the bound boxes follow. Runs only while
// the editor allows it, and keeps it from running again from inside.
class ReceivingTotals
{
public:
    static void recalc(DocumentEditor &editor);
    // The header boxes and switches whose change recalculates a receipt.
    static void connectBoxes(DocumentEditor &editor);
};

}  // namespace tiz::documents
