#pragma once

#include "exchange/sibling/transfer/mdbtabledata.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace tiz::sibling {

// The answer of the reading program on its standard output: a header, then
// either the reason it could not read what was asked or the table names or
// one table. Every value keeps its kind (Null, text, whole number, double,
// date, flag, bytes).
class MdbTransfer
{
public:
    static QByteArray failure(const QString &reason);
    static QByteArray tableNames(const QStringList &names);
    static QByteArray table(const MdbTableData &data);

    // What an answer holds; nothing when the bytes are no whole answer (the
    // program stopped while writing it). *reason is set for a failure.
    struct Answer
    {
        bool succeeded = false;
        QString reason;
        QStringList names;
        MdbTableData data;
    };
    static std::optional<Answer> readTableNames(const QByteArray &bytes);
    static std::optional<Answer> readTable(const QByteArray &bytes);
};

} // namespace tiz::sibling
