#pragma once

#include <QString>

class QWidget;

namespace tiz::print {
class PageDisplayList;
}

namespace tiz::preview {

// Shows the pages of a page display list (a printed list, a report) in the
// preview window, modally; its Print button sends them to the printer chosen
// in the print dialog. Pages are Letter size in twips unless given.
void showPageList(const print::PageDisplayList &pages, const QString &title,
    QWidget *parent = nullptr, double pageWidth = 12240, double pageHeight = 15840);

} // namespace tiz::preview
