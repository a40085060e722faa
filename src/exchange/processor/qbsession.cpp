// The session with QuickBooks' request processor.
#include "exchange/processor/linklost.h"
#include "exchange/modquickbooks.h"
#include "exchange/processor/qbxmlenvelope.h"
#include "exchange/processor/session_p.h"
#include "platform/ui/dialogs.h"

#include <QDomDocument>
#include <QDomNodeList>
#include <QRegularExpression>

namespace modQuickBooks {

// The module's one session: the processor and the ticket beginSession gave, set by OpenQbSession
// and cleared together by CloseQbSession or a failed open.
std::unique_ptr<qb::RequestProcessor> gQbRequestProcessor;
QString gQbTicket;

namespace detail {
    // Whether QbXmlProlog already warned about an old qbXML version during this session.
    bool gQbVersionWarningShown = false;
}

namespace {

    // Begin session's file mode: whatever mode the open company file is in.
    constexpr int kFileModeDoNotCare = 2;

    // The two known conditions get their own advice; any other error shows its HRESULT in decimal
    // and as eight uppercase hex digits of its unsigned form, so -1 shows as "-1 (FFFFFFFF)", then
    // its description.
    QString connectFailureMessage(const qb::ProcessorError &error)
    {
        switch (error.hresult) {
        case qb::kErrorQuickBooksNotRunning:
            return QStringLiteral("You must have QuickBooks running with the company\r\nfile open "
                                  "to use this program.");
        case qb::kErrorSingleUserMode:
            return QStringLiteral(
                "This QuickBooks company file is open in single user mode and\r\n"
                "another application is already accessing it.  Please exit the\r\n"
                "other application and run this application again.");
        default:
            return QStringLiteral("Unable to connect to QuickBooks, HRESULT = %1 (%2) \r\n\r\n%3")
                .arg(QString::number(error.hresult),
                    QStringLiteral("%1")
                        .arg(quint32(error.hresult), 8, 16, QLatin1Char('0'))
                        .toUpper(),
                    error.description);
        }
    }

    // The version query: <?xml ... ?>, the qbXML 1.0 document type, a HostQueryRq.
    QString versionQueryText()
    {
        // Built without QbXmlProlog, so it depends on no known version and never triggers the
        // old-version warning.
        const qb::QbXmlEnvelope envelope(
            QStringLiteral("HostQueryRq"), QStringLiteral("stopOnError"));
        return QStringLiteral("<?xml version=\"1.0\" ?>")
            + QStringLiteral("<!DOCTYPE QBXML PUBLIC '-//INTUIT//DTD QBXML QBD 1.0//EN' "
                             "'http://developer.intuit.com'>")
            + envelope.body();
    }

} // namespace

// Ends any earlier session first, so at most one processor exists, then connects and begins a
// session on whatever company file is open, in any file mode.
bool OpenQbSession()
{
    CloseQbSession();
    gQbRequestProcessor = qb::createRequestProcessor();
    qb::ProcessorStatus failure
        = gQbRequestProcessor->openConnection(QString(), QString::fromLatin1(kQbApplicationName));
    if (!failure) {
        const qb::ProcessorResult<QString> ticket
            = gQbRequestProcessor->beginSession(QString(), kFileModeDoNotCare);
        // The ticket is kept only on success; a failed begin leaves it empty and its error becomes
        // the failure.
        if (ticket.ok())
            gQbTicket = ticket.value;
        failure = ticket.error;
    }
    if (!failure)
        return true;
    // A wait the user stopped needs no word: the user knows why it ended.
    if (failure->hresult != qb::kErrorStopped)
        tiz::ui::msgBox(connectFailureMessage(*failure), tiz::ui::vbOKOnly);
    // After any failure the connection is closed and the processor dropped, so later calls find no
    // session rather than a half-open one.
    gQbRequestProcessor->closeConnection();
    gQbRequestProcessor.reset();
    gQbTicket.clear();
    return false;
}

void CloseQbSession()
{
    // The warning flag is reset even without a session, so the next session may warn again.
    detail::gQbVersionWarningShown = false;
    if (!gQbRequestProcessor)
        return;
    // Failures here (QuickBooks closed meanwhile) change nothing: the session is gone.
    gQbRequestProcessor->endSession(gQbTicket);
    gQbRequestProcessor->closeConnection();
    gQbRequestProcessor.reset();
    gQbTicket.clear();
}

// On success response holds the answer text; on any failure response is left untouched.
bool ProcessQbRequest(const QString &request, QString &response)
{
    if (!gQbRequestProcessor) {
        tiz::ui::msgBox(QStringLiteral("There is no session with QuickBooks."), tiz::ui::vbOKOnly);
        return false;
    }
    const qb::ProcessorResult<QString> answer
        = gQbRequestProcessor->processRequest(gQbTicket, request);
    // Failures that end the link leave as LinkLost, carrying the request only when it was handed
    // over; only the others are shown here and answered with false.
    if (!answer.ok()) {
        // The run says it once, naming a request QuickBooks may have carried out.
        qb::LinkLost::throwIfEndsSession(*answer.error, answer.error->requestHandedOver ? request : QString());
        tiz::ui::msgBox(answer.error->description, tiz::ui::vbOKOnly);
        return false;
    }
    response = answer.value;
    return true;
}

// Asks for the supported qbXML versions and keeps the highest plain decimal one, compared as a
// number so "13.0" beats "2.0" though it sorts lower as text; of equal values the first is kept.
qb::ProcessorResult<QString> HostQbXmlVersion(
    qb::RequestProcessor *processor, const QString &ticket)
{
    if (!processor)
        return { {},
            qb::ProcessorError {
                qb::kErrorNoSession, QStringLiteral("There is no session with QuickBooks.") } };
    const qb::ProcessorResult<QString> answer
        = processor->processRequest(ticket, versionQueryText());
    if (!answer.ok()) {
        qb::LinkLost::throwIfEndsSession(*answer.error);
        return { {}, answer.error };
    }

    QDomDocument document;
    if (!document.setContent(answer.value))
        return {};
    // Only plain decimal versions compete; country-prefixed ones ("CA2.0") are skipped.
    static const QRegularExpression decimal(QStringLiteral("^\\d+(\\.\\d+)?$"));
    double bestValue = 0;
    QString bestText;
    const QDomNodeList versions
        = document.elementsByTagName(QStringLiteral("SupportedQBXMLVersion"));
    for (int i = 0; i < versions.size(); ++i) {
        const QString text = versions.at(i).toElement().text();
        if (!decimal.match(text).hasMatch())
            continue;
        const double value = text.toDouble();
        if (value > bestValue) {
            bestValue = value;
            bestText = text;
        }
    }
    // When no version is a plain decimal the text is empty, with no error.
    return { bestText, std::nullopt };
}

// "Canadian" when the session's qbXML versions include CA2.0, otherwise "US"; empty without a
// session or when the versions cannot be asked for.
QString QbCountry()
{
    if (!gQbRequestProcessor)
        return {};
    const qb::ProcessorResult<QStringList> versions
        = gQbRequestProcessor->qbXmlVersionsForSession(gQbTicket);
    if (!versions.ok())
        return {};
    return versions.value.contains(QStringLiteral("CA2.0")) ? QStringLiteral("Canadian")
                                                            : QStringLiteral("US");
}

// Empty without a session or when QuickBooks does not give the name.
QString QbCompanyFile()
{
    if (!gQbRequestProcessor)
        return {};
    const qb::ProcessorResult<QString> file = gQbRequestProcessor->companyFileName(gQbTicket);
    return file.ok() ? file.value : QString();
}

} // namespace modQuickBooks
