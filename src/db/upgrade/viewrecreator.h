#pragma once

#include "db/viewtexts.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tiz::db {
class Connection;
}

namespace tiz::schema {

// Replaces views of an existing database by the program's current texts:
// each named view is dropped when present (readers before the views they
// read) and created again in creation order, all in one transaction, so a
// second run gives the same views and a failure leaves the old ones.
class ViewRecreator
{
public:
    explicit ViewRecreator(tiz::db::Connection &connection);
    ViewRecreator(tiz::db::Connection &connection, const QList<ModuleSQL::ViewText> &views);

    bool recreate(const QStringList &names);
    // One line per failure: the view and the engine's message.
    const QStringList &failures() const { return m_failures; }

private:
    void addFailure(const QString &view);

    tiz::db::Connection &m_connection;
    QList<ModuleSQL::ViewText> m_views;
    QStringList m_failures;
};

} // namespace tiz::schema
