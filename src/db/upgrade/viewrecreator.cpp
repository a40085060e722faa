#include "db/upgrade/viewrecreator.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace tiz::schema {

ViewRecreator::ViewRecreator(tiz::db::Connection &connection)
    : ViewRecreator(connection, ModuleSQL::viewTexts(connection.engine()))
{
}

ViewRecreator::ViewRecreator(
    tiz::db::Connection &connection, const QList<ModuleSQL::ViewText> &views)
    : m_connection(connection)
    , m_views(views)
{
}

bool ViewRecreator::recreate(const QStringList &names)
{
    m_failures.clear();
    QList<ModuleSQL::ViewText> chosen;
    for (const QString &name : names) {
        bool known = false;
        for (const ModuleSQL::ViewText &view : m_views)
            known = known || view.name.compare(name, Qt::CaseInsensitive) == 0;
        if (!known)
            m_failures << QStringLiteral("%1: the program has no text for this view").arg(name);
    }
    if (!m_failures.isEmpty())
        return false;
    for (const ModuleSQL::ViewText &view : m_views)
        if (names.contains(view.name, Qt::CaseInsensitive))
            chosen << view;

    tiz::db::Transaction transaction(m_connection);
    if (!transaction.isActive()) {
        addFailure(QString());
        return false;
    }
    for (auto view = chosen.crbegin(); view != chosen.crend(); ++view)
        if (!m_connection.execute(QStringLiteral("DROP VIEW IF EXISTS %1").arg(view->name))) {
            addFailure(view->name);
            return false;
        }
    for (const ModuleSQL::ViewText &view : chosen)
        if (!m_connection.execute(view.sql)) {
            addFailure(view.name);
            return false;
        }
    if (!transaction.commit()) {
        addFailure(QString());
        return false;
    }
    return true;
}

void ViewRecreator::addFailure(const QString &view)
{
    const QString message = tiz::errorDescriptions(m_connection.errors(), QStringLiteral("; "));
    m_failures << (view.isEmpty() ? message : QStringLiteral("%1: %2").arg(view, message));
}

} // namespace tiz::schema
