#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <limits>
#include <vector>

namespace tiz::sheetimport {

// One record of a comma-separated file: its fields and the file line it
// begins on (counted from 1; a quoted line break makes a record span lines).
struct CsvRecord
{
    int line = 0;
    QStringList fields;
};

// Reading comma-separated text by RFC 4180: a field in quotation marks may
// hold commas, line breaks and doubled quotation marks. Lines end in CR LF
// or LF; the break after the last record ends it and starts no empty one;
// an empty line is a record of one empty field.
class CsvRecords
{
public:
    // The file's bytes as text: UTF-8 (every byte-order mark dropped) when they
    // are valid UTF-8, else Windows-1252.
    static QString decode(const QByteArray &bytes);
    static std::vector<CsvRecord> split(const QString &text);
    // The same, stopping (false) once the records hold more than
    // `mostFields` fields, empty ones included: each costs its room however
    // little it holds, so a file of empty lines is bounded too.
    static bool split(const QString &text, std::size_t mostFields, std::vector<CsvRecord> &records);
    // Reads and splits a file of at most `mostFields` fields; false with the
    // reason in *error.
    static bool readFile(const QString &path, std::vector<CsvRecord> &records, QString *error,
                         std::size_t mostFields = std::numeric_limits<std::size_t>::max());
};

}  // namespace tiz::sheetimport
