#include "core/database/serverrestore/indexandviewbuild.h"

#include "db/databasebuilder.h"
#include "platform/db/connection.h"

#include <QEventLoop>
#include <QObject>

#include <future>
#include <thread>

namespace Module1 {

IndexAndViewBuild::IndexAndViewBuild(tiz::db::Connection &database, Progress progress)
    : m_database(database)
    , m_progress(std::move(progress))
{
}

QString IndexAndViewBuild::stepText()
{
    return QStringLiteral("Making the indexes and views of the company.");
}

IndexAndViewBuild::Outcome IndexAndViewBuild::run(QString *error)
{
    m_stopAsked = false;
    tiz::schema::DatabaseBuilder builder(m_database);
    const QStringList statements = builder.indexStatements() + builder.viewStatements();
    m_database.clearErrors();
    m_session = m_database.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInteger();
    // A session of its own asks the server to cancel a statement of the
    // build: the build's own session is busy running it.
    tiz::db::Connection canceller;
    if (m_session == 0 || !canceller.open(m_database.parameters())) {
        *error = QStringLiteral("The program's indexes and views could not be made: ")
            + tiz::errorDescriptions(m_session == 0 ? m_database.errors() : canceller.errors());
        return Outcome::Failed;
    }
    m_canceller = &canceller;
    QObject here;
    QEventLoop loop;
    bool made = false;
    std::thread worker([&] {
        made = builder.run(statements, [&](int done, int total) {
            m_statementRuns = false;
            std::promise<bool> answer;
            std::future<bool> answered = answer.get_future();
            QMetaObject::invokeMethod(
                &here, [&] { answer.set_value(allowNext(done, total)); }, Qt::QueuedConnection);
            return answered.get();
        });
        m_statementRuns = false;
        QMetaObject::invokeMethod(&here, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    m_canceller = nullptr;
    // The last statement may have been cancelled, or the build committed,
    // after Stop: it is stopped all the same, before the company is touched.
    const bool goOn = !m_progress || m_progress(stepText(), statements.size(), statements.size());
    if (m_stopAsked || !goOn)
        return Outcome::Stopped;
    if (!made) {
        *error = QStringLiteral("The program's indexes and views could not be made: ") + builder.lastError();
        return Outcome::Failed;
    }
    return Outcome::Made;
}

// In the program's thread, before each statement of the build.
bool IndexAndViewBuild::allowNext(int done, int total)
{
    if (!m_stopAsked && m_progress && !m_progress(stepText(), done, total))
        m_stopAsked = true;
    m_statementRuns = !m_stopAsked;
    return !m_stopAsked;
}

void IndexAndViewBuild::stop()
{
    m_stopAsked = true;
    cancelRunningStatement();
}

void IndexAndViewBuild::cancelRunningStatement()
{
    if (!m_statementRuns || !m_canceller)
        return;
    // What the server answers changes nothing: a statement that ended
    // meanwhile is followed by the next step's question, which stops.
    m_canceller->execute(QStringLiteral("SELECT pg_cancel_backend(CAST(? AS integer))"), { tiz::Value(m_session) });
}

} // namespace Module1
