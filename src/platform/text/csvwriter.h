#pragma once

#include "platform/db/value.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tiz {

// CSV text by RFC 4180: fields joined by commas, records ended by CR LF, a
// field holding a comma, a quotation mark, a line break or blanks at either
// end is quoted with its quotation marks doubled. Values are written in one
// fixed form whatever the user's locale: numbers with a point and no
// grouping, dates as yyyy-mm-dd (with " hh:mm:ss" when there is a time),
// yes/no as True/False, Null as nothing. UTF-8.
class CsvWriter
{
public:
    void addRecord(const QStringList &fields);
    void addValues(const QList<Value> &values);
    const QByteArray &bytes() const { return m_bytes; }

    static QString field(const QString &text);
    static QString valueText(const Value &value);

private:
    QByteArray m_bytes;
};

} // namespace tiz
