// izeziv-sheetread: reads a workbook (.xls, .xlsx, .ods or a text file) for
// the import and writes every sheet it read to its standard output, for the
// program that started it. A workbook may be built to crash a reader or to
// exhaust the machine: this program alone then ends, held to the memory and
// the processor time it is given.
//
//   izeziv-sheetread [--memory <MB>] [--seconds <s>] [--hold <MB>] [--cells <n>] [--text] <file>
//
// --hold: what the starter keeps of the answer at most (SheetFootprint);
// --cells: the most filled cells read of one sheet (of a text file, its
// values, empty ones too); --text: the file is comma-separated text whatever
// its name, its first record a row too.
#include "exchange/sheetimport/child/sheettransfer.h"
#include "exchange/sheetimport/sources/sheetsource.h"
#include "platform/process/readerprocess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <malloc.h>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using tiz::sheetimport::SheetLimits;
using tiz::sheetimport::SheetSource;
using tiz::sheetimport::SheetTransfer;

// How far the heap grows beyond a request, and what it keeps when it shrinks.
constexpr int kHeapStepBytes = 16 * 1024 * 1024;

void limit(int resource, rlim_t amount)
{
    const rlimit bound { amount, amount };
    setrlimit(resource, &bound);
}

struct Request
{
    QString path;
    long long memoryMegabytes = 0;
    long long holdMegabytes = 256;
    bool plainText = false;
    SheetLimits limits;
};

QByteArray readWorkbook(const Request &request)
{
    QString error;
    const std::unique_ptr<SheetSource> source = request.plainText
                                                    ? SheetSource::openText(request.path, &error, request.limits)
                                                    : SheetSource::open(request.path, &error, request.limits);
    if (!source)
        return SheetTransfer::failure(error);
    std::vector<SheetTransfer::Sheet> sheets;
    for (const QString &name : source->sheetNames()) {
        SheetTransfer::Sheet sheet;
        sheet.name = name;
        sheet.read = source->handOverSheet(name, sheet.table, &sheet.error);
        sheets.push_back(std::move(sheet));
    }
    const std::optional<QByteArray> answer = SheetTransfer::workbook(sheets, request.holdMegabytes * 1024 * 1024);
    if (answer)
        return *answer;
    const QString kind = SheetSource::kindName(request.path, request.plainText);
    const bool text = kind != QLatin1String("workbook");
    return SheetTransfer::failure(
        QStringLiteral("The %1 '%2' cannot be read: its %3 hold more than the %4 MB the import keeps of one %1.")
            .arg(kind, request.path, text ? QStringLiteral("values") : QStringLiteral("sheets"))
            .arg(request.holdMegabytes));
}

QByteArray answer(const QStringList &arguments)
{
    Request request;
    QString &path = request.path;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--memory") && i + 1 < arguments.size())
            request.memoryMegabytes = arguments.at(++i).toLongLong();
        else if (argument == QLatin1String("--hold") && i + 1 < arguments.size())
            request.holdMegabytes = qMax(0LL, arguments.at(++i).toLongLong());
        else if (argument == QLatin1String("--text"))
            request.plainText = true;
        else if (argument == QLatin1String("--cells") && i + 1 < arguments.size())
            request.limits.sheetCells = arguments.at(++i).toULongLong();
        else if (argument == QLatin1String("--seconds") && i + 1 < arguments.size())
            tiz::ReaderProcess::limitReader(0, qMax(1LL, arguments.at(++i).toLongLong()));
        else if (path.isEmpty() && !argument.startsWith(QLatin1String("--")))
            path = argument;
        else
            path.clear();
    }
    if (path.isEmpty())
        return SheetTransfer::failure(QStringLiteral(
            "usage: izeziv-sheetread [--memory <MB>] [--seconds <s>] [--hold <MB>] [--cells <n>] [--text] <file>"));
    tiz::ReaderProcess::limitReader(request.memoryMegabytes, 0);
    try {
        return readWorkbook(request);
    } catch (const std::bad_alloc &) {
        const QString kind = SheetSource::kindName(path, request.plainText);
        return SheetTransfer::failure(
            QStringLiteral("The %1 '%2' cannot be read: it needs more than the %3 MB of memory a %1 may take.")
                .arg(kind, path)
                .arg(request.memoryMegabytes));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // A crash on a damaged file leaves no core file behind.
    limit(RLIMIT_CORE, 0);
    // A reading lays out millions of small blocks and lets many go again:
    // the heap grows and gives back in steps of kHeapStepBytes, not a few
    // pages at a time over and over. At most one step beyond what the
    // reading holds is kept, a small share of the memory it may take.
    mallopt(M_TOP_PAD, kHeapStepBytes);
    // The answer alone goes to the standard output; whatever a library
    // prints goes to the standard error.
    const int answerOut = ::dup(STDOUT_FILENO);
    if (answerOut < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        return 2;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return tiz::ReaderProcess::writeAnswer(answerOut, answer(arguments)) ? 0 : 2;
}
