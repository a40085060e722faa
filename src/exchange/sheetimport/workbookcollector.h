#pragma once

// Only the workbook readers include this header: it brings in the
// spreadsheet import library's interfaces.
#include "exchange/sheetimport/workbookcells.h"

#include <memory>
#include <orcus/spreadsheet/import_interface.hpp>
#include <vector>

namespace tiz::sheetimport {

class WorkbookSheetCollector;
class WorkbookStringsCollector;
class WorkbookStylesCollector;
class WorkbookSettingsCollector;
class WorkbookReferenceResolver;

// The import library's factory: hands out one collector per sheet and
// collectors for shared strings, number formats and the date origin, all
// writing into one WorkbookCells.
class WorkbookCollector : public orcus::spreadsheet::iface::import_factory
{
public:
    explicit WorkbookCollector(WorkbookCells &cells);
    ~WorkbookCollector() override;

    orcus::spreadsheet::iface::import_global_settings *get_global_settings() override;
    orcus::spreadsheet::iface::import_shared_strings *get_shared_strings() override;
    orcus::spreadsheet::iface::import_styles *get_styles() override;
    orcus::spreadsheet::iface::import_reference_resolver *get_reference_resolver(
        orcus::spreadsheet::formula_ref_context_t cxt) override;
    orcus::spreadsheet::iface::import_sheet *append_sheet(orcus::spreadsheet::sheet_t sheet_index,
                                                          std::string_view name) override;
    orcus::spreadsheet::iface::import_sheet *get_sheet(std::string_view name) override;
    orcus::spreadsheet::iface::import_sheet *get_sheet(orcus::spreadsheet::sheet_t sheet_index) override;
    void finalize() override;

private:
    WorkbookCells &m_cells;
    std::vector<std::unique_ptr<WorkbookSheetCollector>> m_sheets;
    std::unique_ptr<WorkbookStringsCollector> m_strings;
    std::unique_ptr<WorkbookStylesCollector> m_styles;
    std::unique_ptr<WorkbookSettingsCollector> m_settings;
    std::unique_ptr<WorkbookReferenceResolver> m_references;
};

}  // namespace tiz::sheetimport
