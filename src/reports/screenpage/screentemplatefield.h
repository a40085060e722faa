#pragma once

#include <QString>
#include <QStringList>

namespace tiz::reports {

// Lines of a screen template: "scrHead,check,<box>,<0|1>,<caption>" tell
// whether box <box> of an editor is shown and which caption it carries.
class ScreenTemplateField
{
public:
    // The template text split into lines at CR LF.
    static QStringList lines(const QString &templateText);
    // True when the first record of the box is marked "1"; its caption then
    // goes to `caption`. No record of the box: false, `caption` unchanged.
    static bool find(int box, const QStringList &lines, QString &caption);
};

}  // namespace tiz::reports
