#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;

namespace tiz {

// Runs a program that reads a file from outside and writes what it read to
// its standard output, so that a file that crashes or exhausts the reader
// ends that program and not this one. While it runs, this program keeps
// answering: its timers, sockets and repaints are served (user input waits
// until the reading ends).
class ReaderProcess
{
public:
    enum class Outcome {
        Answered,   // ended normally with exit code 0
        NotStarted, // the program is missing or could not start
        PastProcessorTime, // took more processor time than given and was stopped
        Failed,     // crashed, was killed or ended with another code
        TooLarge,   // wrote more than the bound given and was stopped
        NotKept,    // its answer could not be written where it was to be kept
        Stopped     // the caller said not to go on, and it was stopped
    };
    struct Result
    {
        Outcome outcome = Outcome::NotStarted;
        QByteArray output;
        QString startError; // why it did not start
        QString keepError;  // why the answer could not be kept
    };

    // The answer is taken as it comes: a program that writes more than
    // maxOutputBytes is stopped there, so that this program never holds more
    // of an answer than it allows. The program may take processorMilliseconds
    // of the processor (its own work, measured a few times a second): a busy
    // machine that slows it does not end it, a reading that works on without
    // end is stopped.
    static Result run(const QString &program, const QStringList &arguments, int processorMilliseconds,
                      qint64 maxOutputBytes);
    // The same with the answer written to `sink` as it comes (a file, so
    // that this program never holds the answer itself) instead of output.
    // `goOn`, when given, is asked a few times a second (with the bytes of
    // the answer taken so far) whether the run goes on; it may serve a
    // window with Stop. False ends the program at once.
    using GoOn = std::function<bool(qint64 answered)>;
    static Result run(const QString &program, const QStringList &arguments, int processorMilliseconds,
                      qint64 maxOutputBytes, QIODevice &sink, const GoOn &goOn = {});
    // The answer taken into output, with `goOn` asked as above.
    static Result run(const QString &program, const QStringList &arguments, int processorMilliseconds,
                      qint64 maxOutputBytes, const GoOn &goOn);

    // The reader's side: writes its whole answer to `descriptor` (its
    // standard output, or the copy it kept of it); false when it could not.
    static bool writeAnswer(int descriptor, const QByteArray &answer);
    // The reader's side: from here on it may take `memoryMegabytes` more
    // address space than it holds now (an allocation past it fails), and
    // `seconds` of processor time twice over, a backstop for a reading
    // whose starter is gone (the starter stops it at `seconds` itself).
    // 0 leaves that bound unset.
    static void limitReader(long long memoryMegabytes, long long seconds);
};

}  // namespace tiz
