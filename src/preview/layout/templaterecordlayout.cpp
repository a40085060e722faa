/*
 * Turns one loaded record into pages. It parses the record's template text, derives the layout
 * kind from the print kind and writes the document number into the shared page state. It then
 * wraps the already read rows and closing details for the engine, which lays out labels by their
 * footer band and every other layout as a whole document.
 */
#include "preview/layout/templaterecordlayout.h"

#include "platform/db/recordset.h"
#include "preview/layout/recordsetlayoutrecords.h"
#include "preview/loading/previewpagestate.h"
#include "preview/loading/printkind.h"
#include "preview/loading/printrecordreader.h"
#include "templates/text/printtemplatereader.h"

namespace tiz::preview {

namespace {

// The print kinds whose footer sums the rows' TotalWeight; the names must match exactly, letter
// case included.
bool sumsWeight(const QString &kind)
{
    return kind == QLatin1String("Order") || kind == QLatin1String("Invoice")
           || kind == QLatin1String("Invoicem") || kind == QLatin1String("SaleReceipt");
}

}  // namespace

TemplateRecordLayout::TemplateRecordLayout(const print::TextMeasurer &measurer,
                                           const QString &applicationFolder)
    : m_engine(measurer, applicationFolder)
{
}

bool TemplateRecordLayout::layOut(const LayoutRecord &record, PreviewPageState &state,
                                  print::PageDisplayList &list, QString &error)
{
    // A record whose template text is blank or only whitespace lays out nothing, yet counts as
    // success.
    if (record.templateText.trimmed().isEmpty())
        return true;
    const templates::PrintTemplate tmpl = templates::PrintTemplateReader::read(record.templateText);
    LayoutKind kind;
    kind.name = QLatin1String(record.kind.kind);
    kind.label = record.kind.layout == LayoutClass::Label;
    kind.sumsWeight = sumsWeight(kind.name);

    state.documentNumber = PrintRecordReader::documentNumber(record.kind, record.rows.header);
    RecordsetLayoutRecords records(record.rows, record.closingDetails);
    if (kind.label)
        return m_engine.renderLabel(tmpl, records, kind, state, list, error);
    return m_engine.renderDocument(tmpl, records, kind, state, list, error);
}

}  // namespace tiz::preview
