/*
 * Every call of this processor returns the same class-not-registered error built by error(), with
 * an empty value wherever one is due. OpenQbSession therefore fails at openConnection and shows
 * this description in its general connect message.
 */
#include "exchange/processor/missingprocessor.h"

namespace qb {

ProcessorError MissingProcessor::error()
{
    return { kErrorClassNotRegistered,
        QStringLiteral("The QuickBooks request processor is not installed on this computer.") };
}

ProcessorStatus MissingProcessor::openConnection(const QString &, const QString &)
{
    return error();
}

// The ticket stays empty; callers test the error, never the value.
ProcessorResult<QString> MissingProcessor::beginSession(const QString &, int)
{
    return { {}, error() };
}

ProcessorResult<QString> MissingProcessor::processRequest(const QString &, const QString &)
{
    return { {}, error() };
}

ProcessorStatus MissingProcessor::endSession(const QString &)
{
    return error();
}

ProcessorStatus MissingProcessor::closeConnection()
{
    return error();
}

ProcessorResult<QString> MissingProcessor::companyFileName(const QString &)
{
    return { {}, error() };
}

ProcessorResult<QStringList> MissingProcessor::qbXmlVersionsForSession(const QString &)
{
    return { {}, error() };
}

} // namespace qb
