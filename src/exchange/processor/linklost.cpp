#include "exchange/processor/linklost.h"

namespace qb {

LinkLost::LinkLost(ProcessorError error, QString request)
    : std::runtime_error(error.description.toStdString())
    , m_error(std::move(error))
    , m_request(std::move(request))
{
}

bool LinkLost::endsSession(const ProcessorError &error)
{
    // A wait the clerk stopped ends the run as surely: the request may have
    // been carried out, and the run says so once, as for a lost link.
    return error.hresult == kErrorTimeout || error.hresult == kErrorNoSession
        || error.hresult == kErrorAnswerTooLarge || error.hresult == kErrorStopped;
}

void LinkLost::throwIfEndsSession(const ProcessorError &error, const QString &request)
{
    if (endsSession(error))
        throw LinkLost(error, request);
}

QString LinkLost::message() const
{
    return (QStringList { m_error.description } + m_notes).join(QStringLiteral("\r\n"));
}

} // namespace qb
