#include "exchange/qbexport/runlog.h"

#include "platform/ui/dialogs.h"

namespace qb {

namespace {

    std::function<void(const QString &)> &currentReport()
    {
        thread_local std::function<void(const QString &)> report;
        return report;
    }

} // namespace

void RunLog::write(const QString &line)
{
    if (currentReport())
        currentReport()(QStringLiteral("\r\n") + line);
    else
        tiz::ui::msgBox(line, tiz::ui::vbOKOnly);
}

RunLog::Scope::Scope(std::function<void(const QString &)> report)
    : m_previous(std::move(currentReport()))
{
    currentReport() = std::move(report);
}

RunLog::Scope::~Scope()
{
    currentReport() = std::move(m_previous);
}

} // namespace qb
