#pragma once

#include <QString>

namespace tiz::mail {

// Files above 2 MiB are attached only after the user agreed.
class LargeAttachment
{
public:
    static constexpr qint64 kLimitBytes = 2097152;

    static bool needsQuestion(qint64 sizeBytes) { return sizeBytes > kLimitBytes; }
    // Megabytes rounded to two decimals, without trailing zeros ("3.5").
    static QString sizeText(qint64 sizeBytes);
    // The Yes / No / Cancel question for a file of this size.
    static QString question(qint64 sizeBytes);
};

}  // namespace tiz::mail
