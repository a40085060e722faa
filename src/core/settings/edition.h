#pragma once

#include <QString>

namespace Module1 {

// True only for the edition without the QuickBooks link, whose product name
// is exactly "Duvray Rivirized Izeziv Nqb".
bool IsNoQuickBooksEdition(const QString &productName);

}  // namespace Module1
