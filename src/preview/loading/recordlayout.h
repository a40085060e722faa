#pragma once

#include "preview/loading/printkind.h"

#include "platform/db/value.h"

#include <QHash>
#include <QList>
#include <QString>

namespace tiz::print {
class PageDisplayList;
}

namespace tiz::preview {

struct PreviewPageState;
struct PrintRecordRows;

// One record handed to the layout: its kind, its template text and its
// rows, read as one before it is laid out (the header, company, party,
// amounts paid and detail rows; see PrintRecordReader).
struct LayoutRecord
{
    const PrintKind &kind;
    QString templateText;
    PrintRecordRows &rows;
    const QList<QHash<QString, Value>> &closingDetails;  // printed after the detail rows
};

// Turns records into pages of the display list. For documents the first
// element placed opens the record's first page (documentPageNo goes from 0
// to 1); payments and labels find their first page opened. Afterwards
// state.pageCount is the last page used.
class RecordLayout
{
public:
    virtual ~RecordLayout() = default;
    // False with the reason in `error` when the record cannot be laid out;
    // loading then stops.
    virtual bool layOut(const LayoutRecord &record, PreviewPageState &state,
                        print::PageDisplayList &list, QString &error) = 0;
};

}  // namespace tiz::preview
