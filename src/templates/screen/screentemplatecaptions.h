#pragma once

#include "core/printsettings/documentprintsection.h"
#include "platform/db/batchstep.h"
#include "platform/db/value.h"

#include <QMap>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::templates {

// The captions a document's screen template gives what its kind prints.
// The screen template is kept in the company database, so a caption given
// in Screen Options (or by the template a document takes) reaches print on
// every machine; a caption given in this machine's Page Options still
// comes first (core::DocumentPrintSection).
class ScreenTemplateCaptions
{
public:
    // Turns a template's box captions (by box index) into the print
    // captions of the labels they caption ("Label<n>" by n).
    using ToPrint = std::function<QMap<int, QString>(const QMap<int, QString> &boxCaptions)>;

    // Registered by the library of each kind's editor; again is harmless.
    static void registerKind(const QString &kind, ToPrint toPrint);

    // The print captions of the screen template `templateKey` for `kind`:
    // none for a kind nobody registered, no template, or a template no
    // longer stored. A failed read throws std::runtime_error with the
    // engine's message: it is never taken for a template without captions.
    static QMap<int, QString> read(db::Connection &connection, const QString &kind, std::int64_t templateKey);
    // The query read() runs for them, to be read ahead with the document's
    // other reads; none when read() reads nothing (`templateKey` as the
    // document's TemplateKey was read).
    static std::optional<db::BatchStep> readStep(const QString &kind, const Value &templateKey);

    // `section` with the captions of the screen template a document names
    // in `templateKey` (its TemplateKey as read); throws as read() does.
    static core::DocumentPrintSection appliedTo(db::Connection &connection, core::DocumentPrintSection section,
                                                const Value &templateKey);

    // The captions the template's records give their boxes, by box index
    // (a later record for an index overrides an earlier one).
    static QMap<int, QString> boxCaptionsOf(const QString &templateText);
};

}  // namespace tiz::templates
