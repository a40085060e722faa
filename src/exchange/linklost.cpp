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
    QStringList lines { m_error.description };
    for (qsizetype i = m_notes.size() - 1; i >= 0; --i)
        lines.append(m_notes[i]);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace qb
