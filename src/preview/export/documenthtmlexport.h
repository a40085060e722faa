#pragma once

#include <QList>
#include <QString>
#include <cstdint>

class CommonDlg;

namespace tiz::preview {

// What the fixed-layout preview exports: the kind, the records of its print
// list, the number of the document shown last and a statement's period.
struct HtmlExportRequest
{
    QString kind;
    QList<std::int32_t> keys;
    QString documentNumber;
    QString dateFrom;
    QString dateTo;
};

// Renders every record of the print list into one HTML page by kind and
// saves it, followed by CR LF, in the file chosen in the save dialog. A page
// of fewer than two characters asks nothing; a cancelled dialog writes
// nothing; a failure is shown and keeps the old file. True when written.
bool ExportDocumentsAsHtml(CommonDlg &dialog, const HtmlExportRequest &request);

}  // namespace tiz::preview
