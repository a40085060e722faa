#pragma once

#include "preview/loading/printersettings.h"

#include <QString>

namespace tiz::preview {

// The page accounting of one load of the template preview, shared by the
// loader and the layouts it calls.
struct PreviewPageState
{
    PrinterSettings printer;
    double pageWidth = 0;   // twips, printable area in the chosen orientation
    double pageHeight = 0;
    int pageCount = 0;          // highest page used
    int documentStartPage = 0;  // page on which the current record starts
    int documentPageNo = 0;     // pages the current record has opened
    QString documentNumber;     // number of the current document; "" for labels
    double bandCursor = 0;      // running vertical position between bands
};

}  // namespace tiz::preview
