#include "core/database/serverrestore/stagingdrop.h"

#include "core/connection/restoremark.h"
#include "core/database/databasesettings.h"
#include "core/database/serverdatabases.h"
#include "core/work/workprogress.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace Module1 {

namespace {

    // A server that restarts after its disk filled answers again within
    // seconds; one that does not within a minute is not waited for.
    constexpr int kAnswerWaitSeconds = 60;
    constexpr int kServerAskEveryMilliseconds = 1000;
    const QString kNotedKey = QStringLiteral("RestoreDropsLeft");

    int &answerWait()
    {
        static int seconds = kAnswerWaitSeconds;
        return seconds;
    }

    // One noted drop: the server, the database and the company it restored.
    struct Noted
    {
        QString host;
        int port = 0;
        QString database;
        QString company;

        QString text() const { return QStringLiteral("%1 %2 %3 %4").arg(host).arg(port).arg(database, company); }
        static std::optional<Noted> of(const QString &text)
        {
            const QStringList parts = text.split(QLatin1Char(' '));
            if (parts.size() != 4)
                return std::nullopt;
            return Noted { parts.at(0), parts.at(1).toInt(), parts.at(2), parts.at(3) };
        }
        bool onServer(const tiz::db::ConnectionParameters &server) const
        {
            return host == server.host && port == server.port;
        }
    };

    QList<Noted> notedDrops()
    {
        QList<Noted> noted;
        for (const QString &text : DatabaseSettings::value(kNotedKey).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (const std::optional<Noted> one = Noted::of(text))
                noted << *one;
        return noted;
    }

    void keepNoted(const QList<Noted> &noted)
    {
        QStringList texts;
        for (const Noted &one : noted)
            texts << one.text();
        DatabaseSettings::put(kNotedKey, texts.join(QLatin1Char(';')));
    }

    // Waits a moment, the window's events served.
    void waitAMoment()
    {
        QEventLoop loop;
        QTimer::singleShot(kServerAskEveryMilliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // SQLSTATE 55006: the database is being accessed by other users.
    constexpr std::int64_t kObjectInUse = 55006;

    bool isInUse(ServerDatabases &server)
    {
        const tiz::ProviderErrors &errors = server.connection().errors();
        return !errors.isEmpty() && errors.last().number == kObjectInUse;
    }

    // Drops `database` unless a session is in it; *held says whether one
    // was. Asked first, the wait for it to be left is the program's, shown
    // in its window, not the server's within its refusal.
    bool dropUnlessHeld(ServerDatabases &server, const QString &database, bool *held)
    {
        *held = server.heldByOthers(database);
        return !*held && server.drop(database);
    }

    // Whether a restore's mark of `company` names `database` as its own.
    std::optional<bool> markedAsRestores(tiz::db::Connection &maintenance, const QString &database,
                                         const QString &company)
    {
        const std::optional<QList<RestoreMark>> marks = RestoreMark::on(maintenance, company);
        if (!marks)
            return std::nullopt;
        for (const RestoreMark &mark : *marks)
            if (mark.database == database && mark.kind != RestoreMark::Kind::Replaced)
                return true;
        return false;
    }

} // namespace

StagingDrop::Outcome StagingDrop::afterFailure(ServerDatabases &server, const tiz::db::ConnectionParameters &address,
                                               const QString &staging, const QString &company,
                                               WorkProgress &progress)
{
    bool held = false;
    if (dropUnlessHeld(server, staging, &held))
        return Outcome::Dropped;
    const QDeadlineTimer deadline { std::chrono::seconds(answerWait()) };
    // Only a session (a clerk, a tool) the server shows in the database, or
    // its own word that one is, says it is in use; any other failure is the
    // server not answering.
    bool inUse = held || isInUse(server);
    progress.holdStop(QStringLiteral("Stop waits: what the restore made is dropped before the window closes. The "
                                     "restore waits for the server at most %1 seconds, then leaves it to be dropped "
                                     "the next time the program connects to this server.")
                          .arg(answerWait()));
    for (;;) {
        progress.reportBusy(waitingText(inUse));
        server.close();
        if (server.open(address, DatabaseSettings::maintenanceDatabase())) {
            const std::optional<bool> present = server.exists(staging);
            if (present && (!*present || dropUnlessHeld(server, staging, &held)))
                return inUse ? Outcome::DroppedOnceFree : Outcome::DroppedOnceBack;
            inUse = present && (held || isInUse(server));
        } else {
            inUse = false;
        }
        if (deadline.hasExpired())
            break;
        waitAMoment();
    }
    note(address, staging, company);
    return inUse ? Outcome::NotedInUse : Outcome::NotedUnanswered;
}

QString StagingDrop::waitingText(bool inUse)
{
    return inUse ? QStringLiteral("What the restore made is still in use on the server: waiting for it to be left, "
                                  "to drop it.")
                 : QStringLiteral("The server does not answer: waiting for it, to drop what the restore made.");
}

QString StagingDrop::sentence(Outcome outcome, const QString &staging)
{
    const QString later = QStringLiteral(": the program drops it the next time it connects to this server.");
    QString why;
    switch (outcome) {
    case Outcome::Dropped:
        return QString();
    case Outcome::DroppedOnceBack:
        why = QStringLiteral(" at first: it was dropped once the server answered again.");
        break;
    case Outcome::DroppedOnceFree:
        why = QStringLiteral(" at first, as it was in use: it was dropped once it was left.");
        break;
    case Outcome::NotedUnanswered:
        why = QStringLiteral(", as the server did not answer again in time (a server stopped by a full disk may not "
                             "start again until room is freed on its disk)")
            + later;
        break;
    case Outcome::NotedInUse:
        why = QStringLiteral(", as it stayed in use") + later;
        break;
    }
    return QStringLiteral("What the restore made, the database %1, could not be dropped").arg(staging) + why;
}

void StagingDrop::note(const tiz::db::ConnectionParameters &server, const QString &staging, const QString &company)
{
    QList<Noted> noted = notedDrops();
    noted << Noted { server.host, server.port, staging, company };
    keepNoted(noted);
}

QStringList StagingDrop::finishNoted(const tiz::db::ConnectionParameters &server)
{
    QList<Noted> noted = notedDrops();
    if (std::none_of(noted.cbegin(), noted.cend(), [&server](const Noted &one) { return one.onServer(server); }))
        return {};
    ServerDatabases maintenance;
    if (!maintenance.open(server, DatabaseSettings::maintenanceDatabase()))
        return {};
    QStringList dropped;
    QList<Noted> kept;
    for (const Noted &one : noted) {
        if (!one.onServer(server)) {
            kept << one;
            continue;
        }
        const std::optional<bool> present = maintenance.exists(one.database);
        const std::optional<bool> marked
            = present && *present ? markedAsRestores(maintenance.connection(), one.database, one.company)
                                  : std::optional<bool>(false);
        // Kept for another time when the server cannot say, or when the
        // drop fails (a clerk may be in it).
        if (!present || !marked) {
            kept << one;
            continue;
        }
        if (!*marked)
            continue;
        if (maintenance.drop(one.database))
            dropped << one.database;
        else
            kept << one;
    }
    keepNoted(kept);
    return dropped;
}

void StagingDrop::setAnswerWaitSeconds(int seconds)
{
    answerWait() = seconds >= 0 ? seconds : kAnswerWaitSeconds;
}

} // namespace Module1
