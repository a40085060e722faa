#include "qbresponsetext.h"

namespace tiz::test {

QString qbResponse(const QString &responseElement, const QString &records,
    const QString &statusCode, const QString &severity, const QString &message)
{
    return QStringLiteral(
        "<?xml version=\"1.0\" ?>\n<QBXML>\n<QBXMLMsgsRs>\n<%1 statusCode=\"%2\" "
        "statusSeverity=\"%3\" statusMessage=\"%4\">\n%5\n</%1>\n</QBXMLMsgsRs>\n</QBXML>\n")
        .arg(responseElement, statusCode, severity, message, records);
}

} // namespace tiz::test
