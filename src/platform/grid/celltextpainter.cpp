#include "platform/grid/celltextpainter.h"

#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>
#include <memory>

namespace tiz::grid {

namespace celltextpainter_detail {

// Laid-out texts kept per generation (about 1.9 KB each): a screen of a
// docked list holds some 450 cells, so two generations keep several screens
// in under 4 MB.
constexpr int kTextsPerGeneration = 1024;
// Fonts told apart before every kept text is dropped.
constexpr int kFontsKept = 32;

// What a cell's text layout depends on.
struct TextKey
{
    QString text;
    int fontId = 0;
    int width = 0;
    int height = 0;
    int margin = 0;
    int flags = 0;  // alignment, direction and elide mode
    bool operator==(const TextKey &other) const = default;
};

size_t qHash(const TextKey &key, size_t seed) noexcept
{
    return qHashMulti(seed, key.text, key.fontId, key.width, key.height, key.margin, key.flags);
}

struct LaidText
{
    std::shared_ptr<QTextLayout> layout;
    QPointF position;  // from the cell's top left corner
};

// The texts kept for the thread's grids, in two generations: a text found
// in the older one moves to the newer; when the newer is full the older is
// dropped.
struct KeptTexts
{
    QList<QFont> fonts;  // a text's fontId indexes this
    int epoch = 0;  // counts the times the fonts were dropped
    QHash<TextKey, LaidText> recent;
    QHash<TextKey, LaidText> older;
};

KeptTexts &keptTexts()
{
    thread_local KeptTexts kept;
    return kept;
}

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

// The style's own steps for one line: the line laid out in the cell less
// its margins, placed by the layout's height and the vertical alignment;
// a line wider than the cell elided and laid out again.
LaidText layOut(const TextKey &key, const QStyleOptionViewItem &option)
{
    const QRect textRect = QRect(0, 0, key.width, key.height).adjusted(key.margin, 0, -key.margin, 0);
    const QTextOption textOption = textOptionFor(option);
    LaidText laid;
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

const LaidText &find(const TextKey &key, const QStyleOptionViewItem &option)
{
    KeptTexts &kept = keptTexts();
    const auto recent = kept.recent.constFind(key);
    if (recent != kept.recent.constEnd())
        return *recent;
    if (kept.recent.size() >= kTextsPerGeneration) {
        kept.older = std::move(kept.recent);
        kept.recent = {};
    }
    const auto older = kept.older.find(key);
    if (older != kept.older.end()) {
        const LaidText moved = std::move(*older);
        kept.older.erase(older);
        return *kept.recent.insert(key, moved);
    }
    return *kept.recent.insert(key, layOut(key, option));
}

}  // namespace celltextpainter_detail

using namespace celltextpainter_detail;

bool CellTextPainter::canPaint(const QStyleOptionViewItem &option, const QStyle *style)
{
    using Feature = QStyleOptionViewItem::ViewItemFeature;
    const auto drawnApart = QStyleOptionViewItem::ViewItemFeatures(Feature::WrapText) | Feature::HasCheckIndicator
        | Feature::HasDecoration;
    return style && drawsItemsTheCommonWay(style) && !(option.features & drawnApart)
        && !(option.state & (QStyle::State_HasFocus | QStyle::State_Editing)) && option.showDecorationSelected
        && isSingleLine(option.text);
}

int CellTextPainter::keptTexts()
{
    const KeptTexts &kept = celltextpainter_detail::keptTexts();
    return int(kept.recent.size() + kept.older.size());
}

int CellTextPainter::fontId(const QFont &font)
{
    KeptTexts &kept = celltextpainter_detail::keptTexts();
    if (m_fontEpoch == kept.epoch && m_fontId >= 0 && font == m_font)
        return m_fontId;
    int id = int(kept.fonts.indexOf(font));
    if (id < 0) {
        if (kept.fonts.size() >= kFontsKept) {
            kept.fonts.clear();
            kept.recent.clear();
            kept.older.clear();
            ++kept.epoch;
        }
        kept.fonts.append(font);
        id = int(kept.fonts.size()) - 1;
    }
    m_font = font;
    m_fontId = id;
    m_fontEpoch = kept.epoch;
    return id;
}

void CellTextPainter::paint(QPainter *painter, const QStyleOptionViewItem &option, QStyle *style)
{
    const QWidget *widget = option.widget;
    painter->save();
    painter->setClipRect(option.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);
    if (!option.text.isEmpty()) {
        QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
            group = QPalette::Inactive;
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        TextKey key;
        key.text = option.text;
        key.fontId = fontId(option.font);
        key.width = option.rect.width();
        key.height = option.rect.height();
        key.margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        key.flags = int(option.displayAlignment) | (option.direction == Qt::RightToLeft ? 1 << 30 : 0)
            | (int(option.textElideMode) << 24);
        const LaidText &laid = find(key, option);
        laid.layout->draw(painter, option.rect.topLeft() + laid.position);
    }
    painter->restore();
}

}  // namespace tiz::grid
