#include "exchange/qbimport/runs/importreport.h"

#include "platform/ui/dialogs.h"

namespace qb {

void showImportFailures(const QStringList &failures)
{
    if (failures.isEmpty())
        return;
    tiz::ui::msgBox(QStringLiteral("These records could not be saved:\n") + failures.join(u'\n'),
        tiz::ui::vbOKOnly | tiz::ui::vbExclamation);
}

} // namespace qb
