#include "exchange/webconnector/guards/requestbudget.h"

namespace qb::webconnector {

bool RequestBudget::take(qint64 bytes)
{
    if (bytes <= kAlwaysLetIn)
        return true;
    if (m_held + bytes > m_limit)
        return false;
    m_held += bytes;
    return true;
}

void RequestBudget::giveBack(qint64 bytes)
{
    if (bytes <= kAlwaysLetIn)
        return;
    m_held = qMax<qint64>(0, m_held - bytes);
}

} // namespace qb::webconnector
