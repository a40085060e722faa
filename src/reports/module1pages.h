#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The page operations as the screens call them: over gConnection, the print
// list gPrintKeys and the kind's section of Pradmoor.ini. Each gives the
// page, the empty text when there is nothing to show, or nullopt when a
// query failed (the reason in *error).
namespace Module1 {

std::optional<QString> DocumentToHtml(const QString &kind, QString *error = nullptr);
std::optional<QString> PaymentToHtml(const QString &kind, QString *error = nullptr);
std::optional<QString> StatementToHtml(const QString &kind, const QString &dateFrom, const QString &dateTo,
                                       QString *error = nullptr);

// The page of one document laid out by the screen template `templateKey`:
// a sales order, invoice, estimate or sales receipt ("Order", "Invoice",
// "Estimate", "SaleReceipt") by its InvKey, or a purchase order by its
// POrdKey. The empty text for a template key of 0 or below, a missing
// document or another kind.
std::optional<QString> InvoiceToHtml(int templateKey, const QString &kind, std::int32_t key, QString *error = nullptr);
std::optional<QString> POrderToHtml(int templateKey, std::int32_t key, QString *error = nullptr);

// Helpers of the pages laid out by screen templates; each reads the
// settings file on every call.
QString HtmlFontText(const QString &text, int font, const QString &kind);
bool PrintSwitchSet(const QString &kind, const QString &columnWord);
bool ScreenTemplateField(int box, const QStringList &templateLines, QString &caption);
int CharsetCodePage(int characterSet);

}  // namespace Module1
