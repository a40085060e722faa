#pragma once

#include "lists/print/listreport.h"

namespace tiz::lists {

struct ListMode;

// The printed list of customers, vendors or items, as the docked list and
// the picker print it: its title and its columns by the mode. False for
// the modes that print their grid's columns instead (the lookup lists).
bool masterDataReport(const ListMode &mode, const QString &title, ListReport &report);

} // namespace tiz::lists
