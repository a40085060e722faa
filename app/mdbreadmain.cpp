// izeziv-mdbread: reads an Access file for the takeover of the sibling
// edition and writes what it read to its standard output, for the program
// that started it. The Access-file library trusts the file it reads; on a
// damaged file it may crash, and then only this program ends.
//
//   izeziv-mdbread --tables <file>          the user tables' names
//   izeziv-mdbread --table <name> <file>    one table, every row
#include "exchange/sibling/reader/mdbfilereader.h"
#include "exchange/sibling/transfer/mdbtransfer.h"
#include "platform/process/readerprocess.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using tiz::sibling::MdbFileReader;
using tiz::sibling::MdbTableData;
using tiz::sibling::MdbTransfer;

QByteArray answer(int argc, char **argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool names = mode == QLatin1String("--tables") && argc == 3;
    const bool table = mode == QLatin1String("--table") && argc == 4;
    if (!names && !table)
        return MdbTransfer::failure(QStringLiteral("usage: izeziv-mdbread --tables <file> | --table <name> <file>"));
    const QString path = QString::fromLocal8Bit(argv[argc - 1]);
    QString error;
    const std::unique_ptr<MdbFileReader> reader = MdbFileReader::open(path, &error);
    if (!reader)
        return MdbTransfer::failure(error);
    if (names)
        return MdbTransfer::tableNames(reader->tables());
    MdbTableData data;
    if (!reader->read(QString::fromLocal8Bit(argv[2]), &data, &error))
        return MdbTransfer::failure(error);
    return MdbTransfer::table(data);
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
    return tiz::ReaderProcess::writeAnswer(answerOut, answer(argc, argv)) ? 0 : 2;
}
