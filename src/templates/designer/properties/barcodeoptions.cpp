/*
 * Maps a stored symbology word to its option number by comparing it case-insensitively with each
 * table word; unmatched words give option 6.
 */
#include "templates/designer/properties/barcodeoptions.h"

namespace tiz::templates {

int NumberBarCode(const QString &word)
{
    const QString upper = word.toUpper();
    for (std::size_t i = 0; i < barCodeOptions.size(); ++i)
        if (upper == QString::fromLatin1(barCodeOptions[i].word).toUpper())
            return int(i);
    return 6;
}

}  // namespace tiz::templates
