#pragma once

#include "lists/print/listreport.h"

class CommonDlg;

namespace tiz::print {
class PageDisplayList;
}

namespace tiz::lists {

struct ListMode;

// The printed list of customers, vendors or items, as the docked list and
// the picker print it: its title and its columns by the mode. False for
// the modes that print their grid's columns instead (the lookup lists).
bool masterDataReport(const ListMode &mode, const QString &title, ListReport &report);

// Sends laid-out pages to the printer (or PDF file) chosen in `dialog`'s
// print dialog; a failure is shown to the user.
void printThroughDialog(CommonDlg &dialog, const print::PageDisplayList &pages);

} // namespace tiz::lists
