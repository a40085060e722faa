#include "exchange/qbexport/runs/runlog.h"

#include "platform/ui/dialogs.h"

#include <utility>

namespace qb {

namespace {

    std::function<void(const QString &)> &currentReport()
    {
        thread_local std::function<void(const QString &)> report;
        return report;
    }

    // The items the run in progress left out; null without a run.
    QSet<QString> *&leftOutItems()
    {
        thread_local QSet<QString> *items = nullptr;
        return items;
    }

    int &writtenCount()
    {
        thread_local int count = 0;
        return count;
    }

    QString foldedItemName(const QString &fullName)
    {
        return fullName.trimmed().toCaseFolded();
    }

} // namespace

void RunLog::write(const QString &line)
{
    ++writtenCount();
    if (currentReport())
        currentReport()(QStringLiteral("\r\n") + line);
    else
        tiz::ui::msgBox(line, tiz::ui::vbOKOnly);
}

int RunLog::linesWritten()
{
    return writtenCount();
}

void RunLog::itemLeftOut(const QString &fullName)
{
    if (leftOutItems())
        leftOutItems()->insert(foldedItemName(fullName));
}

bool RunLog::isItemLeftOut(const QString &fullName)
{
    return leftOutItems() && !fullName.trimmed().isEmpty() && leftOutItems()->contains(foldedItemName(fullName));
}

RunLog::Scope::Scope(std::function<void(const QString &)> report)
    : m_previous(std::move(currentReport()))
    , m_previousItems(std::exchange(leftOutItems(), &m_items))
{
    currentReport() = std::move(report);
}

RunLog::Scope::~Scope()
{
    currentReport() = std::move(m_previous);
    leftOutItems() = m_previousItems;
}

} // namespace qb
