#pragma once

#include <QSet>
#include <QString>
#include <optional>

namespace tiz::db {
class Connection;
struct ConnectionParameters;
}
namespace tiz::schema {
class PresentColumns;
}

namespace Module1 {

// Whether a database restored from a backup is a company database that this
// program can open: every base table of the schema with every column the
// schema gives it, nothing the program does not make (ForeignObjects), a
// company row, and a version the program wrote that is no newer than this
// one (older ones are upgraded when opened). Asked before the current
// database is touched.
class CompanyDatabaseCheck
{
public:
    // The empty text when it is one; otherwise what is missing, in a
    // sentence for the user. A failed read is reported as such.
    static QString problem(tiz::db::Connection &connection);
    // The shape alone: every base table and column of the schema there and
    // nothing the program does not make, as problem() judges them (a view
    // is judged by its name only; what is read of such a database is read
    // from its base tables). The empty text when it holds; otherwise the
    // sentence, beginning with `opening` ("The file … is no company
    // database of this program: "); no value after a failed read (the
    // connection's errors() say why).
    static std::optional<QString> shapeProblem(tiz::db::Connection &connection, const QString &opening);
    // The same of the database at `database`, read in a session of its own.
    static QString problemIn(const tiz::db::ConnectionParameters &database);

    // The first check on what a database holds, as read elsewhere (the text
    // of a dump): the schema's tables it lacks (`tables` are lower-case
    // names), then their columns it lacks; the empty text when none.
    static QString missingProblem(const QSet<QString> &tables, const tiz::schema::PresentColumns &columns);
    // The sentence for what a database holds that the program does not make.
    static QString foreignProblem(const QStringList &foreign);
};

} // namespace Module1
