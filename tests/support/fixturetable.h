#pragma once

#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tiz::test {

// Rows for one table of a test database: the columns named once, then one
// value per column in each row.
struct FixtureTable
{
    QString name;
    QStringList columns;
    QList<QList<Value>> rows;
};

} // namespace tiz::test
