#pragma once

#include <QHash>
#include <QString>

class QCheckBox;
class QGridLayout;
class QWidget;

namespace tiz::admin {

// The check boxes of the user rights in the security form, one per right
// column, laid out in two columns (lists, new records). Rights that the form
// never offers get hidden boxes, as the window always had them.
class RightCheckBoxes
{
public:
    // Creates the boxes in `layout` (owned by its widget).
    void create(QGridLayout *layout);
    // Column name -> box.
    const QHash<QString, QCheckBox *> &boxes() const { return m_boxes; }

private:
    QHash<QString, QCheckBox *> m_boxes;
};

} // namespace tiz::admin
