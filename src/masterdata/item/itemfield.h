#pragma once

#include <QList>
#include <QString>

namespace tiz::masterdata {

// A text box of the item editor and the Product column it edits.
struct ItemField
{
    enum class Kind { Text, Number, Price, MultiLine };
    QString column;
    QString caption;
    Kind kind = Kind::Text;
    // The name that tells the box apart where its caption does not (two
    // boxes are captioned "Percentage"): its accessible name and what a
    // message calls it. Empty: the caption.
    QString ownName = {};

    QString name() const;
};

// In the order of the editor's text boxes txtFields(0) ...
const QList<ItemField> &itemFields();
// The check boxes: column and caption.
const QList<QPair<QString, QString>> &itemCheckBoxes();

}  // namespace tiz::masterdata
