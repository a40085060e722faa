#pragma once

#include <QString>

class QPagedPaintDevice;

namespace tiz::print {
class PageDisplayList;
}

namespace tiz::lists {

// Paints pages 1 .. n of a display list on a printer or into a PDF file.
class PageWriter
{
public:
    // The empty text on success; otherwise why nothing (or not all) was written.
    static QString toPdf(
        const print::PageDisplayList &list, const QString &path, const QString &title);
    static QString toDevice(const print::PageDisplayList &list, QPagedPaintDevice &device);
};

} // namespace tiz::lists
