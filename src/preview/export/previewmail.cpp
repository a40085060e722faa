/*
 * Hands the previewed document to a mailer: a replaceable std::function held in a function-static,
 * with Module1::MailDocument used while that function is empty.
 */
#include "preview/export/previewmail.h"

#include "core/printsettings/printkeys.h"
#include "reports/maildocument.h"

namespace tiz::preview {

namespace previewmail_detail {

DocumentMailer &installedMailer()
{
    static DocumentMailer mailer;
    return mailer;
}

}  // namespace previewmail_detail

void MailPreviewedDocument(const QString &kind, const QList<std::int32_t> &keys, const QString &dateFrom,
                           const QString &dateTo)
{
    const bool statement = kind == QLatin1String("Customer") || kind == QLatin1String("Vendor");
    const QString from = statement ? dateFrom : QString();
    const QString to = statement ? dateTo : QString();
    // An empty print list mails key 0.
    const std::int32_t key = keys.isEmpty() ? 0 : keys.first();
    // Set before either mailer runs.
    Module1::gPrintKeys = keys;
    // An empty std::function converts to false, which is how passing an empty function to
    // setDocumentMailer restores the default.
    if (const DocumentMailer &mailer = previewmail_detail::installedMailer())
        mailer(kind, key, from, to);
    else
        Module1::MailDocument(kind, key, from, to);
}

void setDocumentMailer(DocumentMailer mailer)
{
    previewmail_detail::installedMailer() = std::move(mailer);
}

}  // namespace tiz::preview
