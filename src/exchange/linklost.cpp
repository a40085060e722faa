#include "exchange/linklost.h"

namespace qb {

LinkLost::LinkLost(ProcessorError error)
    : std::runtime_error(error.description.toStdString())
    , m_error(std::move(error))
{
}

bool LinkLost::endsSession(const ProcessorError &error)
{
    return error.hresult == kErrorTimeout || error.hresult == kErrorNoSession;
}

void LinkLost::throwIfEndsSession(const ProcessorError &error)
{
    if (endsSession(error))
        throw LinkLost(error);
}

QString LinkLost::message() const
{
    return (QStringList { m_error.description } + m_notes).join(QStringLiteral("\r\n"));
}

} // namespace qb
