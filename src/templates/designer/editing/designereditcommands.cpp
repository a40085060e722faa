/*
 * Carries out editing commands on the DesignerDocument reached through DesignerEditing. They act
 * on the shared gDesignerSelection, except the coordinates dialog, which acts on the last pressed
 * element. Each property setter checks the selection's kind with selectedKind, copies the element
 * out, changes one member of its content variant and writes it back with setElement. The clipboard
 * is only an element id; paste builds a fresh element from the kind's prototype at the place given
 * by setPastePlace. Deletion hides an element instead of removing it, so ids stay valid.
 */
#include "templates/designer/editing/designereditcommands.h"

#include "core/values/fieldvalues.h"
#include "core/values/decimals/numericconversion.h"
#include "templates/designer/designerdocument.h"
#include "templates/designer/designerprototypes.h"
#include "templates/designer/designerselection.h"
#include "templates/designer/editing/designerediting.h"

#include <QLocale>
#include <algorithm>

namespace tiz::templates {

namespace designereditcommands_detail {

// Variant indexes of ElementContent, as DesignerPrototypes::of takes them; 3, the bar code, needs
// no constant here.
constexpr int kLabel = 0;
constexpr int kField = 1;
constexpr int kImage = 2;
constexpr int kShape = 4;
constexpr int kLine = 5;

QString shortestText(double value)
{
    // Gives the shortest text that reads back as the same double: 1440.0 gives "1440" and 0.5
    // gives "0.5".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// What a pasted label or field takes from its source.
template <typename Text>
Text pastedText(const Text &source)
{
    // Starts from the kind's prototype, so any member not copied below keeps the new-element
    // default instead of the source's value.
    Text text = std::get<Text>(DesignerPrototypes::of(std::is_same_v<Text, LabelElement> ? kLabel : kField).content);
    text.foreColor = source.foreColor;
    text.backColor = source.backColor;
    text.alignment = source.alignment;
    text.bold = source.bold;
    text.italic = source.italic;
    text.underline = source.underline;
    text.fontName = source.fontName;
    text.fontSize = source.fontSize;
    text.text = source.text;
    text.tagOrData = source.tagOrData;
    // Only a field carries a format; the constexpr test keeps this line out of the label
    // instantiation.
    if constexpr (std::is_same_v<Text, FieldElement>)
        text.format = source.format;
    return text;
}

// Copies each kind's look from the source onto a fresh prototype; members not listed keep the
// prototype's values.
ElementContent pastedContent(const ElementContent &source)
{
    return std::visit(
        [](const auto &content) -> ElementContent {
            using T = std::decay_t<decltype(content)>;
            if constexpr (std::is_same_v<T, LabelElement> || std::is_same_v<T, FieldElement>) {
                return pastedText(content);
            } else if constexpr (std::is_same_v<T, ShapeElement>) {
                ShapeElement shape = std::get<ShapeElement>(DesignerPrototypes::of(kShape).content);
                shape.borderColor = content.borderColor;
                shape.backStyle = content.backStyle;
                shape.borderStyle = content.borderStyle;
                shape.fillStyle = content.fillStyle;
                shape.borderWidth = content.borderWidth;
                return shape;
            } else if constexpr (std::is_same_v<T, LineElement>) {
                LineElement line = std::get<LineElement>(DesignerPrototypes::of(kLine).content);
                line.x1 = content.x1;
                line.y1 = content.y1;
                line.x2 = content.x2;
                line.y2 = content.y2;
                line.color = content.color;
                line.lineWidth = content.lineWidth;
                line.borderStyle = content.borderStyle;
                return line;
            } else {
                return content;  // an image's path; a bar code whole
            }
        },
        source);
}

}  // namespace designereditcommands_detail

DesignerEditCommands::DesignerEditCommands(DesignerEditing &editing) : m_editing(editing) {}

void DesignerEditCommands::reset()
{
    // -1 empties the clipboard, so paste then returns -1 and adds nothing.
    m_clipboard = -1;
    m_pastePoint = QPointF();
    m_pasteBand.reset();
}

int DesignerEditCommands::selectedKind() const
{
    // Returns -1 for no selection or an id past the end of elements(), otherwise the element's
    // variant index. Every command below checks it before touching gDesignerSelection.
    const int id = gDesignerSelection;
    if (id == noDesignerSelection || id >= m_editing.document().elements().size())
        return -1;
    return m_editing.document().element(id).element.kindIndex();
}

void DesignerEditCommands::copy()
{
    // Copy with nothing selected leaves the earlier clipboard id in place.
    if (selectedKind() >= 0)
        m_clipboard = gDesignerSelection;
}

void DesignerEditCommands::cut()
{
    // Copy must come first. Deletion only hides the element, so the stored id still names it and a
    // later paste still works.
    copy();
    deleteSelection();
}

void DesignerEditCommands::deleteSelection()
{
    if (selectedKind() < 0)
        return;
    DesignerDocument &document = m_editing.document();
    // Hiding instead of removing keeps every id a valid index into elements(). Deleting an element
    // that is already hidden changes nothing, so the visibility is read first.
    const bool wasShown = document.element(gDesignerSelection).visible;
    document.setElementVisible(gDesignerSelection, false);
    m_editing.hideHandles();
    // What Save writes changed: the close must ask.
    if (wasShown)
        document.markChanged();
}

void DesignerEditCommands::setPastePlace(QPointF point, std::optional<TemplateBand> band)
{
    m_pastePoint = point;
    m_pasteBand = band;
}

int DesignerEditCommands::paste()
{
    DesignerDocument &document = m_editing.document();
    // An empty clipboard, or an id past the end, adds nothing and returns -1.
    if (m_clipboard < 0 || m_clipboard >= document.elements().size())
        return -1;
    const DesignerElement source = document.element(m_clipboard);
    const int kind = source.element.kindIndex();
    TemplateElement element = DesignerPrototypes::of(kind);
    // With no paste band set, the copy stays in the source's band. The point is used as it is, so
    // a paste after reset with no setPastePlace lands at (0, 0).
    element.band = m_pasteBand.value_or(source.element.band);
    element.width = source.element.width;
    element.height = source.element.height;
    element.left = m_pastePoint.x();
    element.top = m_pastePoint.y();
    element.content = designereditcommands_detail::pastedContent(source.element.content);
    // A pasted field takes the band's next catalogue entry, which replaces the caption, tag,
    // format and alignment that pastedContent copied.
    if (kind == designereditcommands_detail::kField)
        m_editing.takeNextCatalogueEntry(element);
    const int id = document.addElement(element);
    // kind <= kField covers labels (0) and fields (1); only these two kinds get the source's
    // strikethrough.
    if (kind <= designereditcommands_detail::kField)
        document.setStrikethrough(id, source.strikethrough);
    document.markChanged();
    // Only a pasted field becomes the selection. Passing false does not force its sizing handles
    // on.
    if (kind == designereditcommands_detail::kField)
        m_editing.select(id, false);
    return id;
}

void DesignerEditCommands::setAlignment(int alignment)
{
    const int kind = selectedKind();
    // Only labels and fields carry an alignment; any other selection is ignored.
    if (kind != designereditcommands_detail::kLabel && kind != designereditcommands_detail::kField)
        return;
    DesignerDocument &document = m_editing.document();
    TemplateElement element = document.element(gDesignerSelection).element;
    std::visit(
        [alignment](auto &content) {
            // The constexpr test lets one lambda compile for every alternative; only TextElement
            // kinds assign the value.
            if constexpr (std::is_base_of_v<TextElement, std::decay_t<decltype(content)>>)
                content.alignment = alignment;
        },
        element.content);
    document.setElement(gDesignerSelection, element);
}

bool DesignerEditCommands::setBackColor(std::int32_t colour)
{
    // Returns true only for a label or a field. Any other kind, an image included, leaves the
    // element as it was and returns false.
    const int kind = selectedKind();
    if (kind != designereditcommands_detail::kLabel && kind != designereditcommands_detail::kField
        && kind != designereditcommands_detail::kImage)
        return false;
    DesignerDocument &document = m_editing.document();
    TemplateElement element = document.element(gDesignerSelection).element;
    if (kind == designereditcommands_detail::kImage)
        return false;  // an image's box has no colour of its own to keep
    std::visit(
        [colour](auto &content) {
            if constexpr (std::is_base_of_v<TextElement, std::decay_t<decltype(content)>>)
                content.backColor = colour;
        },
        element.content);
    document.setElement(gDesignerSelection, element);
    return true;
}

bool DesignerEditCommands::setLineColor(std::int32_t colour)
{
    if (selectedKind() != designereditcommands_detail::kLine)
        return false;
    DesignerDocument &document = m_editing.document();
    TemplateElement element = document.element(gDesignerSelection).element;
    // selectedKind matched kLine, so the variant holds a LineElement and std::get cannot throw.
    std::get<LineElement>(element.content).color = colour;
    document.setElement(gDesignerSelection, element);
    return true;
}

bool DesignerEditCommands::setShapeColor(std::int32_t colour)
{
    if (selectedKind() != designereditcommands_detail::kShape)
        return false;
    DesignerDocument &document = m_editing.document();
    TemplateElement element = document.element(gDesignerSelection).element;
    std::get<ShapeElement>(element.content).borderColor = colour;
    document.setElement(gDesignerSelection, element);
    return true;
}

void DesignerEditCommands::setBorderWidth(int width)
{
    if (selectedKind() != designereditcommands_detail::kShape)
        return;
    DesignerDocument &document = m_editing.document();
    TemplateElement element = document.element(gDesignerSelection).element;
    std::get<ShapeElement>(element.content).borderWidth = width;
    document.setElement(gDesignerSelection, element);
}

void DesignerEditCommands::setLineWidth(int width)
{
    // Records the width for lines drawn later, even when no line is selected. newElement uses it,
    // with 0 giving 2.
    m_editing.setNewLineWidth(width);
    if (selectedKind() != designereditcommands_detail::kLine)
        return;
    DesignerDocument &document = m_editing.document();
    TemplateElement element = document.element(gDesignerSelection).element;
    std::get<LineElement>(element.content).lineWidth = width;
    document.setElement(gDesignerSelection, element);
}

void DesignerEditCommands::setShapeKind(int kind)
{
    if (selectedKind() != designereditcommands_detail::kShape)
        return;
    DesignerDocument &document = m_editing.document();
    TemplateElement element = document.element(gDesignerSelection).element;
    std::get<ShapeElement>(element.content).shape = kind;
    document.setElement(gDesignerSelection, element);
}

// The coordinates dialog works on the last pressed element, not the selection. Returns -1 when
// there is none, when the id is past the end, or when the element is of another kind.
int DesignerEditCommands::lastPressedOf(int kind) const
{
    const int id = m_editing.lastPressed();
    const DesignerDocument &document = m_editing.document();
    if (id < 0 || id >= document.elements().size() || document.element(id).element.kindIndex() != kind)
        return -1;
    return id;
}

std::optional<std::int32_t> DesignerEditCommands::coordinate(const QString &text)
{
    const tiz::Value value(text);
    // Text that IsNumeric rejects gives nothing; the rest becomes a 32-bit whole number through
    // ToLong.
    if (!Module1::IsNumeric(value))
        return std::nullopt;
    return modFunctions::ToLong(value);
}

QStringList DesignerEditCommands::lineCoordinates() const
{
    using designereditcommands_detail::shortestText;
    const int id = lastPressedOf(designereditcommands_detail::kLine);
    if (id < 0)
        return {};
    const auto &line = std::get<LineElement>(m_editing.document().element(id).element.content);
    // Line ends are shown as stored, relative to the element's box, not to the band.
    return {shortestText(line.x1), shortestText(line.y1), shortestText(line.x2), shortestText(line.y2)};
}

QStringList DesignerEditCommands::shapeCoordinates() const
{
    using designereditcommands_detail::shortestText;
    const int id = lastPressedOf(designereditcommands_detail::kShape);
    if (id < 0)
        return {};
    const TemplateElement &e = m_editing.document().element(id).element;
    // Shape corners are absolute: left 100 and width 50 give 100 and 150 for the two x boxes.
    return {shortestText(e.left), shortestText(e.top), shortestText(e.left + e.width),
            shortestText(e.top + e.height)};
}

bool DesignerEditCommands::applyLineCoordinates(const QStringList &texts)
{
    const int id = lastPressedOf(designereditcommands_detail::kLine);
    if (id < 0 || texts.size() != 4)
        return false;
    DesignerDocument &document = m_editing.document();
    TemplateElement element = document.element(id).element;
    auto &line = std::get<LineElement>(element.content);
    // The pointers let one loop write the four ends in the dialog's box order.
    double *const ends[] = {&line.x1, &line.y1, &line.x2, &line.y2};
    bool changed = false;
    for (int i = 0; i < 4; ++i)
        if (const std::optional<std::int32_t> value = coordinate(texts[i])) {
            changed = changed || *ends[i] != double(*value);
            *ends[i] = *value;
        }
    // Writing only on a real difference keeps an unchanged dialog from setting the changed flag.
    if (changed)
        document.setElement(id, element);
    // Reselecting refreshes the line handles whether anything changed or not.
    m_editing.select(id);
    return changed;
}

bool DesignerEditCommands::applyShapeCoordinates(const QStringList &texts)
{
    const int id = lastPressedOf(designereditcommands_detail::kShape);
    if (id < 0 || texts.size() != 4)
        return false;
    // Unlike the line dialog, one bad box rejects the whole shape edit.
    std::optional<std::int32_t> values[4];
    for (int i = 0; i < 4; ++i)
        if (!(values[i] = coordinate(texts[i])))
            return false;
    const double x1 = *values[0], y1 = *values[1], x2 = *values[2], y2 = *values[3];
    // Corners may come in either order. The lesser becomes left or top and is clamped at 0: x1 300
    // with x2 -50 gives left 0, right 300 and width 300.
    const double left = std::max(0.0, std::min(x1, x2));
    const double top = std::max(0.0, std::min(y1, y2));
    // right and bottom are not clamped. So x1 -100 with x2 -20 gives left 0 and right -20, and the
    // check below refuses it.
    const double right = x1 < x2 ? x2 : x1;
    const double bottom = y1 < y2 ? y2 : y1;
    // A larger edge below 0 would give a negative size: nothing changes.
    if (right < left || bottom < top)
        return false;
    DesignerDocument &document = m_editing.document();
    TemplateElement element = document.element(id).element;
    element.left = left;
    element.top = top;
    element.width = right - left;
    element.height = bottom - top;
    document.setElement(id, element);
    m_editing.select(id);
    return true;
}

}  // namespace tiz::templates
