#pragma once

#include "exchange/sheetimport/sources/sheettable.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QIODevice;

namespace tiz::sheetimport {

// The answer of the workbook reading program on its standard output: the
// reason it could not open the workbook, or every sheet in workbook order,
// each with its rows or the reason it cannot be read. Every value keeps its
// kind; the unreadable cells keep their reasons. A text goes once however
// many cells hold it. Both sides hold the answer to a bound on what it
// costs the program that keeps it (SheetFootprint).
class SheetTransfer
{
public:
    struct Sheet
    {
        QString name;
        bool read = false;
        QString error; // why the sheet cannot be read
        SheetTable table;
    };
    struct Answer
    {
        bool succeeded = false;
        QString reason;
        std::vector<Sheet> sheets;
    };
    enum class Refusal { None, Damaged, PastBound, Stopped };
    struct Reading
    {
        Refusal refusal = Refusal::Damaged;
        Answer answer; // when refusal is None
    };

    static QByteArray failure(const QString &reason);
    // Nothing when the sheets cost more than boundBytes to keep.
    static std::optional<QByteArray> workbook(const std::vector<Sheet> &sheets, qint64 boundBytes);
    // Damaged when the answer is not whole (the program stopped while
    // writing it) or claims more than it holds; PastBound when keeping the
    // answer would cost more than boundBytes. Every count is weighed against
    // the bytes left before anything is laid out for it. The answer is read
    // from a device as it goes (never held whole beside what it becomes);
    // `serve`, when given, is called every few thousand cells, and its false
    // stops the reading there (Stopped).
    static Reading read(QIODevice &answer, qint64 boundBytes, const std::function<bool()> &serve = {});
};

}  // namespace tiz::sheetimport
