#pragma once

#include "platform/print/pageitems.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace tiz::print {

// The laid-out pages of one print run: four lists of elements in the order
// layout adds them, indexed by page so that painting one page of a long run
// touches only that page's elements. Layout may change an element after
// adding it (its page too) through the index it got.
class PageDisplayList
{
public:
    PageDisplayList();
    ~PageDisplayList();

    void clear();

    int addText(const PageTextItem &item);
    int addShape(const PageShapeItem &item);
    int addImage(const PageImageItem &item);
    int addBarCode(const PageBarCodeItem &item);

    const std::vector<PageTextItem> &texts() const { return m_texts; }
    const std::vector<PageShapeItem> &shapes() const { return m_shapes; }
    const std::vector<PageImageItem> &images() const { return m_images; }
    const std::vector<PageBarCodeItem> &barCodes() const { return m_barCodes; }
    PageTextItem &text(int index);
    PageShapeItem &shape(int index);
    PageImageItem &image(int index);
    PageBarCodeItem &barCode(int index);

    // The highest page any element is on; 0 when the list is empty.
    int lastPage() const;

    // The indexes of one page's elements, per list, in list order.
    struct PageIndex
    {
        std::vector<int> texts, shapes, images, barCodes;
    };
    const PageIndex &pageIndex(int page) const;

    // One picture per file: the picture that `storedPath` names (resolved as
    // PictureFileResolver does, relative to `applicationFolder`), loaded once
    // per run. None when the file is missing or unreadable; each such file is
    // listed once in missingPictures().
    std::shared_ptr<const PagePicture> picture(const QString &storedPath,
                                               const QString &applicationFolder);
    QStringList missingPictures() const { return m_missingPictures; }

private:
    void rebuildIndex() const;

    std::vector<PageTextItem> m_texts;
    std::vector<PageShapeItem> m_shapes;
    std::vector<PageImageItem> m_images;
    std::vector<PageBarCodeItem> m_barCodes;

    mutable std::vector<PageIndex> m_byPage;  // [page]
    mutable bool m_indexDirty = true;

    QHash<QString, std::shared_ptr<const PagePicture>> m_pictures;  // by stored path
    QStringList m_missingPictures;
};

}  // namespace tiz::print
