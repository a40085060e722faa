#include "core/printsettings/givencaptions.h"

#include "core/printsettings/documentprintsection.h"
#include "core/printsettings/earliercaptions.h"
#include "core/settings/modini.h"
#include "platform/ini/profilefile.h"

#include <QList>

namespace tiz::core {

bool GivenCaptions::store(const QString &settingsPath, const QString &kind, const QMap<int, QString> &captions,
                          QString *error)
{
    if (captions.isEmpty())
        return true;
    QList<ini::ProfileEntry> entries;
    for (auto it = captions.cbegin(); it != captions.cend(); ++it) {
        const QString key = QStringLiteral("Label") + QString::number(it.key());
        if (it.value().size() > ini::ProfileFile::MaxValueLength) {
            if (error)
                *error = QStringLiteral("The caption %1 is longer than %2 characters.")
                             .arg(key)
                             .arg(ini::ProfileFile::MaxValueLength);
            return false;
        }
        entries.append({ key, it.value() });
    }
    // The read mends an earlier build's captions first; a section this build
    // writes a caption to is marked, so that what is given now, an exact
    // "Invoice:" as a title too, is never taken for an earlier build's.
    const DocumentPrintSection section = DocumentPrintSection::read(settingsPath, kind);
    if (EarlierCaptions::mayHold(kind) && !section.stored(EarlierCaptions::mendedKey()))
        entries.append({ EarlierCaptions::mendedKey(), QStringLiteral("1") });
    return modINI::PutProfileValues(settingsPath, kind, entries, error);
}

}  // namespace tiz::core
