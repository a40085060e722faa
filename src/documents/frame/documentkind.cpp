/*
 * Keeps a process-wide list of registered document kinds and finds them by name, ignoring case.
 * Registering stores the descriptor's address, not a copy, so each descriptor must outlive the
 * list. Registering also gives the screen-template captions a way to turn a kind's box captions
 * into print captions, using the kind's own template map or else the sales map. traitsOf falls
 * back to one shared default traits row when a kind has none.
 */
#include "documents/frame/documentkind.h"

#include "documents/frame/documenttraits.h"
#include "documents/frame/screen/screentemplatemap.h"
#include "templates/screen/screentemplatecaptions.h"

namespace tiz::documents {

const DocumentTraits &noKindTraits()
{
    // Value-initialised: fields without their own default are false, zero or nullptr, while those
    // with one (vendorCopiesAddress, secondTax and the like) keep it.
    static const DocumentTraits traits {};
    return traits;
}

const DocumentTraits &traitsOf(const DocumentKind &kind)
{
    return kind.traits ? *kind.traits : noKindTraits();
}

namespace documentkind_detail {

    QList<const DocumentKind *> &registeredKinds()
    {
        static QList<const DocumentKind *> kinds;
        return kinds;
    }

}  // namespace documentkind_detail

void registerDocumentKind(const DocumentKind &kind)
{
    QList<const DocumentKind *> &kinds = documentkind_detail::registeredKinds();
    // Duplicates are caught by address only, so a second descriptor with the same kind name is
    // added too; findDocumentKind then returns the earlier one.
    if (!kinds.contains(&kind))
        kinds << &kind;
    // What the kind's screen template captions, print captions too.
    const QList<ScreenTemplateTarget> *map = kind.templateMap ? kind.templateMap : &salesScreenTemplateMap();
    // The lambda holds the map pointer, so the map must live as long as the caption registry can
    // call it.
    templates::ScreenTemplateCaptions::registerKind(
        QString::fromLatin1(kind.kind),
        [map](const QMap<int, QString> &boxCaptions) { return printCaptionsOfBoxes(*map, boxCaptions); });
}

QString documentNoun(const DocumentKind &kind)
{
    // With no title the window caption is used, e.g. " Purchase Order " becomes "purchase order".
    return QString::fromLatin1(kind.title ? kind.title : kind.windowCaption).trimmed().toLower();
}

const DocumentKind *findDocumentKind(const QString &kind)
{
    // Linear scan in registration order; the first match wins.
    for (const DocumentKind *registered : documentkind_detail::registeredKinds())
        if (kind.compare(QLatin1String(registered->kind), Qt::CaseInsensitive) == 0)
            return registered;
    return nullptr;
}

}  // namespace tiz::documents
