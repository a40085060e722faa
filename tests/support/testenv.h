#pragma once

#include <QString>

namespace tiz::test {

// Which engine a DATABASE test runs on this time ("sqlite" or "postgres"),
// as CTest sets it in TIZ_TEST_ENGINE.
bool onPostgres();
QString engineName();

// The private PostgreSQL server that ./test.sh starts. A test that needs it
// and finds no address fails: it is never skipped.
struct PostgresAddress
{
    QString host;
    int port = 0;
    QString user;
    QString password;
};
PostgresAddress postgresAddress();

// A fresh name for a throw-away database on the server ("tiz_t_<random>").
QString uniqueDatabaseName();

// The source tree, for test data files.
QString sourceDir();
// The build's application folder (generated database files, templates).
QString builtAppDir();

}  // namespace tiz::test
