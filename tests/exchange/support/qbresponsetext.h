#pragma once

#include <QString>

namespace tiz::test {

// A qbXML response holding one response element with the given status and
// record elements, as QuickBooks writes it.
QString qbResponse(const QString &responseElement, const QString &records,
    const QString &statusCode = "0", const QString &severity = "Info",
    const QString &message = "Status OK");

} // namespace tiz::test
