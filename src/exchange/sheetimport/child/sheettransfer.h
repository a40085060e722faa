#pragma once

#include "exchange/sheetimport/sources/sheettable.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace tiz::sheetimport {

// The answer of the workbook reading program on its standard output: the
// reason it could not open the workbook, or every sheet in workbook order,
// each with its rows or the reason it cannot be read. Every value keeps its
// kind; the unreadable cells keep their reasons.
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

    static QByteArray failure(const QString &reason);
    static QByteArray workbook(const std::vector<Sheet> &sheets);
    // Nothing when the bytes are no whole answer (the program stopped while
    // writing it).
    static std::optional<Answer> read(const QByteArray &bytes);
};

}  // namespace tiz::sheetimport
