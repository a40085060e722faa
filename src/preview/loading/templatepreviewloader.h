#pragma once

#include "platform/print/pagedisplaylist.h"
#include "preview/loading/previewpagestate.h"
#include "preview/loading/printrequest.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QPrinter;

namespace tiz::db {
class Connection;
class Recordset;
}  // namespace tiz::db

namespace tiz::preview {

class PrintDataSource;
class RecordLayout;
struct PrintRecordRows;
class StatementLayout;
struct PrintKind;

struct PreviewLoadResult
{
    bool ok = true;
    QString error;         // why loading stopped; the window shows it and does not open
    QStringList messages;  // one per record that printed nothing, in order
    bool offersJpeg = true;  // labels are not saved as JPEG
};

// Loads the pages of a print request: reads the printer settings, sets the
// printer's orientation and page size, then reads every record of the
// request, picks its template and hands it to the record layout, each
// record starting on the page after the last one used. A record without a
// row prints nothing; a record without a template, or one another clerk
// changed at every read of it (see PrintRecordReader), prints nothing and
// leaves a message naming it; a failing query stops loading.
class TemplatePreviewLoader
{
public:
    TemplatePreviewLoader(db::Connection &connection, RecordLayout &layout,
                          StatementLayout *statements = nullptr);
    ~TemplatePreviewLoader();

    PreviewLoadResult load(const PrintRequest &request, QPrinter &printer,
                           print::PageDisplayList &list, PreviewPageState &state);

    // The company logo of [InventoryMain] Logo, loaded by the last load();
    // none when it is missing or unreadable.
    std::shared_ptr<const print::PagePicture> logo() const { return m_logo; }

private:
    void preparePage(QPrinter &printer, PreviewPageState &state);
    // The template text for a record: the template chosen for the list (the
    // request's, or the first record's own TemplateKey found, which then
    // serves the rest of the list), else the kind's first active template by
    // name. Nothing when a query failed.
    std::optional<QString> chooseTemplate(const PrintRequest &request, db::Recordset &header);
    std::optional<QString> templateOfKind(const QString &kind);
    std::optional<QString> templateByKey(std::int64_t key, bool &found);
    // Reads a record's rows as one; false (result.error) stops loading,
    // `printable` false leaves the record without a page.
    bool readRecord(const PrintRequest &request, const PrintRequest::Record &record, const PrintKind &kind,
                    PrintRecordRows &rows, PreviewLoadResult &result, bool &printable);
    bool loadRecord(const PrintRequest &request, int index, const PrintKind &kind,
                    print::PageDisplayList &list, PreviewPageState &state,
                    PreviewLoadResult &result);

    db::Connection &m_connection;
    RecordLayout &m_layout;
    StatementLayout *m_statements;
    std::unique_ptr<PrintDataSource> m_data;
    std::shared_ptr<const print::PagePicture> m_logo;
    std::int64_t m_chosenTemplate = 0;  // for the rest of the print list; below 1: none yet
};

}  // namespace tiz::preview
