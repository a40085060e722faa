/*
 * A plain exact comparison, so any difference in case or spacing gives false.
 */
#include "core/settings/edition.h"

namespace Module1 {

bool IsNoQuickBooksEdition(const QString &productName)
{
    return productName == QLatin1String("Duvray Rivirized Izeziv Nqb");
}

}  // namespace Module1
