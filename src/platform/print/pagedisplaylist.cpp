/*
 * Keeps four element lists, a per-page index built lazily from them, and a per-run cache of loaded
 * pictures. Every add, and every mutable access, marks the index stale. pageIndex rebuilds it on
 * its next read, so layout can add and move elements freely before painting. clear empties the
 * lists, the index and the picture cache together for a new run.
 */
#include "platform/print/pagedisplaylist.h"

#include "platform/print/pagepicture.h"
#include "platform/print/picturefileresolver.h"

#include <algorithm>

namespace tiz::print {

PageDisplayList::PageDisplayList() = default;
PageDisplayList::~PageDisplayList() = default;

void PageDisplayList::clear()
{
    m_texts.clear();
    m_shapes.clear();
    m_images.clear();
    m_barCodes.clear();
    m_byPage.clear();
    m_indexDirty = true;
    m_pictures.clear();
    m_missingPictures.clear();
}

namespace {
// Returns the new element's position, which stays its index until clear.
template<typename Item>
int append(std::vector<Item> &list, const Item &item, bool &dirty)
{
    list.push_back(item);
    dirty = true;
    return int(list.size()) - 1;
}
}  // namespace

int PageDisplayList::addText(const PageTextItem &item) { return append(m_texts, item, m_indexDirty); }
int PageDisplayList::addShape(const PageShapeItem &item) { return append(m_shapes, item, m_indexDirty); }
int PageDisplayList::addImage(const PageImageItem &item) { return append(m_images, item, m_indexDirty); }
int PageDisplayList::addBarCode(const PageBarCodeItem &item)
{
    return append(m_barCodes, item, m_indexDirty);
}

PageTextItem &PageDisplayList::text(int index)
{
    // The caller may change the element's page through the returned reference, so the index must
    // be rebuilt. at() throws std::out_of_range for a bad index.
    m_indexDirty = true;
    return m_texts.at(std::size_t(index));
}
PageShapeItem &PageDisplayList::shape(int index)
{
    m_indexDirty = true;
    return m_shapes.at(std::size_t(index));
}
PageImageItem &PageDisplayList::image(int index)
{
    m_indexDirty = true;
    return m_images.at(std::size_t(index));
}
PageBarCodeItem &PageDisplayList::barCode(int index)
{
    m_indexDirty = true;
    return m_barCodes.at(std::size_t(index));
}

int PageDisplayList::lastPage() const
{
    // Scans every element of all four lists; it is also what sizes the index.
    int last = 0;
    for (const auto &item : m_texts)
        last = std::max(last, item.page);
    for (const auto &item : m_shapes)
        last = std::max(last, item.page);
    for (const auto &item : m_images)
        last = std::max(last, item.page);
    for (const auto &item : m_barCodes)
        last = std::max(last, item.page);
    return last;
}

void PageDisplayList::rebuildIndex() const
{
    // One slot per page from 0 to lastPage: elements on pages 1 and 3 give four slots, with slots
    // 0 and 2 empty.
    m_byPage.assign(std::size_t(lastPage()) + 1, PageIndex{});
    auto fill = [this](const auto &list, std::vector<int> PageIndex::*member) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].page > 0)
                (m_byPage[std::size_t(list[i].page)].*member).push_back(int(i));
    };
    fill(m_texts, &PageIndex::texts);
    fill(m_shapes, &PageIndex::shapes);
    fill(m_images, &PageIndex::images);
    fill(m_barCodes, &PageIndex::barCodes);
    m_indexDirty = false;
}

const PageDisplayList::PageIndex &PageDisplayList::pageIndex(int page) const
{
    // One shared empty index answers every page that has no slot.
    static const PageIndex none;
    if (m_indexDirty)
        rebuildIndex();
    if (page <= 0 || std::size_t(page) >= m_byPage.size())
        return none;
    return m_byPage[std::size_t(page)];
}

std::shared_ptr<const PagePicture> PageDisplayList::picture(const QString &storedPath,
                                                            const QString &applicationFolder)
{
    // A blank path is neither cached nor listed as missing.
    if (storedPath.trimmed().isEmpty())
        return nullptr;
    const auto known = m_pictures.constFind(storedPath);
    // A cached failure is returned too, so each missing file is resolved, loaded and listed only
    // once per run.
    if (known != m_pictures.cend())
        return known.value();
    const QString file = PictureFileResolver::resolve(storedPath, applicationFolder);
    std::shared_ptr<const PagePicture> loaded;
    if (!file.isEmpty())
        loaded = PagePicture::load(file);
    // Both a path that resolves to no file and a file that does not load end up here. The null
    // result is still cached below.
    if (!loaded)
        m_missingPictures << storedPath;
    m_pictures.insert(storedPath, loaded);
    return loaded;
}

}  // namespace tiz::print
