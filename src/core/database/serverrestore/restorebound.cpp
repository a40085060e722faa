#include "core/database/serverrestore/restorebound.h"

#include <QDir>
#include <QStorageInfo>

namespace Module1 {

namespace {

    constexpr qint64 kMegabyte = 1024 * 1024;
    // Room kept free in a folder the restore writes to, for everything
    // else the machine writes meanwhile.
    constexpr qint64 kKeptFree = 64 * kMegabyte;
    constexpr qint64 kLeastBound = 256 * kMegabyte;

    qint64 &leastBound()
    {
        static qint64 bytes = kLeastBound;
        return bytes;
    }

    QString sizeText(qint64 bytes)
    {
        return bytes < kMegabyte ? QStringLiteral("%1 KB").arg((bytes + 1023) / 1024)
                                 : QStringLiteral("%1 MB").arg(RestoreBound::megabytes(bytes));
    }

    RestoreBound byFileSize(qint64 fileSize, const QString &what)
    {
        RestoreBound bound;
        bound.bytes = qMax(leastBound(), fileSize * RestoreBound::kHonestExpansion);
        bound.why = QStringLiteral("%1 times the %2 of %3, which no honest backup expands to")
                        .arg(RestoreBound::kHonestExpansion)
                        .arg(sizeText(fileSize), what);
        return bound;
    }

} // namespace

RestoreBound RestoreBound::unpacked(qint64 packed, const QString &folder)
{
    RestoreBound bound = byFileSize(packed, QStringLiteral("the backup packed in its file"));
    QStorageInfo storage(folder);
    storage.refresh();
    if (storage.isValid() && storage.bytesAvailable() >= 0) {
        const qint64 room = qMax(qint64(0), storage.bytesAvailable() - kKeptFree);
        if (room < bound.bytes) {
            bound.bytes = room;
            bound.why = QStringLiteral("the %1 free in the folder %2").arg(sizeText(room), QDir::toNativeSeparators(folder));
        }
    }
    return bound;
}

RestoreBound RestoreBound::rows(qint64 fileSize, qint64 ceiling)
{
    RestoreBound bound = byFileSize(fileSize, QStringLiteral("the backup's file"));
    if (ceiling < bound.bytes) {
        bound.bytes = ceiling;
        bound.why = QStringLiteral("a company holds");
    }
    return bound;
}

QString RestoreBound::unpackedRefusal() const
{
    return QStringLiteral("The backup unpacks to more than %1 MB, more than %2. Nothing of it is restored.")
        .arg(megabytes(bytes))
        .arg(why);
}

void RestoreBound::setLeast(qint64 bytes)
{
    leastBound() = bytes > 0 ? bytes : kLeastBound;
}

qint64 RestoreBound::megabytes(qint64 bytes)
{
    return (bytes + kMegabyte - 1) / kMegabyte;
}

} // namespace Module1
