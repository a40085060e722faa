#pragma once

#include <QString>
#include <functional>

namespace qb {

// Where an export run's report lines go while it runs, so that a step deep
// inside it (an add refused before it was sent) can say why in the run's
// report. Without a run the line is shown in a message box.
class RunLog
{
public:
    static void write(const QString &line);

    // Sends the lines to report while it lives.
    class Scope
    {
    public:
        explicit Scope(std::function<void(const QString &)> report);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        std::function<void(const QString &)> m_previous;
    };
};

} // namespace qb
