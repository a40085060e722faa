#include "core/fillers/defaulttemplates.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace tiz::core {

namespace {

struct KindName
{
    const char *formName;
    const char *templateName;
    bool label;
};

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

bool DefaultTemplates::fillEmptyTexts(db::Connection &connection)
{
    if (!textSource())
        return true;
    db::Transaction transaction(connection);
    if (!transaction.isActive())
        return false;
    const auto fill = [&](const char *column, const QString &text, const DefaultTemplate &builtIn) {
        if (text.isEmpty())
            return true;
        return connection.execute(QStringLiteral("UPDATE Template SET ") + QLatin1String(column)
                                      + QStringLiteral(" = ? WHERE FormName = ? AND TemplateName = ? AND (")
                                      + QLatin1String(column) + QStringLiteral(" IS NULL OR ")
                                      + QLatin1String(column) + QStringLiteral(" = '')"),
                                  {text, builtIn.formName, builtIn.templateName});
    };
    for (const KindName &kind : kDefaults) {
        const auto builtIn = forKind(QString::fromLatin1(kind.formName));
        if (!fill("TemplatePrint", builtIn->printText, *builtIn)
            || !fill("TemplateScreen", builtIn->screenText, *builtIn))
            return false;
    }
    return transaction.commit();
}

}  // namespace tiz::core
