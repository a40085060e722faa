#include "lists/engine/rowsearch.h"

#include "core/files/urlopener.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/recordset.h"
#include "platform/grid/cellvalue.h"
#include "platform/ui/dialogs.h"

#include <QFileInfo>
#include <QUrl>

namespace tiz::lists {

QString findText(const db::Recordset &rows, int row, int column)
{
    const Value value = rows.valueAt(row, column);
    const auto type = int(rows.column(column).type);
    if (type >= int(db::DataType::SmallInt) && type <= int(db::DataType::Double)) {
        const double number = value.isEmptyOrNull() ? 0.0 : value.toDouble();
        return QString::number(number, 'f', 2);
    }
    return value.isEmptyOrNull() ? QString() : grid::CellValue::displayText(value);
}

void openListHelp()
{
    const QString path = ApplicationFolder::filePath(QStringLiteral("kelmot.chm"));
    if (!QFileInfo(path).isFile()) {
        ui::msgBox(QStringLiteral("The help file %1 is not found.").arg(path));
        return;
    }
    if (!core::UrlOpener::open(QUrl::fromLocalFile(path)))
        ui::msgBox(QStringLiteral("The help file %1 cannot be opened: no program on this "
                                  "desktop opens it.")
                       .arg(path));
}

} // namespace tiz::lists
