#pragma once

#include "exchange/sheetimport/sources/sheettable.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace tiz::sheetimport {

// A workbook opened for reading: its sheets in workbook order and, per
// sheet, the first row as column names and the further rows as values
// (numbers, texts, dates, booleans; Empty for a blank cell).
class SheetSource
{
public:
    virtual ~SheetSource() = default;
    virtual QStringList sheetNames() const = 0;
    // False with the reason in *error when the sheet cannot be read.
    virtual bool readSheet(const QString &sheet, SheetTable &table, QString *error) const = 0;
    // The same for a reader that reads each sheet once: a source that holds
    // the sheet's rows gives them away (no copy of them) and reads that
    // sheet as empty afterwards.
    virtual bool handOverSheet(const QString &sheet, SheetTable &table, QString *error)
    {
        return readSheet(sheet, table, error);
    }

    // Opens .xls, .xlsx, .ods or a comma-separated text file, chosen by the
    // file's contents where they tell (else by its suffix); nothing, with a
    // message naming the file, when it cannot be read.
    static std::unique_ptr<SheetSource> open(const QString &path, QString *error, const SheetLimits &limits = {});
    // Opens any file as comma-separated text whose first record is a row
    // too (CsvSheetSource::FirstRecord::NamesAndRow).
    static std::unique_ptr<SheetSource> openText(const QString &path, QString *error, const SheetLimits &limits = {});
    // What a message calls the file: "text file" for one read as
    // comma-separated text (`asText`, or as its contents say), else
    // "workbook".
    static QString kindName(const QString &path, bool asText);
};

}  // namespace tiz::sheetimport
