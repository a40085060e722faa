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

bool findForwardText(db::Recordset &rows, const QString &search)
{
    const db::Bookmark start = !rows.isBOF() && !rows.isEOF() ? rows.bookmark() : 0;
    if (!rows.isEOF())
        rows.moveNext();
    if (rows.isEOF())
        rows.moveFirst();
    if (rows.isEOF())
        return false;
    const QString wanted = search.toUpper();
    for (int row = rows.currentRow(); row < rows.recordCount(); ++row) {
        for (int column = 1; column < rows.fieldCount(); ++column) {
            if (findText(rows, row, column).toUpper().contains(wanted)) {
                rows.setCurrentRow(row);
                return true;
            }
        }
    }
    if (start != 0)
        rows.setBookmark(start);
    return false;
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
