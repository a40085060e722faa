/*
 * Keeps picker openers keyed by form name, as RecordEditors does for editors; pick runs the
 * request's opener or picks nothing, and pickMasterData wraps it for the master-data picker.
 */
#include "core/editors/recordpickers.h"

#include "platform/ui/dialogs.h"

#include <QHash>

namespace tiz::core {

namespace {

    QHash<QString, RecordPickers::Opener> &pickerOpeners()
    {
        static QHash<QString, RecordPickers::Opener> installed;
        return installed;
    }

} // namespace

void RecordPickers::install(const QString &picker, Opener opener)
{
    // Installing a second opener under the same name replaces the first.
    if (opener)
        pickerOpeners().insert(picker, std::move(opener));
    else
        pickerOpeners().remove(picker);
}

bool RecordPickers::isInstalled(const QString &picker)
{
    return pickerOpeners().contains(picker);
}

PickerResult RecordPickers::pick(const PickerRequest &request)
{
    const auto opener = pickerOpeners().constFind(request.picker);
    if (opener == pickerOpeners().constEnd())
        return std::nullopt;
    return (*opener)(request);
}

PickerResult RecordPickers::pickMasterData(const QString &regim, std::int32_t current, QWidget *owner,
                                           const QString &missing)
{
    // The same form serves every regim, which goes on in the request.
    const QString picker = QStringLiteral("CustomerListN");
    if (!isInstalled(picker)) {
        ui::msgBox(QStringLiteral("The %1 is not available yet.").arg(missing));
        return std::nullopt;
    }
    PickerRequest request;
    request.picker = picker;
    request.regim = regim;
    request.parent = current;
    request.owner = owner;
    const PickerResult chosen = pick(request);
    // A key below 1, such as 0 or -1, counts as no choice.
    if (!chosen || *chosen < 1)
        return std::nullopt;
    return chosen;
}

} // namespace tiz::core
