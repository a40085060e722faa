/*
 * Appends a header record, sets every column from index 1 on whose type code is 1 to 5, or
 * Boolean, to 0, and sets Date to today. Column 0 is never touched.
 */
#include "documents/frame/newheaderrow.h"

#include "platform/db/recordset.h"
#include "platform/ui/clock.h"

namespace tiz::documents {

void addNewHeaderRow(db::Recordset &rs)
{
    rs.addNew();
    for (int i = 1; i < rs.fieldCount(); ++i) {
        const auto type = rs.column(i).type;
        const int code = int(type);
        if ((code > 0 && code < 6) || type == db::DataType::Boolean)
            rs.setValue(i, tiz::Value(0));
    }
    rs.setValue(QStringLiteral("Date"), tiz::Value(ui::clock().now().date()));
}

}  // namespace tiz::documents
