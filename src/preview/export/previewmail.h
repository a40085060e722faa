#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace tiz::preview {

// Mails the first document of a preview's print list: the kind, its first
// key and, for the statements of "Customer" and "Vendor" only, the period.
// The print list becomes gPrintKeys, which the mail's page is rendered from.
void MailPreviewedDocument(const QString &kind, const QList<std::int32_t> &keys, const QString &dateFrom,
                           const QString &dateTo);

// Who sends it: Module1::MailDocument unless replaced (an empty function
// restores it).
using DocumentMailer =
    std::function<void(const QString &kind, std::int32_t key, const QString &dateFrom, const QString &dateTo)>;
void setDocumentMailer(DocumentMailer mailer);

}  // namespace tiz::preview
