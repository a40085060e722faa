#include "platform/grid/gridheader.h"

#include "platform/grid/recordsetmodel.h"

#include <QStyle>

namespace tiz::grid {

namespace gridheader_detail {

    using Sizes = QHash<QString, QSize>;

    // The sizes measured by every grid of the thread, by font, style,
    // orientation, sort mark and default alignment.
    std::shared_ptr<Sizes> sizesFor(const QString &measure)
    {
        thread_local QHash<QString, std::shared_ptr<Sizes>> measured;
        auto &sizes = measured[measure];
        if (!sizes) {
            if (measured.size() > 64) { // fonts and styles come and go
                measured.clear();
                return measured[measure] = std::make_shared<Sizes>();
            }
            sizes = std::make_shared<Sizes>();
        }
        return sizes;
    }

} // namespace gridheader_detail

GridHeader::GridHeader(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    // As the table view sets up the headers it makes itself.
    setSectionsClickable(true);
    setHighlightSections(true);
}

GridHeader::Sizes &GridHeader::sizesNow() const
{
    const int alignment = int(defaultAlignment());
    if (!m_sizes || m_font != font() || m_style != style() || m_sortShown != isSortIndicatorShown()
        || m_defaultAlignment != alignment) {
        m_font = font();
        m_style = style();
        m_sortShown = isSortIndicatorShown();
        m_defaultAlignment = alignment;
        m_sections.clear();
        m_sizes = gridheader_detail::sizesFor(QStringLiteral("%1|%2|%3|%4|%5")
                                                  .arg(m_font.key(), m_style->name())
                                                  .arg(int(orientation()))
                                                  .arg(int(m_sortShown))
                                                  .arg(alignment));
    }
    return *m_sizes;
}

QSize GridHeader::sizeHint() const
{
    // Rows of the grid's own model are numbered 1 to count(), with no
    // alignment or font of their own.
    if (orientation() != Qt::Vertical || !qobject_cast<const RecordsetModel *>(model()) || sectionsHidden())
        return QHeaderView::sizeHint();
    Sizes &sizes = sizesNow();
    const QString key = QStringLiteral("rows|%1").arg(count());
    const auto kept = sizes.constFind(key);
    if (kept != sizes.cend())
        return *kept;
    const QSize size = QHeaderView::sizeHint();
    sizes.insert(key, size);
    return size;
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const
{
    // Only the grid's own model is known to give nothing but a text and an
    // alignment for a header (no font, icon or size of its own).
    if (!qobject_cast<const RecordsetModel *>(model()))
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    const QVariant given = model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
    const int alignment = given.isValid() ? given.toInt() : -1;
    const QString caption = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    sizesNow(); // forgets the sections' sizes when the font or style changed
    if (logicalIndex < 0)
        return measure(alignment, caption, logicalIndex);
    if (size_t(logicalIndex) >= m_sections.size())
        m_sections.resize(size_t(logicalIndex) + 1);
    Section &section = m_sections[size_t(logicalIndex)];
    if (!section.size.isValid() || section.alignment != alignment || section.caption != caption) {
        section.size = measure(alignment, caption, logicalIndex);
        section.alignment = alignment;
        section.caption = caption;
    }
    return section.size;
}

QSize GridHeader::measure(int alignment, const QString &caption, int logicalIndex) const
{
    const QString key
        = (alignment >= 0 ? QString::number(alignment) : QString()) + QLatin1Char('|') + caption;
    Sizes &sizes = sizesNow();
    const auto kept = sizes.constFind(key);
    if (kept != sizes.cend())
        return *kept;
    const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (sizes.size() > 4096) // the row numbers of a long list
        sizes.clear();
    sizes.insert(key, size);
    return size;
}

} // namespace tiz::grid
