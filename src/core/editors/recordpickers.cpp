#include "core/editors/recordpickers.h"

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

} // namespace tiz::core
