/*
 * Holds the template being designed: band and page sizes, elements with their numbers within each
 * kind, the kind counters and the changed flag, and reports changes through signals. Loading reads
 * template text into bands and into elements added through addElement, then layOutBands refits the
 * page. text() goes the other way and writes only shown, numbered elements, sorted by kind and
 * number. The band and page setters only store values, so layOutBands must run after them before
 * the placement reflects them.
 */
#include "templates/designer/designerdocument.h"

#include "templates/designer/designerselection.h"
#include "templates/text/printtemplatereader.h"

#include <algorithm>
#include <numeric>

namespace tiz::templates {

namespace designerdocument_detail {

// These are the second-field words that mark a record as one of the four bands, in band order;
// load uses the array index as the band index.
const char *const kBandWords[] = {"head", "itemhead", "item", "footer"};

bool isLabelKind(const QString &kind)
{
    return kind == QLatin1String("Product") || kind == QLatin1String("CustomerLabel")
           || kind == QLatin1String("VendorLabel");
}

}  // namespace designerdocument_detail

DesignerDocument::DesignerDocument(QObject *parent) : QObject(parent)
{
    // A default template supplies the starting bands, and the first three heights are placed on
    // the new page without the label layout.
    const PrintTemplate fresh;
    m_bands = fresh.bands;
    m_placement = BandLayout::place({m_bands[0].height, m_bands[1].height, m_bands[2].height}, m_pageWidth,
                                    m_pageHeight, false);
}

void DesignerDocument::setRegim(const QString &regim)
{
    m_regim = regim;
    // A label kind sets the first three band heights to zero, which leaves only the footer.
    if (isLabelTemplate())
        for (std::size_t i = 0; i < 3; ++i)
            m_bands[i].height = 0;
}

bool DesignerDocument::isLabelTemplate() const
{
    return designerdocument_detail::isLabelKind(m_regim);
}

void DesignerDocument::setBandHeight(TemplateBand which, double height)
{
    m_bands[std::size_t(which)].height = height;
}

void DesignerDocument::setPageSize(double width, double height)
{
    m_pageWidth = width;
    m_pageHeight = height;
}

void DesignerDocument::layOutBands()
{
    m_placement = BandLayout::place({m_bands[0].height, m_bands[1].height, m_bands[2].height}, m_pageWidth,
                                    m_pageHeight, isLabelTemplate());
    // The page height and the footer's height are taken from the placement, because the footer
    // takes whatever room the page has left.
    m_pageHeight = m_placement.pageHeight;
    m_bands[3].height = m_placement.bands[3].height();
    // Every band is stretched to the page width.
    for (BandGeometry &band : m_bands)
        band.width = m_pageWidth;
    Q_EMIT bandsPlaced();
}

int DesignerDocument::addElement(const TemplateElement &element)
{
    const int kind = element.kindIndex();
    DesignerElement added;
    added.element = element;
    // Any bad fields left over from reading are dropped, so the held element starts without them.
    added.element.badFields.clear();
    // The counter is pre-incremented, so the first element of a kind gets number 1. Nothing here
    // lowers the counter, so numbers stay unique and hidden elements keep theirs.
    added.number = ++m_counters[std::size_t(kind)];
    m_elements.append(added);
    // The id is the list index. Only clearTemplate removes elements, so ids stay valid until then.
    const int id = int(m_elements.size()) - 1;
    Q_EMIT elementAdded(id);
    return id;
}

void DesignerDocument::setElementVisible(int id, bool visible)
{
    // Nothing is emitted when the value is unchanged. A visibility change does not set the changed
    // flag.
    if (m_elements[id].visible == visible)
        return;
    m_elements[id].visible = visible;
    Q_EMIT elementChanged(id);
}

void DesignerDocument::setElement(int id, const TemplateElement &element)
{
    m_elements[id].element = element;
    m_elements[id].element.badFields.clear();
    markChanged();
    Q_EMIT elementChanged(id);
}

void DesignerDocument::setShownPicture(int id, const QImage &picture)
{
    m_elements[id].shownPicture = picture;
    Q_EMIT elementChanged(id);
}

void DesignerDocument::markChanged()
{
    if (m_changed)
        return;
    m_changed = true;
    Q_EMIT changedFlagChanged(true);
}

void DesignerDocument::clearChanged()
{
    if (!m_changed)
        return;
    m_changed = false;
    Q_EMIT changedFlagChanged(false);
}

void DesignerDocument::clearTemplate()
{
    m_elements.clear();
    // The counter at index 3 is saved across the reset and put back afterwards.
    const int barCodes = m_counters[3];
    m_counters = {};
    m_counters[3] = barCodes;
    gDesignerSelection = noDesignerSelection;
    Q_EMIT cleared();
}

TemplateWriteResult DesignerDocument::text(TemplateTextVariant variant) const
{
    PrintTemplate stored;
    stored.documentKind = m_regim;
    stored.bands = m_bands;
    // Shown elements with a number, grouped by kind, each kind by number.
    QList<int> order;
    // Hidden elements and elements with number 0 are left out.
    for (int id = 0; id < m_elements.size(); ++id)
        if (m_elements[id].visible && m_elements[id].number >= 1)
            order.append(id);
    // Example: ids 0, 1, 2 holding (kind 1, number 2), (kind 0, number 1) and (kind 1, number 1)
    // come out in the order 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const DesignerElement &x = m_elements[a];
        const DesignerElement &y = m_elements[b];
        if (x.element.kindIndex() != y.element.kindIndex())
            return x.element.kindIndex() < y.element.kindIndex();
        return x.number < y.number;
    });
    // numbers runs parallel to stored.elements, so the writer finds each element's number at the
    // same index.
    QList<int> numbers;
    numbers.reserve(order.size());
    stored.elements.reserve(order.size());
    for (int id : order) {
        stored.elements.append(m_elements[id].element);
        numbers.append(m_elements[id].number);
    }
    return PrintTemplateWriter::write(stored, variant, numbers);
}

DesignerDocument::LoadResult DesignerDocument::load(QStringView text)
{
    // A first pass over the records finds which bands the text names and where a document record
    // of another kind starts; the full read then parses only the text before that point.
    const QList<QList<QStringView>> records = PrintTemplateReader::records(text);
    LoadResult result = LoadResult::Loaded;
    qsizetype end = text.size();
    std::array<bool, 4> bandRead = {};
    for (const QList<QStringView> &fields : records) {
        const QStringView word = fields.value(0);
        if (isLabelTemplate() && word == QLatin1String("document")
            && fields.value(1) != QStringView(m_regim)) {
            // The record starts at its first field, or at that field's quote.
            end = word.data() - text.data();
            // When the first field is quoted, end steps back one place so the opening quote is cut
            // off as well.
            if (end > 0 && text[end - 1] == u'"')
                --end;
            result = LoadResult::NotLabelTemplate;
            break;
        }
        for (std::size_t b = 0; b < 4; ++b)
            if (fields.value(1) == QLatin1String(designerdocument_detail::kBandWords[b]))
                bandRead[b] = true;
    }
    // Only the text up to end is parsed, so elements after a document record of another kind are
    // not added.
    const PrintTemplate read = PrintTemplateReader::read(text.left(end));
    for (std::size_t b = 0; b < 4; ++b)
        if (bandRead[b]) {
            m_bands[b].height = read.bands[b].height;
            m_bands[b].width = read.bands[b].width;
        }
    for (const TemplateElement &element : read.elements)
        addElement(element);
    if (result == LoadResult::Loaded) {
        // This is the placement held before loading, so its dividers are the ones added to the
        // height. Example: bands of 1000, 500, 2000 and 800 make 4300 before the dividers are
        // added.
        const BandPlacement &now = m_placement;
        double height = 0;
        for (std::size_t b = 0; b < 4; ++b)
            height += m_bands[b].height;
        for (const QRectF &divider : now.dividers)
            height += divider.height();
        m_pageHeight = height;
        m_pageWidth = m_bands[0].width;
    }
    // The bands are laid out again, so the footer and the band widths follow the new page.
    layOutBands();
    return result;
}

}  // namespace tiz::templates
