/*
 * The entry points the screens call. Each page function checks that gConnection is open, builds a
 * renderer on it with the main settings path, and renders with gPrintKeys or a single key. On
 * failure it passes the renderer's error text out. The helpers at the end read the kind's settings
 * section again on every call and forward to the reports classes.
 */
#include "reports/module1pages.h"

#include "core/connection/database.h"
#include "core/settings/modini.h"
#include "core/printsettings/documentprintsection.h"
#include "core/printsettings/printkeys.h"
#include "reports/html/charsetcodepage.h"
#include "reports/documenthtml.h"
#include "reports/html/htmlfonttext.h"
#include "reports/paymenthtml.h"
#include "reports/printswitchset.h"
#include "reports/screenpage/screenpagehtml.h"
#include "reports/screenpage/screenpagekind.h"
#include "reports/screenpage/screentemplatefield.h"
#include "reports/statementhtml.h"

namespace Module1 {

namespace {

// Renderer must be constructible from the connection and the settings path and must offer
// render(arguments..., keys) and errorText(). gPrintKeys is always passed last.
template<typename Renderer, typename... Arguments>
std::optional<QString> renderWith(QString *error, Arguments &&...arguments)
{
    // A missing connection is reported as a failure with its own text. The error pointer may be
    // null, and then only nullopt shows the failure.
    if (!gConnection) {
        if (error)
            *error = QStringLiteral("The database is not open.");
        return std::nullopt;
    }
    Renderer renderer(*gConnection, modINI::MainSettingsPath());
    std::optional<QString> page = renderer.render(std::forward<Arguments>(arguments)..., gPrintKeys);
    // The error text is taken only on nullopt. An empty page counts as success and sets no error.
    if (!page && error)
        *error = renderer.errorText();
    return page;
}

// The screen-template page of a kind of the given side (sales or purchase).
std::optional<QString> renderScreenPage(int templateKey, const QString &kind, bool purchase, std::int32_t key,
                                  QString *error)
{
    const tiz::reports::ScreenPageKind *descriptor = tiz::reports::ScreenPageKind::find(kind);
    // A template key of zero or below, an unknown kind, or a kind of the other side gives the
    // empty page, and this is checked before the connection. For example, InvoiceToHtml with
    // "POrder" fails the purchase check.
    if (templateKey <= 0 || !descriptor || descriptor->purchase != purchase)
        return QString();
    if (!gConnection) {
        if (error)
            *error = QStringLiteral("The database is not open.");
        return std::nullopt;
    }
    tiz::reports::ScreenPageHtml renderer(*gConnection, modINI::MainSettingsPath());
    std::optional<QString> page = renderer.render(templateKey, *descriptor, key);
    if (!page && error)
        *error = renderer.errorText();
    return page;
}

}  // namespace

std::optional<QString> InvoiceToHtml(int templateKey, const QString &kind, std::int32_t key, QString *error)
{
    return renderScreenPage(templateKey, kind, false, key, error);
}

std::optional<QString> POrderToHtml(int templateKey, std::int32_t key, QString *error)
{
    return renderScreenPage(templateKey, QStringLiteral("POrder"), true, key, error);
}

std::optional<QString> DocumentToHtml(const QString &kind, QString *error)
{
    return renderWith<tiz::reports::DocumentHtml>(error, kind);
}

std::optional<QString> PaymentToHtml(const QString &kind, QString *error)
{
    return renderWith<tiz::reports::PaymentHtml>(error, kind);
}

std::optional<QString> StatementToHtml(const QString &kind, const QString &dateFrom, const QString &dateTo,
                                       QString *error)
{
    return renderWith<tiz::reports::StatementHtml>(error, kind, dateFrom, dateTo);
}

QString HtmlFontText(const QString &text, int font, const QString &kind)
{
    // The section is read from the settings file on every call, and all six fonts are built
    // although only one is used.
    const auto section = tiz::core::DocumentPrintSection::read(modINI::MainSettingsPath(), kind);
    return tiz::reports::HtmlFontText(section).wrap(text, font);
}

bool PrintSwitchSet(const QString &kind, const QString &columnWord)
{
    const auto section = tiz::core::DocumentPrintSection::read(modINI::MainSettingsPath(), kind);
    return tiz::reports::PrintSwitchSet::isSet(section, columnWord);
}

bool ScreenTemplateField(int box, const QStringList &templateLines, QString &caption)
{
    return tiz::reports::ScreenTemplateField::find(box, templateLines, caption);
}

int CharsetCodePage(int characterSet)
{
    return tiz::reports::CharsetCodePage(characterSet);
}

}  // namespace Module1
