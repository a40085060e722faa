#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <variant>

namespace tiz::templates {

// The four bands of a printed document, in page order.
enum class TemplateBand { Head, ItemHead, Item, Footer };

// A label prints its own text; a data field the value of a data field.
struct TextElement
{
    std::int32_t backColor = -2147483643;  // window background
    std::int32_t foreColor = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString fontName = QStringLiteral("Arial");
    double fontSize = 8;
    QString text;       // the label's text or the field's caption, unescaped
    QString tagOrData;  // a label's tag, a field's data-field name
    int alignment = 0;  // 0 left, 1 right, 2 centred
    QString format;     // fields: "DecimalPrice", "DecimalExt", "Long Date", "Short Date" or empty
    int charset = 0;
};

struct LabelElement : TextElement
{
};

struct FieldElement : TextElement
{
};

struct ImageElement
{
    QString picturePath;  // empty: no picture
};

struct BarCodeElement
{
    std::int32_t color = 0;
    QString fontName = QStringLiteral("Arial");
    double fontSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    QString dataField;  // empty: the constant code is encoded
    QString symbology = QStringLiteral("Code39");
    QString textMode;  // "R1": no human-readable text
    int orientation = 50;  // 50 vertical bars, 51 horizontal bars
    QString constantCode;
    QString caption;
    int charset = 0;
};

struct ShapeElement
{
    std::int32_t fillColor = -2147483643;
    int backStyle = 0;  // 0 transparent, 1 opaque
    std::int32_t borderColor = 0;
    int shape = 0;  // 0 rectangle, 4 rounded rectangle
    int borderStyle = 1;
    int borderWidth = 1;
    int fillStyle = 1;
    QString tag;
};

struct LineElement
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // from the box's top-left corner
    int borderStyle = 1;
    int lineWidth = 1;
    std::int32_t color = 0;
    QString tag;
};

using ElementContent =
    std::variant<LabelElement, FieldElement, ImageElement, BarCodeElement, ShapeElement, LineElement>;

// The kind words of element records, in variant order (the writer's order too).
inline constexpr const char *elementKindWords[] = {"label",   "field", "image",
                                                   "barcode", "shape", "line"};

// One element of a band: its box in twips from the band's top-left corner
// and what it shows.
struct TemplateElement
{
    TemplateBand band = TemplateBand::Head;
    double top = 0;
    double left = 0;
    double height = 0;
    double width = 0;
    ElementContent content;
    // Field numbers of the record that were missing or could not be read;
    // the element keeps its defaults for them.
    QList<int> badFields;

    int kindIndex() const { return static_cast<int>(content.index()); }
};

}  // namespace tiz::templates
