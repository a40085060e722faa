#pragma once

#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <memory>
#include <vector>

namespace tiz::grid {

// The grid's column and row headers. A header's size comes from measuring
// its captions (for the row headers, up to two hundred row numbers), and Qt
// measures them all again after every reset, font change or new section:
// a list that loads measured the same texts a dozen times. The size of a
// caption depends only on its text and alignment and the header's font,
// style and sort mark, so it is measured once per such combination (kept
// for every grid of the thread). Qt asks again for the same sections many
// times while a window is set up, so each header also keeps the size of
// each section by its number, with the caption and alignment it was for.
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    GridHeader(Qt::Orientation orientation, QWidget *parent);

    // The row numbers' header measures its first and last hundred numbers,
    // which depend on the number of rows alone: its size is kept by that.
    QSize sizeHint() const override;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    using Sizes = QHash<QString, QSize>;
    Sizes &sizesNow() const;
    QSize measure(int alignment, const QString &caption, int logicalIndex) const;

    struct Section
    {
        int alignment = -1;  // -1: none given
        QString caption;
        QSize size;  // invalid: not measured
    };

    // What the kept sizes were measured with.
    mutable std::shared_ptr<Sizes> m_sizes;
    mutable QFont m_font;
    mutable const QStyle *m_style = nullptr;
    mutable bool m_sortShown = false;
    mutable int m_defaultAlignment = 0;
    mutable std::vector<Section> m_sections;  // by section number
};

} // namespace tiz::grid
