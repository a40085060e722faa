#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace tiz::documents {

class DocumentEditor;

// How a header column of the open document takes the source's value.
enum class HeaderCopyRule {
    Always,        // the source's value
    WhenEmptyText, // only while the document's trimmed text is empty
    Sum,           // the document's number plus the source's
};
struct HeaderCopy
{
    const char *column;
    HeaderCopyRule rule;
};

// How a line column takes the source line's value.
enum class LineCopyRule {
    Text,   // the source's text (Null as empty)
    Number, // the source's number (Null as 0)
    AsIs,   // the source's value as stored
};
struct LineCopy
{
    const char *column; // the open document's line column
    const char *source; // the source line's column
    LineCopyRule rule;
};

// What one copy command reads and takes: a row of data per command, read by
// DocumentCopy.
struct DocumentCopySource
{
    const char *pickerRegim; // the document picker's mode ("Order", "Transfer")
    const char *question;    // asked before anything is copied
    // The source's header by its key (one '?'); it names the source's
    // number InvNomer and, when it links the source, its customer's
    // CustomNomer and CompanyName.
    const char *headerSql;
    // The source is recorded: its number appended to OrdNomer, its party
    // shown in the party boxes.
    bool linksSource;
    // The header column that takes the source's key; nullptr: none.
    const char *linkKeyColumn;
    QList<HeaderCopy> header;
    // The source's lines by the source's number (one '?'), in their order.
    const char *linesSql;
    QList<LineCopy> lines;
};

// Fills the open document from a stored one: the user picks it, confirms,
// and its header values and lines are taken into the editor's rows. Nothing
// reaches the database before the document is saved.
class DocumentCopy
{
public:
    DocumentCopy(DocumentEditor &editor, const DocumentCopySource &source);

    // The command: the picker, the question, the copy. A failure is shown;
    // what was copied until then stays.
    void run();
    // The copy of the source with this key (after the picker and the
    // question). Throws on a failed read or write into the rows.
    void copyFrom(std::int32_t key);

private:
    // The source's number ("" when there is no such row).
    QString copyHeader(std::int32_t key);
    void copyLines(const QString &number);
    // The row a copied line goes into: the current line when it is the
    // first copied and blank, else a new one.
    int lineFor(bool first);

    DocumentEditor &m_editor;
    const DocumentCopySource &m_source;
};

}  // namespace tiz::documents
