#pragma once

#include "platform/db/value.h"

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>

class QLineEdit;

namespace tiz::db {
class Recordset;
}

namespace tiz::documents {

class DocumentEditor;
class StockMoveHeader;

// The assembly a work order produces: its code entry (an assembly found by
// full name or bar code, else the item editor or a quick add), its amount,
// and its quantity, which carries every line with it.
class AssemblyEntry : public QObject
{
    Q_OBJECT
public:
    AssemblyEntry(DocumentEditor &editor, StockMoveHeader &header);

    // Connects the assembly's boxes (once).
    void install();

    // Leaving the code box: the assembly by its full name or bar code.
    void txtProductNomer_LostFocus();
    // The quantity box got the focus / lost it: the lines follow the change.
    void txtQuantity_GotFocus();
    void txtQuantity_LostFocus();
    // Quantity × price in the amount box.
    void showAmount();
    // The assembly button (and a double-click on the description): an
    // assembly from the item picker, its composition offered as the lines.
    void cmdProductM_Click();
    // The lines replaced by the assembly's components for `quantity` made
    // (0 counts 1) at their cost, when the assembly has components and the
    // user agrees; the number of lines then, 0 when nothing was done. A
    // failed read raises.
    int LoadCompositionFromItem(std::int32_t assembly, double quantity);

    // Every line's quantity times new / old (the exact ratio); nothing when
    // old is 0 or there are no lines. True when the lines were changed.
    static bool rescaleLines(db::Recordset &lines, double oldQuantity, double newQuantity);

    // The Price box shows the assembly's sales price as the item holds it
    // (or as the stored order's produced row read it); the save changes the
    // item's sales price only when the box says something else.
    void proposePrice(double salesPrice);
    bool priceTyped() const;

    std::int32_t mbAssemblyKey = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_proposedPrice;
    // Fills the boxes from the first assembly (item type 12) the condition
    // finds; false when none. A failed read raises.
    bool readAssembly(const QString &condition, const QList<tiz::Value> &values);
    void askToAddAssembly(const QString &typed);
    void clearAssembly();

    DocumentEditor &m_editor;
    StockMoveHeader &m_header;
    QString m_oldQuantity;
};

}  // namespace tiz::documents
