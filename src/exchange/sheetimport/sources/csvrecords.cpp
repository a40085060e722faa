/*
 * Turns a text file's bytes into CSV records. decode reads the bytes as UTF-8 when they are valid
 * and as Windows-1252 otherwise. split then walks the text once, keeping quotation marks, commas
 * and line breaks inside quoted fields, and notes the line on which each record starts. readFile
 * joins the two and turns a failed open or read, or more fields in total than mostFields, into
 * false with a message.
 */
#include "exchange/sheetimport/sources/csvrecords.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <algorithm>

namespace tiz::sheetimport {

namespace {

// Windows-1252's characters for the bytes 0x80-0x9F; the rest are Latin-1.
constexpr char16_t kCsvWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Each byte becomes one character, so the text is as long as the input, and no byte can fail. For
// example, 0xE9 becomes U+00E9, while 0x80-0x9F go through the table.
QString csvFromWindows1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        text += (code >= 0x80 && code < 0xA0) ? QChar(kCsvWindows1252High[code - 0x80]) : QChar(code);
    }
    return text;
}

}  // namespace

QString CsvRecords::decode(const QByteArray &bytes)
{
    // Stateless means a sequence cut off at the end counts as an error here, so such a file falls
    // back to Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        // The leading mark tells the encoding; one further in is a leftover
        // of files joined together, invisible in every value it would stay in.
        text.remove(QChar(0xFEFF));
        return text;
    }
    // Any invalid UTF-8 anywhere sends the whole file to the single-byte reading, never a mix of
    // the two.
    return csvFromWindows1252(bytes);
}

// Unquoted fields are taken as slices of the text; only quoted ones are
// built up character by character.
std::vector<CsvRecord> CsvRecords::split(const QString &text)
{
    std::vector<CsvRecord> records;
    split(text, std::numeric_limits<std::size_t>::max(), records);
    return records;
}

bool CsvRecords::split(const QString &text, std::size_t mostFields, std::vector<CsvRecord> &records)
{
    records.clear();
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    // Room for the lines, never for more records than the bound allows.
    records.reserve(std::min(std::size_t(text.count(QLatin1Char('\n')) + 1), mostFields));
    // This counts the fields of all records together, so the bound limits the cells of the whole
    // file, not of one line.
    std::size_t fields = 0;
    qsizetype i = 0;
    int line = 1;
    qsizetype fieldsSeen = 0;
    while (i < size) {
        CsvRecord record;
        record.line = line;
        // Sized like the previous record, since lines usually hold the same number of fields.
        record.fields.reserve(fieldsSeen);
        bool endOfRecord = false;
        while (!endOfRecord) {
            QString field;
            if (i < size && data[i] == u'"') {
                ++i;
                while (i < size) {
                    if (data[i] == u'"') {
                        // A doubled quotation mark inside quotes stands for one quotation mark and
                        // does not close the field.
                        if (i + 1 < size && data[i + 1] == u'"') {
                            field += u'"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // A line break inside quotes stays in the value but still advances the line
                    // count, so the next record's line is right.
                    if (data[i] == u'\n')
                        ++line;
                    field += data[i++];
                }
            }
            // The unquoted part (or what follows a closing quotation mark).
            const qsizetype begin = i;
            while (i < size && data[i] != u',' && data[i] != u'\n' && data[i] != u'\r')
                ++i;
            // Text after a closing quotation mark is added to the field. For example, "ab"cd gives
            // abcd.
            if (i > begin) {
                if (field.isEmpty())
                    field = QString(data + begin, i - begin);
                else
                    field += QStringView(data + begin, i - begin);
            }
            record.fields << field;
            // With mostFields 3, the text a,b\nc,d fails at its fourth field and returns false.
            if (++fields > mostFields)
                return false;
            if (i < size && data[i] == u',') {
                ++i;
                continue;
            }
            endOfRecord = true;
            // CRLF, a lone CR or a lone LF each end one record. A final line break adds no empty
            // record, but a blank line gives a record of one empty field.
            if (i < size && data[i] == u'\r')
                ++i;
            if (i < size && data[i] == u'\n')
                ++i;
            ++line;
        }
        fieldsSeen = record.fields.size();
        records.push_back(std::move(record));
    }
    return true;
}

bool CsvRecords::readFile(const QString &path, std::vector<CsvRecord> &records, QString *error,
                          std::size_t mostFields)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The file '%1' cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("The file '%1' cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    if (split(decode(bytes), mostFields, records))
        return true;
    // No partial records are returned when the bound is exceeded.
    records.clear();
    if (error)
        *error = QStringLiteral("The file '%1' cannot be read: it holds more than %2 cells (a line's values between "
                                "its commas, empty ones too), the most the import reads of one sheet.")
                     .arg(path, QLocale(QLocale::English).toString(qulonglong(mostFields)));
    return false;
}

}  // namespace tiz::sheetimport
