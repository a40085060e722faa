/*
 * Builds the template preview's display list from a print request. It resets the page state, reads
 * the printer settings and page size, and rejects kinds that cannot be printed. It then takes each
 * record in order: it reads the rows, chooses a template and hands the record to the statement
 * layout or the record layout. PreviewPageState carries the page counters from one record to the
 * next, so each record starts on a fresh page after the last one used. The template choice
 * persists: it starts from the request and may be set once from a record's own template, then kept
 * for the rest of the list.
 */
#include "preview/loading/templatepreviewloader.h"

#include "core/values/fieldvalues.h"
#include "core/settings/modini.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "preview/loading/printdatasource.h"
#include "preview/loading/printkind.h"
#include "preview/loading/printrecordreader.h"
#include "preview/loading/recordlayout.h"
#include "preview/loading/statementlayout.h"
#include "preview/loading/tillroundingrow.h"

#include <QPrinter>

namespace tiz::preview {

TemplatePreviewLoader::TemplatePreviewLoader(db::Connection &connection, RecordLayout &layout,
                                             StatementLayout *statements)
    : m_connection(connection),
      m_layout(layout),
      m_statements(statements),
      m_data(std::make_unique<PrintDataSource>(connection))
{
}

TemplatePreviewLoader::~TemplatePreviewLoader() = default;

void TemplatePreviewLoader::preparePage(QPrinter &printer, PreviewPageState &state)
{
    printer.setPageOrientation(state.printer.orientation == 2 ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
    // paintRect is in points, and multiplying by 20 gives twips, so a 540-point printable width
    // becomes 10800 twips.
    const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Point);
    state.pageWidth = printable.width() * 20;
    state.pageHeight = printable.height() * 20;
}

PreviewLoadResult TemplatePreviewLoader::load(const PrintRequest &request, QPrinter &printer,
                                              print::PageDisplayList &list,
                                              PreviewPageState &state)
{
    PreviewLoadResult result;
    list.clear();
    // The state is reset for each load so page numbering starts over.
    state = PreviewPageState{};
    const QString settings = modINI::MainSettingsPath();
    state.printer = PrinterSettings::read(settings);
    preparePage(printer, state);

    const QString logo = modINI::GetProfileValue(
        settings, QStringLiteral("InventoryMain"), QStringLiteral("Logo"),
        ApplicationFolder::path() + QStringLiteral("\\3DLRSIGN.WMF"));
    m_logo = list.picture(logo, ApplicationFolder::path());

    // An unknown kind, a label sheet, or a statement without a statement layout stops the load
    // before any record is read, with ok false.
    const PrintKind *kind = PrintKind::find(request.kind);
    if (!kind) {
        result.ok = false;
        result.error = QStringLiteral("Printing %1 through a template is not available.")
                           .arg(request.kind);
        return result;
    }
    if (kind->layout == LayoutClass::LabelSheet) {
        result.ok = false;
        result.error = QStringLiteral("Label sheets are not available yet.");
        return result;
    }
    if (kind->layout == LayoutClass::Statement && !m_statements) {
        result.ok = false;
        result.error = QStringLiteral("Statements are not available yet.");
        return result;
    }
    result.offersJpeg = kind->layout != LayoutClass::Label;
    m_chosenTemplate = request.templateKey;

    // The first record that fails stops the loop. Pages laid out for earlier records stay in the
    // list.
    for (int i = 0; i < request.records.size(); ++i)
        if (!loadRecord(request, i, *kind, list, state, result))
            return result;
    return result;
}

// A record that is not there prints nothing; one changed at every read
// prints nothing and is named; a failing query stops loading.
bool TemplatePreviewLoader::readRecord(const PrintRequest &request, const PrintRequest::Record &record,
                                       const PrintKind &kind, PrintRecordRows &rows, PreviewLoadResult &result,
                                       bool &printable)
{
    printable = false;
    PrintRecordReader reader(m_connection, *m_data);
    switch (reader.read(kind, record.key, rows)) {
    case PrintRecordReader::Outcome::Read:
        printable = true;
        return true;
    case PrintRecordReader::Outcome::NotFound:
        return true;  // nothing to print, and no page for it
    case PrintRecordReader::Outcome::Changing:
        // A record that kept changing is named by the request's kind and the record's name, then
        // skipped without failing the load.
        result.messages << QStringLiteral("The %1 #%2 is being changed by another user: it could not be read as "
                                          "one and is left out. Print it again in a moment.")
                               .arg(request.kind, record.name);
        return true;
    case PrintRecordReader::Outcome::Failed:
        break;
    }
    // Only Failed reaches this point, and it stops loading with the reader's reason.
    result.ok = false;
    result.error = reader.error();
    return false;
}

bool TemplatePreviewLoader::loadRecord(const PrintRequest &request, int index,
                                       const PrintKind &kind, print::PageDisplayList &list,
                                       PreviewPageState &state, PreviewLoadResult &result)
{
    const PrintRequest::Record &record = request.records[index];
    auto fail = [&result](const QString &error) {
        result.ok = false;
        result.error = error;
        return false;
    };
    PrintRecordRows rows;
    bool printable = false;
    if (!readRecord(request, record, kind, rows, result, printable))
        return false;
    if (!printable)
        return true;

    // nullopt means a template query failed, while an empty string means no template was found.
    const std::optional<QString> text = chooseTemplate(request, rows.header);
    if (!text)
        return fail(m_connection.errors().isEmpty()
                        ? QStringLiteral("The templates cannot be read.")
                        : m_connection.errors().first().description);
    // A template of only whitespace counts as missing: the record gets a message and no page.
    if (text->trimmed().isEmpty()) {
        result.messages << QStringLiteral("You should select or create template for %1 #%2 "
                                          "before print or preview.Use button <%3>")
                               .arg(request.kind, record.name, request.templateButton);
        return true;
    }

    // Every record starts on the page after the last one used.
    state.documentStartPage = state.pageCount + 1;
    state.documentPageNo = 1;
    state.documentNumber.clear();

    if (kind.layout == LayoutClass::Statement) {
        // The header's CustomerKey is the party whose invoices and payments are printed, while the
        // statement header is given the record's own key.
        const std::int32_t party = std::int32_t(rows.header.value(QStringLiteral("CustomerKey")).toInteger());
        m_statements->begin(request.kind, request.dateFrom, request.dateTo, state, list);
        double position = 0;
        m_statements->PrintStatementHeader(record.key, position);
        m_statements->PrintStatementInvoices(party, position);
        m_statements->PrintStatementPayments(party, position);
        m_statements->PrintStatementFooter(position);
        // The statement layout raises documentStartPage as it opens pages, and pageCount follows
        // it. A start of 4 raised to 6 leaves pageCount at 6.
        state.pageCount = std::max(state.pageCount, state.documentStartPage);
        return true;
    }

    if (kind.layout == LayoutClass::Document) {
        // For documents, the layout opens page 1 when it places the first element.
        state.documentPageNo = 0;  // the first element placed opens the first page
    } else {
        // Payments and labels: the record's first page is open before layout.
        ++state.pageCount;
        state.bandCursor = state.printer.topMargin;
    }
    QString error;
    const QList<QHash<QString, Value>> closingDetails = TillRoundingRow::of(rows.header);
    const LayoutRecord laidOut{kind, *text, rows, closingDetails};
    if (!m_layout.layOut(laidOut, state, list, error))
        return fail(error);
    // The next record's start is computed from pageCount, and this keeps documentStartPage on the
    // last page used.
    state.documentStartPage = state.pageCount;
    return true;
}

std::optional<QString> TemplatePreviewLoader::templateByKey(std::int64_t key, bool &found)
{
    found = false;
    // A key below 1 means no template: it gives an empty string, not an error, with found false.
    if (key < 1)
        return QString();
    db::Recordset rows;
    if (!rows.open(m_connection, QStringLiteral("SELECT TemplatePrint FROM Template WHERE PKey = ?"),
                   {Value(qint64(key))}))
        return std::nullopt;
    // found stays false when no template has that key, so the caller falls back to another choice.
    found = rows.recordCount() > 0;
    return found ? Module1::FieldText(rows.value(0)).toText() : QString();
}

std::optional<QString> TemplatePreviewLoader::chooseTemplate(const PrintRequest &request,
                                                             db::Recordset &header)
{
    // A record's own template is taken only while none is chosen; once one
    // is found it stays chosen for the rest of the print list.
    if (m_chosenTemplate < 1 && header.fieldIndex(QStringLiteral("TemplateKey")) >= 0) {
        const Value own = Module1::FieldNum(header.value(QStringLiteral("TemplateKey")));
        bool found = false;
        const std::int64_t key = qint64(Module1::NumOrZero(own));
        const std::optional<QString> text = templateByKey(key, found);
        if (!text)
            return std::nullopt;
        if (found) {
            m_chosenTemplate = key;
            return text;
        }
    }
    bool found = false;
    const std::optional<QString> text = templateByKey(m_chosenTemplate, found);
    // A failed query or a found template is returned as it is; otherwise the kind's own template
    // is looked up.
    if (!text || found)
        return text;
    return templateOfKind(request.kind);
}

// The kind's first active template. Label templates are stored under the
// party's name ("Customer", "Vendor") by the template combo and asked for
// under the label's ("CustomerLabel", "VendorLabel"): both are looked up,
// the asked name first.
std::optional<QString> TemplatePreviewLoader::templateOfKind(const QString &kind)
{
    QString stored = kind;
    // For kinds other than the two label kinds, stored equals kind and both parameters are the
    // same name.
    if (kind.compare(QLatin1String("CustomerLabel"), Qt::CaseInsensitive) == 0)
        stored = QStringLiteral("Customer");
    else if (kind.compare(QLatin1String("VendorLabel"), Qt::CaseInsensitive) == 0)
        stored = QStringLiteral("Vendor");
    db::Recordset rows;
    // Only one row is kept. Rows under the asked name sort first, then by TemplateName and PKey.
    // For "CustomerLabel", rows stored as "CustomerLabel" come before those stored as "Customer".
    const QString sql = m_connection.dialect().limit(
        QStringLiteral("SELECT TemplatePrint FROM Template WHERE (FormName = ? OR FormName = ?) "
                       "AND Inactive = 0 "
                       "ORDER BY CASE WHEN FormName = ? THEN 0 ELSE 1 END, TemplateName, PKey"),
        1);
    if (!rows.open(m_connection, sql, {Value(kind), Value(stored), Value(kind)}))
        return std::nullopt;
    // With no active template this returns an empty string, which loadRecord reports as a template
    // to select.
    return rows.recordCount() > 0 ? Module1::FieldText(rows.value(0)).toText() : QString();
}

}  // namespace tiz::preview
