#include "core/editors/recordpickers.h"

#include <QHash>

namespace tiz::core {

namespace {

    QHash<QString, RecordPickers::Opener> &openers()
    {
        static QHash<QString, RecordPickers::Opener> installed;
        return installed;
    }

} // namespace

void RecordPickers::install(const QString &picker, Opener opener)
{
    if (opener)
        openers().insert(picker, std::move(opener));
    else
        openers().remove(picker);
}

bool RecordPickers::isInstalled(const QString &picker)
{
    return openers().contains(picker);
}

PickerResult RecordPickers::pick(const PickerRequest &request)
{
    const auto opener = openers().constFind(request.picker);
    if (opener == openers().constEnd())
        return std::nullopt;
    return (*opener)(request);
}

} // namespace tiz::core
