#pragma once

#include <QList>

namespace tiz::masterdata {

// The text boxes of the party editor that are bound to a column: where each
// sits and its caption.
struct CustDetBox
{
    enum class Section { Main, Billing, Shipping, Job };
    const char *control;  // objectName
    const char *column;   // nullptr: the mode's own-name column
    const char *caption;
    Section section;
    bool multiLine = false;
    bool date = false;  // a calendar button sits next to it
};

const QList<CustDetBox> &custDetBoxes();

}  // namespace tiz::masterdata
