#pragma once

#include <QObject>
#include <functional>

class QTimer;

namespace tiz::db {
class Recordset;
}

namespace tiz::grid {

// Reads the rows of a recordset opened a page at a time, after its first
// page is shown: a share at each pass of the event loop, so the window
// answers while the rest come. While a server computes them, it looks again
// a little later rather than asking without pause.
class RestOfRowsReader : public QObject
{
public:
    // The rows a window reads before it shows (more than a screen holds).
    static constexpr int kFirstScreenRows = 200;
    static constexpr int kRowsPerPass = 5000;
    static constexpr int kServerPollMs = 15;

    // `done` is told once every row is read, or reading failed (true).
    explicit RestOfRowsReader(QObject *parent, std::function<void(bool failed)> done = {});
    ~RestOfRowsReader() override;

    // Reads the rest of whatever `rows` gives at each pass (it may give
    // another recordset, or none, as the window replaces its rows).
    void start(std::function<db::Recordset *()> rows);
    void stop();
    bool isReading() const;

    // While one lives no pass runs, whatever runs the event loop meanwhile:
    // a save that does so before its write does not wait for a pass of the
    // list. Reading then goes on where it stood.
    class Pause
    {
    public:
        explicit Pause(RestOfRowsReader &reader);
        ~Pause();
        Pause(const Pause &) = delete;
        Pause &operator=(const Pause &) = delete;

    private:
        RestOfRowsReader &m_reader;
        bool m_wasReading;
    };

private:
    void readPass();

    QTimer *m_timer;
    std::function<db::Recordset *()> m_rows;
    std::function<void(bool)> m_done;
};

}  // namespace tiz::grid
