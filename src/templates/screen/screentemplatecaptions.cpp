/*
 * Feeds the captions that a screen template stores into printing. Each kind registers a converter
 * in a process-wide map keyed by the lowercased kind. read() fetches the template's TemplateScreen
 * text, parses its box captions, drops any that equal the built-in template's caption for the same
 * box, and hands the rest to that converter. readStep() returns the same query so it can be
 * batched with the document's other reads. appliedTo() stores read()'s result on a print section.
 */
#include "templates/screen/screentemplatecaptions.h"

#include "core/values/fieldvalues.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "templates/builtins/builtintemplates.h"
#include "templates/screen/screentemplatetext.h"

#include <stdexcept>

namespace tiz::templates {

namespace {

    // Function-local static, so the map is constructed on first use, before any registerKind call
    // touches it, whatever order static initializers run in.
    QMap<QString, ScreenTemplateCaptions::ToPrint> &registeredKinds()
    {
        static QMap<QString, ScreenTemplateCaptions::ToPrint> kinds;
        return kinds;
    }

    db::BatchStep templateRead(std::int64_t templateKey)
    {
        return { QStringLiteral("Select TemplateScreen from Template Where PKey = ?"), { tiz::Value(templateKey) } };
    }

}  // namespace

void ScreenTemplateCaptions::registerKind(const QString &kind, ToPrint toPrint)
{
    // Lowercasing makes "Invoice" and "invoice" one entry. Registering a kind again replaces its
    // converter, because QMap::insert overwrites.
    registeredKinds().insert(kind.toLower(), std::move(toPrint));
}

QMap<int, QString> ScreenTemplateCaptions::read(db::Connection &connection, const QString &kind,
                                                std::int64_t templateKey)
{
    const auto found = registeredKinds().constFind(kind.toLower());
    // A key of 0 or below returns no captions without touching the database, as does an
    // unregistered kind.
    if (found == registeredKinds().cend() || templateKey < 1)
        return {};
    const db::BatchStep step = templateRead(templateKey);
    db::Statement query = connection.prepare(step.sql);
    // Reports the first error the connection lists. QList::value(0) yields a default error, and so
    // an empty message, when the list is empty.
    if (!query.exec(step.values) || query.failed())
        throw std::runtime_error(connection.errors().value(0).description.toStdString());
    // No row means the key names no stored template; that is not an error unless the query itself
    // reports failure.
    if (!query.next()) {
        if (query.failed())
            throw std::runtime_error(connection.errors().value(0).description.toStdString());
        return {};
    }
    const QString text = Module1::FieldText(query.value(0)).toText();
    // A box the template captions as the kind's built-in template does was
    // given no caption: the page keeps the layout's own there.
    QMap<int, QString> given = boxCaptionsOf(text);
    const QMap<int, QString> builtIn = boxCaptionsOf(BuiltInTemplates::screenText(kind));
    // For example, if the built-in text captions box 4 "Invoice #" and the stored template does
    // too, box 4 is removed. A stored "Inv. No." is kept. Boxes the built-in text leaves
    // uncaptioned are always kept.
    for (auto box = builtIn.cbegin(); box != builtIn.cend(); ++box)
        if (given.value(box.key(), QString()) == box.value())
            given.remove(box.key());
    return found.value()(given);
}

std::optional<db::BatchStep> ScreenTemplateCaptions::readStep(const QString &kind, const Value &templateKey)
{
    bool ok = false;
    const std::int64_t key = templateKey.toInteger(&ok);
    // Mirrors read()'s early exits, so a caller gets a step exactly when read() would run the
    // query.
    if (!ok || key < 1 || !registeredKinds().contains(kind.toLower()))
        return std::nullopt;
    return templateRead(key);
}

core::DocumentPrintSection ScreenTemplateCaptions::appliedTo(db::Connection &connection,
                                                             core::DocumentPrintSection section,
                                                             const Value &templateKey)
{
    bool ok = false;
    const std::int64_t key = templateKey.toInteger(&ok);
    // A non-numeric or non-positive key leaves the section untouched. A valid key sets the
    // captions even when read() returns none.
    if (ok && key > 0)
        section.setScreenTemplateCaptions(read(connection, section.kind(), key));
    return section;
}

QMap<int, QString> ScreenTemplateCaptions::boxCaptionsOf(const QString &templateText)
{
    QMap<int, QString> captions;
    // QMap::insert replaces an earlier entry, so the last record for an index wins.
    for (const ScreenTemplateRecord &record : ScreenTemplateText::read(templateText))
        if (record.hasCaption)
            captions.insert(record.index, record.caption);
    return captions;
}

}  // namespace tiz::templates
