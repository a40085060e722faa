/*
 * Supplies built-in texts for the known forms' templates and writes them into stored Template rows
 * whose texts are empty. forKind pairs a form name from kDefaults with its template name and asks
 * the installed text source for the texts. emptyTextFills reads which stored texts are empty and
 * builds one guarded UPDATE per text to fill; storeTextFills runs them as one batch in a
 * transaction, and fillEmptyTexts chains the two. setTextSource, hasTextSource, forKind and
 * emptyTextFills share one function-local static source.
 */
#include "core/fillers/defaulttemplates.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <QSet>
#include <utility>
#include <vector>

namespace tiz::core {

namespace {

struct KindName
{
    const char *formName;
    const char *templateName;
    bool label;
};

// Rows marked label are label templates: they get print text only, never screen text.
constexpr KindName kDefaults[] = {
    {"Invoice", "Invoice Template", false},
    {"Order", "Sales Order Template", false},
    {"SaleReceipt", "Sales Receipt Template", false},
    {"Estimate", "Estimate Template", false},
    {"POrder", "POrder Template", false},
    {"Receiver", "Receiving Template", false},
    {"Payment", "Customer Payment Template", false},
    {"PaymentVen", "Vendor Payment Template", false},
    {"Transfer", "Transfer Template", false},
    {"WorkOrder", "Work Order Template", false},
    {"Product", "Item Label Template", true},
    {"Customer", "Customer Label Template", true},
    {"Vendor", "Vendor Label Template", true},
};

DefaultTemplates::TextSource &textSource()
{
    static DefaultTemplates::TextSource source;
    return source;
}

}  // namespace

std::optional<DefaultTemplate> DefaultTemplates::forKind(const QString &formName)
{
    for (const KindName &kind : kDefaults) {
        if (formName != QLatin1String(kind.formName))
            continue;
        DefaultTemplate result{QString::fromLatin1(kind.formName), QString::fromLatin1(kind.templateName), {}, {}};
        // With no source installed both texts stay empty; the source is asked by form name, e.g.
        // "Invoice".
        if (textSource()) {
            const Texts texts = textSource()(result.formName);
            result.printText = texts.print;
            if (!kind.label)
                result.screenText = texts.screen;
        }
        return result;
    }
    return std::nullopt;
}

void DefaultTemplates::setTextSource(TextSource source)
{
    textSource() = std::move(source);
}

bool DefaultTemplates::hasTextSource()
{
    return bool(textSource());
}

// Which texts are empty, by their length: comparing a long text without
// regard to case would fold the whole of it.
db::BatchStep DefaultTemplates::storedTextsRead()
{
    return { QStringLiteral("SELECT FormName, TemplateName,"
                            " CASE WHEN COALESCE(length(TemplatePrint), 0) = 0 THEN 1 ELSE 0 END,"
                            " CASE WHEN COALESCE(length(TemplateScreen), 0) = 0 THEN 1 ELSE 0 END"
                            " FROM Template"),
             {} };
}

// The stored rows are read in one query; only texts still empty are sent
// (at most starts there are none, and nothing is written).
bool DefaultTemplates::fillEmptyTexts(db::Connection &connection)
{
    std::optional<std::vector<db::BatchStep>> fills = emptyTextFills(connection);
    return fills && storeTextFills(connection, std::move(*fills));
}

std::optional<std::vector<db::BatchStep>> DefaultTemplates::emptyTextFills(db::Connection &connection)
{
    // No source means nothing to fill, which succeeds with an empty list; a failed read gives
    // nullopt instead.
    if (!textSource())
        return std::vector<db::BatchStep>();
    db::Statement stored = connection.prepare(storedTextsRead().sql, db::Connection::StatementUse::Once);
    if (!stored.isValid() || !stored.exec())
        return std::nullopt;
    QSet<QString> emptyPrint, emptyScreen;  // "form\ntemplate"
    while (stored.next()) {
        // Both names are lowercased into one key, e.g. "Invoice\nInvoice Template" becomes
        // "invoice\ninvoice template", so stored names match kDefaults whatever their case.
        const QString key = (stored.value(0).toText() + QLatin1Char('\n') + stored.value(1).toText()).toLower();
        if (stored.value(2).toInteger() != 0)
            emptyPrint.insert(key);
        if (stored.value(3).toInteger() != 0)
            emptyScreen.insert(key);
    }
    // A read that fails part-way discards what was gathered.
    if (stored.failed())
        return std::nullopt;
    std::vector<db::BatchStep> steps;
    const auto fill = [&steps](const char *column, const QString &text, const DefaultTemplate &builtIn) {
        // A form whose source gives no text gets no update.
        if (text.isEmpty())
            return;
        // The WHERE repeats the emptiness test, so a text written after the read is not
        // overwritten. The text and names are bound, while the column name is one of the two
        // literals passed below.
        steps.push_back({ QStringLiteral("UPDATE Template SET ") + QLatin1String(column)
                              + QStringLiteral(" = ? WHERE FormName = ? AND TemplateName = ? AND (")
                              + QLatin1String(column) + QStringLiteral(" IS NULL OR ") + QLatin1String(column)
                              + QStringLiteral(" = '')"),
                          { text, builtIn.formName, builtIn.templateName } });
    };
    for (const KindName &kind : kDefaults) {
        // Every kDefaults form name is found by forKind, so builtIn always holds a value here.
        const auto builtIn = forKind(QString::fromLatin1(kind.formName));
        const QString key = (builtIn->formName + QLatin1Char('\n') + builtIn->templateName).toLower();
        if (emptyPrint.contains(key))
            fill("TemplatePrint", builtIn->printText, *builtIn);
        if (emptyScreen.contains(key))
            fill("TemplateScreen", builtIn->screenText, *builtIn);
    }
    return steps;
}

bool DefaultTemplates::storeTextFills(db::Connection &connection, std::vector<db::BatchStep> fills)
{
    // No fills: no transaction is started and the result is success.
    if (fills.empty())
        return true;
    db::Transaction transaction(connection);
    // A transaction that did not start, or a failed batch, returns false before commit; otherwise
    // the commit's result is returned.
    if (!transaction.isActive() || !connection.executeBatch(fills))
        return false;
    return transaction.commit();
}

}  // namespace tiz::core
