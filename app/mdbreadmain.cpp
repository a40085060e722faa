// izeziv-mdbread: reads an Access file for the takeover of the sibling
// edition and writes what it read to its standard output, for the program
// that started it. The Access-file library trusts the file it reads; on a
// damaged file it may crash, and then only this program ends.
//
//   izeziv-mdbread [--memory <MB>] [--seconds <s>] --tables <file>          the user tables' names
//   izeziv-mdbread [--memory <MB>] [--seconds <s>] --table <name> <file>    one table, every row
//
// --memory and --seconds hold the reading to the memory and processor time
// it is given: a file built to exhaust the machine ends this program alone.
#include "exchange/sibling/reader/libraryoutofmemory.h"
#include "exchange/sibling/reader/mdbfilereader.h"
#include "exchange/sibling/transfer/mdbtransfer.h"
#include "platform/process/readerprocess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <new>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using tiz::sibling::MdbFileReader;
using tiz::sibling::MdbTableData;
using tiz::sibling::MdbTransfer;

// What the reading answers when it needs more memory than it is given.
QByteArray outOfMemory(const QString &path, long long memoryMegabytes)
{
    return MdbTransfer::failure(
        QStringLiteral("The file %1 cannot be read: it needs more than the %2 MB of memory a file may take.")
            .arg(path)
            .arg(memoryMegabytes));
}

QByteArray answer(QStringList arguments, int answerOut)
{
    long long memoryMegabytes = 0;
    long long seconds = 0;
    while (arguments.size() >= 2 && (arguments[0] == QLatin1String("--memory") || arguments[0] == QLatin1String("--seconds"))) {
        (arguments[0] == QLatin1String("--memory") ? memoryMegabytes : seconds) = arguments[1].toLongLong();
        arguments.remove(0, 2);
    }
    const QString mode = arguments.value(0);
    const bool names = mode == QLatin1String("--tables") && arguments.size() == 2;
    const bool table = mode == QLatin1String("--table") && arguments.size() == 3;
    if (!names && !table)
        return MdbTransfer::failure(QStringLiteral(
            "usage: izeziv-mdbread [--memory <MB>] [--seconds <s>] --tables <file> | --table <name> <file>"));
    tiz::ReaderProcess::limitReader(memoryMegabytes, seconds);
    const QString path = arguments.last();
    tiz::sibling::LibraryOutOfMemory::answerWith(answerOut, outOfMemory(path, memoryMegabytes));
    try {
        QString error;
        const std::unique_ptr<MdbFileReader> reader = MdbFileReader::open(path, &error);
        if (!reader)
            return MdbTransfer::failure(error);
        if (names)
            return MdbTransfer::tableNames(reader->tables());
        MdbTableData data;
        if (!reader->read(arguments[1], &data, &error))
            return MdbTransfer::failure(error);
        return MdbTransfer::table(data);
    } catch (const std::bad_alloc &) {
        return outOfMemory(path, memoryMegabytes);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // A crash on a damaged file leaves no core file behind.
    const rlimit noCore { 0, 0 };
    setrlimit(RLIMIT_CORE, &noCore);
    // The answer alone goes to the standard output; whatever the library
    // prints goes to the standard error.
    const int answerOut = ::dup(STDOUT_FILENO);
    if (answerOut < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        return 2;
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return tiz::ReaderProcess::writeAnswer(answerOut, answer(arguments, answerOut)) ? 0 : 2;
}
