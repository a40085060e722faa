#pragma once

#include <QString>

namespace Module1 {

// The connection string of a database: kind "0" or "1" a database file (the
// database is its path; login, password and server are not used), "2" a
// database server; the empty text for another kind. Sets gDbType to the kind.
// A kind that is not a number gives the empty text, *ok = false and leaves
// gDbType as it was.
QString BuildConnectionString(const QString &kind, const QString &database,
                              const QString &loginName, const QString &password,
                              const QString &server, bool *ok = nullptr);
// The same for a database file of the sibling edition, which has its own
// database password.
QString BuildSourceConnectionString(const QString &kind, const QString &database,
                                    const QString &loginName, const QString &password,
                                    const QString &server, bool *ok = nullptr);

}  // namespace Module1
