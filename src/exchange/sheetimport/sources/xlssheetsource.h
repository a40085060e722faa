#pragma once

#include "exchange/sheetimport/sources/sheetsource.h"
#include "exchange/sheetimport/sources/xlsformulacells.h"

namespace tiz::sheetimport {

// An Excel 97-2003 workbook (BIFF), read with FreeXL: whole numbers,
// numbers, texts (shared strings included) and dates as dates; formula
// cells by their stored results and booleans from the workbook stream.
class XlsSheetSource : public SheetSource
{
public:
    ~XlsSheetSource() override;
    static std::unique_ptr<XlsSheetSource> open(const QString &path, QString *error);

    QStringList sheetNames() const override;
    bool readSheet(const QString &sheet, SheetTable &table, QString *error) const override;

private:
    XlsSheetSource() = default;
    const void *m_handle = nullptr;
    QString m_path;
    QStringList m_sheets;
    XlsFormulaCells m_formulas;
};

}  // namespace tiz::sheetimport
