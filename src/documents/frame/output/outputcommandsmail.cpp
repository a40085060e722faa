// E-mail and "Save As Html" of the document editor: the document's page
// written to "<kind>.htm" in the application folder and mailed to the
// party, or saved where the user chooses.
#include "documents/frame/output/outputcommands.h"

#include "core/connection/companysettings.h"
#include "core/printsettings/printkeys.h"
#include "core/values/fieldvalues.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/documenttraits.h"
#include "documents/frame/output/outputdescriptor.h"
#include "documents/frame/output/outputslots.h"
#include "reports/maildocument.h"
#include "mail/showmailform.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"
#include "reports/documentkind.h"
#include "reports/html/htmlfilesaver.h"

#include <stdexcept>

namespace tiz::documents {

namespace outputcommandsmail_detail {

    // The party's e-mail address; empty when the party has no row.
    QString partyEmail(db::Connection &connection, const char *query, std::int32_t party)
    {
        // The statement is prepared for a single use; a failed prepare, a failed run or a raised
        // failure flag becomes an exception carrying the connection's first error, which guarded()
        // then shows.
        db::Statement row = connection.prepare(QString::fromLatin1(query), db::Connection::StatementUse::Once);
        if (!row.isValid() || !row.exec({ tiz::Value(party) }) || row.failed())
            throw std::runtime_error(connection.errors().value(0).description.toStdString());
        // Only the first column of the first row is read; a party key with no row, such as 0 from
        // an empty header, gives the empty text, so the mail window opens with no address.
        if (row.next())
            return Module1::FieldText(row.value(0)).toText();
        // A false next() is either the end of the rows or a read failure; failed() tells the two
        // apart.
        if (row.failed())
            throw std::runtime_error(connection.errors().value(0).description.toStdString());
        return {};
    }

}  // namespace outputcommandsmail_detail

// A missing renderer is reported once through notAvailable and gives nullopt. A renderer failure
// is thrown for guarded() to show. A text that isPage rejects gives nullopt with no message, so
// the callers do nothing.
std::optional<QString> OutputCommands::renderedPage()
{
    const DocumentPageRenderer &render = OutputSlots::documentPageRenderer();
    if (!render) {
        m_editor.notAvailable(QStringLiteral("The document page"));
        return std::nullopt;
    }
    // A Null or non-numeric TemplateKey header becomes 0 through NumOrZero.
    const int templateKey = int(Module1::NumOrZero(Module1::FieldNum(m_editor.header(QStringLiteral("TemplateKey")))));
    QString error;
    const std::optional<QString> page = render(templateKey, m_editor.pbRegim, documentKey(), &error);
    if (!page)
        throw std::runtime_error(error.toStdString());
    if (!reports::HtmlFileSaver::isPage(*page))
        return std::nullopt;
    return page;
}

void OutputCommands::cmdEmail_Click()
{
    guarded([this] {
        // The row picks the route: DocumentPage renders and mails the page here, and any other
        // road uses the mailer's own page for the kind.
        if (m_row.mail == MailRoad::DocumentPage) {
            mailByPage();
            return;
        }
        const QString kind = m_editor.pbRegim;
        // The mailer has pages only for some kinds; the others are told so.
        if (!reports::DocumentKind::find(kind)) {
            ui::msgBox(QStringLiteral("There is no e-mail page for a %1.").arg(QString::fromUtf8(m_editor.kind()->windowCaption)));
            return;
        }
        // The global print-key list is set to this one document before the mailer is called.
        Module1::gPrintKeys = { documentKey() };
        Module1::MailDocument(kind, documentKey(), QString(), QString());
    });
}

// The page is written to the kind's mail file before anything else, and a failed write throws
// before the mail window opens. The party key comes from the header column that the traits name,
// and 0 when that column is empty. For kind "Invoice" and number 1042 the subject is "Invoice #
// 1042" and the body adds " from " and the company name.
void OutputCommands::mailByPage()
{
    const std::optional<QString> page = renderedPage();
    if (!page)
        return;
    const QString kind = m_editor.pbRegim;
    const QString path = reports::HtmlFileSaver::mailFilePath(kind);
    QString error;
    if (!reports::HtmlFileSaver::write(path, *page, &error))
        throw std::runtime_error(error.toStdString());
    const auto party = std::int32_t(
        Module1::NumOrZero(Module1::FieldNum(m_editor.header(QString::fromLatin1(m_editor.traits().partyColumn)))));
    const QString email = outputcommandsmail_detail::partyEmail(m_editor.connection(), m_row.partyEmail, party);
    const QString subject = kind + QStringLiteral(" # ") + documentNumber();
    Module1::ShowMailForm(email, subject + QStringLiteral(" from ") + Module1::gCompanyName, subject, path);
}

// The proposed name is the kind followed by the number in the application folder, for example
// "Invoice1042". An empty path from the save dialog means the user cancelled, and nothing is
// written.
void OutputCommands::mnuSaveAsHtml_Click()
{
    guarded([this] {
        const std::optional<QString> page = renderedPage();
        if (!page)
            return;
        const QString proposed = ApplicationFolder::filePath(m_editor.pbRegim + documentNumber());
        const QString path = reports::HtmlFileSaver::askSavePath(proposed);
        if (path.isEmpty())
            return;
        QString error;
        if (!reports::HtmlFileSaver::write(path, *page, &error))
            throw std::runtime_error(error.toStdString());
    });
}

}  // namespace tiz::documents
