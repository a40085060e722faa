#pragma once

#include <QString>

class QPrinter;

namespace tiz::preview {

class PageSource;

// Sends pages `from` to `to` of a page source to the printer as one job, at
// their size in twips. False with the reason when the printer refused the
// job or failed in its middle.
bool PrintPageRange(QPrinter &printer, PageSource &pages, int from, int to, QString &error);

}  // namespace tiz::preview
