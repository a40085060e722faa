#pragma once

#include "exchange/sheetimport/sources/sheetsource.h"
#include "exchange/sheetimport/sources/workbookcells.h"

namespace tiz::sheetimport {

// An Office Open XML (.xlsx) or OpenDocument (.ods) workbook, read whole
// when opened: shared strings, numbers, dates by their cell format,
// booleans and texts.
class WorkbookSheetSource : public SheetSource
{
public:
    static std::unique_ptr<WorkbookSheetSource> open(const QString &path, bool openDocument,
                                                     const SheetLimits &limits, QString *error);

    QStringList sheetNames() const override;
    bool readSheet(const QString &sheet, SheetTable &table, QString *error) const override;

private:
    WorkbookSheetSource() = default;
    WorkbookCells m_cells;
    QString m_path;
};

// A comma-separated text file as a workbook of one sheet named after the
// file: the first record gives the column names. Read as plain text (the
// import's text mode), the first record is a row too, and the column names
// are its fields as they stand.
class CsvSheetSource : public SheetSource
{
public:
    enum class FirstRecord { Names, NamesAndRow };
    static std::unique_ptr<CsvSheetSource> open(const QString &path, QString *error, const SheetLimits &limits = {},
                                                FirstRecord first = FirstRecord::Names);

    QStringList sheetNames() const override;
    bool readSheet(const QString &sheet, SheetTable &table, QString *error) const override;
    bool handOverSheet(const QString &sheet, SheetTable &table, QString *error) override;

private:
    CsvSheetSource() = default;
    SheetTable m_table;
    QString m_name;
};

}  // namespace tiz::sheetimport
