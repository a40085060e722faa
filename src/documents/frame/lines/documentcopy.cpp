/*
 * Copies a stored document, chosen in a picker, into the open editor. run() checks that the picker
 * exists, narrows it to the editor's customer, asks the source's question, then calls copyFrom().
 * copyFrom() copies the header first, because copyHeader() returns the source's number that
 * copyLines() binds to read the source's lines. All writes go into the editor's header and its rsD
 * rowset, and every failure is thrown as std::runtime_error for run() to show; anything already
 * written stays.
 */
#include "documents/frame/lines/documentcopy.h"

#include "core/editors/recordpickers.h"
#include "core/values/fieldvalues.h"
#include "documents/frame/documenteditor.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <stdexcept>

namespace tiz::documents {

namespace documentcopy_detail {

    // Uses the connection's first error description when there is one, else the caller's text; it
    // never returns, so callers need no path after it.
    [[noreturn]] void raiseCopyFailure(db::Connection &connection, const QString &fallback)
    {
        const QString reason = connection.errors().isEmpty() ? fallback : connection.errors().value(0).description;
        throw std::runtime_error(reason.toStdString());
    }

    // AsIs leaves the switch and returns the value unchanged; Text goes through FieldText and
    // Number through FieldNum then NumOrZero, so a Null source value becomes text or 0.
    tiz::Value copiedLineValue(const tiz::Value &value, LineCopyRule rule)
    {
        switch (rule) {
        case LineCopyRule::Text:
            return Module1::FieldText(value);
        case LineCopyRule::Number:
            return Module1::NumOrZero(Module1::FieldNum(value));
        case LineCopyRule::AsIs:
            break;
        }
        return value;
    }

    // Code and description blank and no price.
    bool copyTargetIsBlank(const db::Recordset &lines, int row)
    {
        // Each column is read as trimmed text, so a code made only of blanks counts as empty.
        auto text = [&](const char *column) {
            return Module1::FieldText(lines.valueAt(row, lines.fieldIndex(QLatin1String(column))))
                .toText()
                .trimmed();
        };
        // All three must hold: a line with no code or description but a price of 5 is not blank,
        // and the copy appends after it.
        return text("ProductCode").isEmpty() && text("Description").isEmpty()
            && Module1::NumOrZero(Module1::FieldNum(
                   lines.valueAt(row, lines.fieldIndex(QStringLiteral("UnitPrice")))))
            == 0;
    }

}  // namespace documentcopy_detail

DocumentCopy::DocumentCopy(DocumentEditor &editor, const DocumentCopySource &source)
    : m_editor(editor), m_source(source)
{
}

void DocumentCopy::run()
{
    const QString picker = QStringLiteral("InvoiceList");
    if (!core::RecordPickers::isInstalled(picker)) {
        ui::msgBox(QStringLiteral("The document list is not available yet."));
        return;
    }
    core::PickerRequest request;
    request.picker = picker;
    request.regim = QString::fromLatin1(m_source.pickerRegim);
    const tiz::Value customer = m_editor.header(QStringLiteral("Customer"));
    // The picker's parent is -1 when the Customer header is Null or empty, else its number:
    // customer 42 gives parent 42.
    request.parent = customer.isNull() || customer.isEmpty() ? -1 : std::int32_t(Module1::NumOrZero(customer));
    request.owner = &m_editor;
    const core::PickerResult chosen = core::RecordPickers::pick(request);
    // A cancelled picker, or a key below 1, ends the command before the question is asked.
    if (!chosen || *chosen < 1)
        return;
    // The second button (No) is the default, and any answer but Yes stops the command.
    if (ui::msgBox(QString::fromLatin1(m_source.question), ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2,
                   QStringLiteral("Add  Order  "), 1000)
        != ui::vbYes)
        return;
    // Both branches restore the wait cursor, so it is not left on when the copy throws; only
    // std::exception is caught.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        copyFrom(*chosen);
        QApplication::restoreOverrideCursor();
    } catch (const std::exception &error) {
        QApplication::restoreOverrideCursor();
        ui::msgBox(QString::fromUtf8(error.what()));
    }
}

void DocumentCopy::copyFrom(std::int32_t key)
{
    const QString number = copyHeader(key);
    // The editor is marked changed once the header is in, so a throw while copying lines still
    // leaves it marked changed.
    m_editor.SetChanged(true);
    copyLines(number);
    // Totals are recalculated after the last line, so they include every copied line.
    m_editor.RecalcTotals();
}

QString DocumentCopy::copyHeader(std::int32_t key)
{
    using documentcopy_detail::raiseCopyFailure;
    db::Connection &connection = m_editor.connection();
    db::Statement source = connection.prepare(QString::fromLatin1(m_source.headerSql),
                                              db::Connection::StatementUse::Once);
    // The key is bound as a 64-bit value to the statement's single '?'.
    if (!source.isValid() || !source.exec({ tiz::Value(std::int64_t(key)) }))
        raiseCopyFailure(connection, QStringLiteral("The document could not be read."));
    // No source row is an error only when the read failed; otherwise copyFrom() still goes on to
    // copyLines() with the empty number returned here.
    if (!source.next()) {
        if (source.failed())
            raiseCopyFailure(connection, QStringLiteral("The document could not be read."));
        if (m_source.linksSource)
            m_editor.txtCompanyName->setText(QStringLiteral(" "));
        return QString();
    }
    const QString number = Module1::FieldText(source.value(QStringLiteral("InvNomer"))).toText().trimmed();
    // Any header column that cannot be set stops the copy, with the column named in the message.
    auto set = [this, &connection](const QString &column, const tiz::Value &value) {
        if (!m_editor.setHeader(column, value))
            raiseCopyFailure(connection, QStringLiteral("The %1 could not be set.").arg(column));
    };
    if (m_source.linksSource) {
        // OrdNomer collects the sources: an existing "A1" and a source numbered "B2" give "A1,B2",
        // and an empty OrdNomer gives "B2".
        const QString linked = Module1::FieldText(m_editor.header(QStringLiteral("OrdNomer"))).toText().trimmed();
        set(QStringLiteral("OrdNomer"), linked.isEmpty() ? number : linked + QLatin1Char(',') + number);
    }
    if (m_source.linkKeyColumn)
        set(QString::fromLatin1(m_source.linkKeyColumn), tiz::Value(std::int64_t(key)));
    for (const HeaderCopy &copy : m_source.header) {
        const QString column = QString::fromLatin1(copy.column);
        const tiz::Value theirs = source.value(column);
        const tiz::Value ours = m_editor.header(column);
        // Sum adds the two numbers with Null as 0: ours 10 and theirs 2.5 give 12.5. WhenEmptyText
        // writes only when our trimmed text is empty.
        switch (copy.rule) {
        case HeaderCopyRule::Always:
            set(column, theirs);
            break;
        case HeaderCopyRule::WhenEmptyText:
            if (Module1::FieldText(ours).toText().trimmed().isEmpty())
                set(column, theirs);
            break;
        case HeaderCopyRule::Sum:
            set(column, Module1::NumOrZero(Module1::FieldNum(ours)) + Module1::NumOrZero(Module1::FieldNum(theirs)));
            break;
        }
    }
    if (m_source.linksSource) {
        m_editor.txtCustomNomer->setText(Module1::FieldText(source.value(QStringLiteral("CustomNomer"))).toText());
        m_editor.txtCompanyName->setText(Module1::FieldText(source.value(QStringLiteral("CompanyName"))).toText());
    }
    return number;
}

int DocumentCopy::lineFor(bool first)
{
    db::Recordset &lines = m_editor.rsD;
    const int current = lines.currentRow();
    // The current row is reused only for the first copied line, and only when it lies inside the
    // rowset and is blank.
    if (first && lines.recordCount() > 0 && current >= 0 && current < lines.recordCount()
        && documentcopy_detail::copyTargetIsBlank(lines, current))
        return current;
    // insertNew at recordCount appends, so the new line is the last row returned.
    if (!lines.insertNew(lines.recordCount()))
        documentcopy_detail::raiseCopyFailure(m_editor.connection(), QStringLiteral("A line could not be added."));
    return lines.recordCount() - 1;
}

void DocumentCopy::copyLines(const QString &number)
{
    using documentcopy_detail::raiseCopyFailure;
    db::Connection &connection = m_editor.connection();
    db::Statement source = connection.prepare(QString::fromLatin1(m_source.linesSql),
                                              db::Connection::StatementUse::Once);
    if (!source.isValid() || !source.exec({ tiz::Value(number) }))
        raiseCopyFailure(connection, QStringLiteral("The document's lines could not be read."));
    db::Recordset &lines = m_editor.rsD;
    // Read once: every copied line takes the open document's own number, not the source's.
    const tiz::Value ownNumber = m_editor.header(m_editor.numberColumn());
    bool first = true;
    while (source.next()) {
        const int row = lineFor(first);
        // After the first source line, every further line is appended.
        first = false;
        // A missing column or a rejected value throws; lines already written stay in the rowset.
        auto put = [&](const QString &column, const tiz::Value &value) {
            const int index = lines.fieldIndex(column);
            if (index < 0)
                throw std::runtime_error(QStringLiteral("The lines have no column %1.").arg(column).toStdString());
            if (!lines.setValueAt(row, index, value))
                throw std::runtime_error(lines.errors().value(0).description.toStdString());
        };
        put(QStringLiteral("InvNomer"), ownNumber);
        for (const LineCopy &copy : m_source.lines)
            put(QLatin1String(copy.column),
                documentcopy_detail::copiedLineValue(source.value(QLatin1String(copy.source)), copy.rule));
        // The current row follows each copied line, so the last one copied is current at the end.
        lines.setCurrentRow(row);
    }
    // next() returns false both at the end and on an error; failed() tells the two apart.
    if (source.failed())
        raiseCopyFailure(connection, QStringLiteral("The document's lines could not be read."));
}

}  // namespace tiz::documents
