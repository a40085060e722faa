/*
 * Picks a reader for a sheet file from its first 128 bytes and its suffix, then passes the path to
 * that reader's `open`. The file is opened here only to read those bytes, and it is closed again
 * before the chosen reader opens it. `kindName` runs the same test to word messages. `openText`
 * skips the test and reads any file as comma-separated text.
 */
#include "exchange/sheetimport/sources/sheetsource.h"

#include "exchange/sheetimport/sources/workbooksheetsource.h"
#include "exchange/sheetimport/sources/xlssheetsource.h"

#include <QFile>
#include <QFileInfo>

namespace tiz::sheetimport {

namespace {

enum class SheetFileKind { Xls, Xlsx, Ods, Csv };

// The file's first bytes tell a compound document (.xls) from a zip
// package (.xlsx, .ods); the suffix picks between the two packages and
// names a text file.
SheetFileKind sheetFileKind(const QString &path, const QByteArray &head)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (head.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")))
        return SheetFileKind::Xls;
    // A zip package is .ods when its suffix says so or its head holds the OpenDocument spreadsheet
    // type. Every other zip, such as "book.zip", goes to the .xlsx reader.
    if (head.startsWith("PK")) {
        if (suffix == QLatin1String("ods") || head.contains("oasis.opendocument.spreadsheet"))
            return SheetFileKind::Ods;
        return SheetFileKind::Xlsx;
    }
    // With no known leading bytes, the suffix decides. An empty "list.xlsx" still goes to the
    // workbook reader, which reports why it cannot be read instead of having it read as text.
    if (suffix == QLatin1String("xls"))
        return SheetFileKind::Xls;
    if (suffix == QLatin1String("xlsx"))
        return SheetFileKind::Xlsx;
    if (suffix == QLatin1String("ods"))
        return SheetFileKind::Ods;
    // Every other suffix, or none at all, is read as comma-separated text.
    return SheetFileKind::Csv;
}

}  // namespace

std::unique_ptr<SheetSource> SheetSource::open(const QString &path, QString *error, const SheetLimits &limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The file '%1' cannot be read: %2").arg(path, file.errorString());
        return nullptr;
    }
    // A file shorter than 128 bytes gives a shorter head; an empty file gives an empty one, so
    // only its suffix counts.
    const QByteArray head = file.read(128);
    file.close();
    switch (sheetFileKind(path, head)) {
    case SheetFileKind::Xls:
        // The .xls reader is the only one given no limits.
        return XlsSheetSource::open(path, error);
    case SheetFileKind::Xlsx:
        return WorkbookSheetSource::open(path, false, limits, error);
    case SheetFileKind::Ods:
        return WorkbookSheetSource::open(path, true, limits, error);
    case SheetFileKind::Csv:
        break;
    }
    // Unlike `openText`, this call passes no first-record choice.
    return CsvSheetSource::open(path, error, limits);
}

QString SheetSource::kindName(const QString &path, bool asText)
{
    QFile file(path);
    // A file that cannot be opened gives an empty head, so its suffix alone decides the word.
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(128) : QByteArray();
    return asText || sheetFileKind(path, head) == SheetFileKind::Csv ? QStringLiteral("text file")
                                                                      : QStringLiteral("workbook");
}

std::unique_ptr<SheetSource> SheetSource::openText(const QString &path, QString *error, const SheetLimits &limits)
{
    return CsvSheetSource::open(path, error, limits, CsvSheetSource::FirstRecord::NamesAndRow);
}

}  // namespace tiz::sheetimport
