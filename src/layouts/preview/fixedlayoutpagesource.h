#pragma once

#include "platform/print/displaylistpainter.h"
#include "platform/print/pagedisplaylist.h"
#include "preview/window/pagesource.h"

#include <QList>
#include <QStringList>
#include <cstdint>

namespace tiz::db {
class Connection;
}
namespace tiz::print {
class TextMeasurer;
}

namespace tiz::layouts {

// The pages of the fixed layouts: the records of a print list laid out on
// portrait pages with margins of 700 twips. Showing a page paints only that
// page's elements.
class FixedLayoutPageSource : public preview::PageSource
{
public:
    static constexpr double Margin = 700;

    FixedLayoutPageSource(db::Connection &connection, const print::TextMeasurer &measurer);

    // Lays out every key on pages of `pageSize` twips; the logo is the file of
    // [InventoryMain] Logo. False when the kind has no fixed layout. What
    // went wrong with single records is in problems() either way.
    // Statements take their period ("mm/dd/yy" days) from `period`.
    bool load(const QString &kind, const QList<std::int32_t> &keys, QSizeF pageSize,
              const QStringList &period = {});
    const QStringList &problems() const { return m_problems; }

    int pageCount() const override { return m_pageCount; }
    QSizeF pageSize() const override { return m_pageSize; }
    double leftMargin() const override { return Margin; }
    double topMargin() const override { return Margin; }
    void paintPage(QPainter &painter, int page, double zoom) override;

    const print::PageDisplayList &displayList() const { return m_list; }
    // Pictures that could not be painted, each once.
    QStringList paintProblems() const { return m_painter.problems(); }

private:
    db::Connection &m_connection;
    const print::TextMeasurer &m_measurer;
    print::PageDisplayList m_list;
    print::DisplayListPainter m_painter;
    QSizeF m_pageSize;
    int m_pageCount = 0;
    QStringList m_problems;
};

}  // namespace tiz::layouts
