#include "platform/grid/celltextpainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>

namespace tiz::grid {

namespace celltextpainter_detail {

// Laid-out texts kept per generation: a screen of a wide list holds some
// 1,500 cells, so two generations keep about the last two screens.
constexpr int kTextsPerGeneration = 2048;

// Styles whose cells are drawn by the common item drawing: panel, text
// through a text layout, focus frame. A style that draws items its own way
// (a platform style, a style sheet) keeps doing so.
bool drawsItemsTheCommonWay(const QStyle *style)
{
    const char *name = style->metaObject()->className();
    return qstrcmp(name, "QFusionStyle") == 0 || qstrcmp(name, "QWindowsStyle") == 0;
}

bool isSingleLine(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == QChar::LineSeparator || u == QChar::ParagraphSeparator || u == 0x9c)
            return false;
    }
    return true;
}

QTextOption textOptionFor(const QStyleOptionViewItem &option)
{
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
    return textOption;
}

// One line laid out in `width`, as the style lays out an item's text.
std::shared_ptr<QTextLayout> lineOf(const QString &text, const QFont &font, const QTextOption &textOption,
                                    int width)
{
    auto layout = std::make_shared<QTextLayout>(text, font);
    // The glyphs are kept: without this the layout shapes the text again at
    // every draw.
    layout->setCacheEnabled(true);
    layout->setTextOption(textOption);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    return layout;
}

}  // namespace celltextpainter_detail

using namespace celltextpainter_detail;

size_t qHash(const CellTextPainter::Key &key, size_t seed) noexcept
{
    return qHashMulti(seed, key.text, key.width, key.height, key.flags);
}

CellTextPainter::CellTextPainter() = default;
CellTextPainter::~CellTextPainter() = default;

bool CellTextPainter::canPaint(const QStyleOptionViewItem &option, const QStyle *style)
{
    using Feature = QStyleOptionViewItem::ViewItemFeature;
    const auto drawnApart = QStyleOptionViewItem::ViewItemFeatures(Feature::WrapText) | Feature::HasCheckIndicator
        | Feature::HasDecoration;
    return style && drawsItemsTheCommonWay(style) && !(option.features & drawnApart)
        && !(option.state & (QStyle::State_HasFocus | QStyle::State_Editing)) && option.showDecorationSelected
        && isSingleLine(option.text);
}

int CellTextPainter::keptTexts() const
{
    return int(m_recent.size() + m_older.size());
}

// The style's own steps for one line: the line laid out in the cell less
// its margins, placed by the layout's height and the vertical alignment;
// a line wider than the cell elided and laid out again.
CellTextPainter::Laid CellTextPainter::layOut(const Key &key, const QStyleOptionViewItem &option,
                                              int textMargin) const
{
    const QRect textRect = QRect(0, 0, key.width, key.height).adjusted(textMargin, 0, -textMargin, 0);
    const QTextOption textOption = textOptionFor(option);
    Laid laid;
    laid.layout = lineOf(key.text, option.font, textOption, textRect.width());
    const QSize size = laid.layout->boundingRect().size().toSize();
    const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, option.displayAlignment, size, textRect);
    laid.position = QPointF(textRect.x(), placed.top());
    if (laid.layout->lineCount() == 1 && laid.layout->lineAt(0).naturalTextWidth() > textRect.width()) {
        const QString elided = QFontMetrics(option.font).elidedText(key.text, option.textElideMode, textRect.width());
        laid.layout = lineOf(elided, option.font, textOption, textRect.width());
    }
    return laid;
}

const CellTextPainter::Laid &CellTextPainter::find(const Key &key, const QStyleOptionViewItem &option,
                                                   int textMargin)
{
    const auto recent = m_recent.constFind(key);
    if (recent != m_recent.constEnd())
        return *recent;
    if (m_recent.size() >= kTextsPerGeneration) {
        m_older = std::move(m_recent);
        m_recent = {};
    }
    const auto older = m_older.find(key);
    if (older != m_older.end()) {
        const Laid moved = std::move(*older);
        m_older.erase(older);
        return *m_recent.insert(key, moved);
    }
    return *m_recent.insert(key, layOut(key, option, textMargin));
}

void CellTextPainter::paint(QPainter *painter, const QStyleOptionViewItem &option, QStyle *style)
{
    const QWidget *widget = option.widget;
    if (style != m_style || option.font != m_font) {
        m_recent.clear();
        m_older.clear();
        m_style = style;
        m_font = option.font;
    }
    painter->save();
    painter->setClipRect(option.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);
    if (!option.text.isEmpty()) {
        QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
            group = QPalette::Inactive;
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        Key key;
        key.text = option.text;
        key.width = option.rect.width();
        key.height = option.rect.height();
        key.flags = int(option.displayAlignment) | (option.direction == Qt::RightToLeft ? 1 << 30 : 0)
            | (int(option.textElideMode) << 24);
        const Laid &laid = find(key, option, textMargin);
        laid.layout->draw(painter, option.rect.topLeft() + laid.position);
    }
    painter->restore();
}

}  // namespace tiz::grid
