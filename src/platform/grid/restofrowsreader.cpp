/*
 * Runs readPass on each pass of the event loop through a zero-interval timer. start() keeps a
 * getter for the current recordset, and each pass asks it again, reads up to kRowsPerPass rows and
 * keeps the timer going while rows remain. When nothing is left, or reading stops, the timer stops
 * and done is told whether reading failed. Pause stops the timer for its lifetime and restarts it
 * only if it was running.
 */
#include "platform/grid/restofrowsreader.h"

#include "platform/db/recordset.h"

#include <QTimer>

namespace tiz::grid {

RestOfRowsReader::RestOfRowsReader(QObject *parent, std::function<void(bool failed)> done)
    : QObject(parent), m_timer(new QTimer(this)), m_done(std::move(done))
{
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, [this] { readPass(); });
}

RestOfRowsReader::~RestOfRowsReader()
{
    m_timer->stop();  // the rows it reads go with the window
}

void RestOfRowsReader::start(std::function<db::Recordset *()> rows)
{
    m_rows = std::move(rows);
    db::Recordset *current = m_rows ? m_rows() : nullptr;
    if (current && current->hasUnreadRows()) {
        // start(0) also resets the interval to 0 in case an earlier run left it at kServerPollMs.
        m_timer->start(0);
        return;
    }
    m_timer->stop();
    // A recordset already fully read in its first page is reported at once, with no pass run.
    if (current && m_done)
        m_done(current->readFailed());
}

void RestOfRowsReader::stop()
{
    m_timer->stop();
}

bool RestOfRowsReader::isReading() const
{
    return m_timer->isActive();
}

RestOfRowsReader::Pause::Pause(RestOfRowsReader &reader) : m_reader(reader), m_wasReading(reader.isReading())
{
    m_reader.m_timer->stop();
}

RestOfRowsReader::Pause::~Pause()
{
    // start() without an argument keeps the interval last set, so a pause taken while waiting on
    // the server resumes polling at kServerPollMs.
    if (m_wasReading)
        m_reader.m_timer->start();
}

void RestOfRowsReader::readPass()
{
    db::Recordset *rows = m_rows ? m_rows() : nullptr;
    if (rows && rows->hasUnreadRows() && rows->readMoreIfReady(kRowsPerPass) && rows->hasUnreadRows()) {
        // While the server still computes, passes come every kServerPollMs instead of on every
        // event-loop turn.
        m_timer->setInterval(rows->waitsForServer() ? kServerPollMs : 0);
        return;
    }
    m_timer->stop();
    if (rows && m_done)
        m_done(rows->readFailed());
}

}  // namespace tiz::grid
