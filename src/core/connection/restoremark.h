#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace Module1 {

// The mark a server restore leaves on every database it makes or moves
// aside: a comment on the database naming the restore and the company it
// restores. A restore stopped part way (the program killed) is cleared by
// the next restore of the same company from these marks alone: a database
// is never taken for a restore's by its name, so a company named like
// another's leftover is never touched.
struct RestoreMark
{
    enum class Kind {
        Loading,  // made by the restore, its company not yet whole
        Whole,    // every table, row, index and view made and checked
        Replaced, // the company the restore replaces, kept until it is in place
    };

    QString database;
    QString restore;
    Kind kind = Kind::Loading;
    QString company;

    // The comment that marks `database`: a database renamed since is not
    // the restore's any more.
    static QString text(Kind kind, const QString &restore, const QString &database, const QString &company);
    // Sets the mark (an empty text removes it) in the caller's transaction.
    static bool put(tiz::db::Connection &maintenance, const QString &database, const QString &text);
    // Every database of the server marked for `company`; no value when the
    // catalogue cannot be read.
    static std::optional<QList<RestoreMark>> on(tiz::db::Connection &maintenance, const QString &company);

    // The databases named as a restore of `company` names the database it
    // restores into and that bear no mark: a restore stopped between making
    // it and marking it (nothing of the company is in it yet). Never
    // dropped: nothing shows it to be the restore's. No value when the
    // catalogue cannot be read.
    static std::optional<QStringList> unmarkedStaging(tiz::db::Connection &maintenance, const QString &company);
    static QString unmarkedSentence(const QString &database, const QString &company);

    // Whether a company could be named like what a restore makes (a name
    // ending in "_restoring" or "_replaced", with or without a restore's
    // number): such a name is refused for a company restored or made.
    static bool isLeftoverLikeName(const QString &name);
    // Why such a name is refused for a company `done` ("restored", "made").
    static QString leftoverLikeNameRefusal(const QString &name, const QString &done);
    // The names a restore gives the databases it makes: a new restore
    // number in each, so no two restores (nor two companies sharing the
    // start of their names) meet.
    static QString newRestoreNumber();
    static QString stagingName(const QString &company, const QString &restore);
    static QString asideName(const QString &company, const QString &restore);
};

} // namespace Module1
