#pragma once

#include <QSet>
#include <QString>
#include <functional>

namespace qb {

// Where an export run's report lines go while it runs, so that a step deep
// inside it (an add refused before it was sent) can say why in the run's
// report. Without a run the line is shown in a message box.
class RunLog
{
public:
    // Each line goes on a line of its own: it starts with a line end.
    static void write(const QString &line);
    // How many lines were written on this thread: a step that reports after
    // another's lines starts on a new line when the count grew.
    static int linesWritten();
    // An item the run's item step left out of QuickBooks (refused before it
    // was sent, or by QuickBooks): later steps leave out what names it.
    static void itemLeftOut(const QString &fullName);
    // Whether the run left out the item of that full name (compared trimmed,
    // ignoring case); false without a run.
    static bool isItemLeftOut(const QString &fullName);

    // Sends the lines to report, and keeps the items left out, while it lives.
    class Scope
    {
    public:
        explicit Scope(std::function<void(const QString &)> report);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        std::function<void(const QString &)> m_previous;
        QSet<QString> m_items;
        QSet<QString> *m_previousItems;
    };
};

} // namespace qb
