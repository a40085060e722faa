/*
 * Parses the database and file forms of a print template into a PrintTemplate. forEachRecord
 * splits the text into lines and the lines into comma fields, stripping one pair of surrounding
 * quotes from each field. read then sorts each record by its second field: a band word fills that
 * band's geometry, an element kind word appends a new element, and any other record is skipped. A
 * FieldReader sets fields one at a time, so a missing or unreadable field keeps its default and
 * its index is marked, while the rest of the record still applies.
 */
#include "templates/text/printtemplatereader.h"

#include "templates/text/templatetextescaping.h"
#include "templates/utilities/wholenumbers.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <optional>

namespace tiz::templates {

namespace {

using Fields = QList<QStringView>;

// Maps the second field of a band record to its band; any other word gives nullopt, so read tries
// the record as an element instead.
std::optional<TemplateBand> bandOfWord(QStringView word)
{
    if (word == u"head")
        return TemplateBand::Head;
    if (word == u"itemhead")
        return TemplateBand::ItemHead;
    if (word == u"item")
        return TemplateBand::Item;
    if (word == u"footer")
        return TemplateBand::Footer;
    return std::nullopt;
}

// Maps the first field of an element record to its band; an unknown name gives nullopt and
// readElement picks the band itself.
std::optional<TemplateBand> bandOfElement(QStringView name)
{
    if (name == u"picHead")
        return TemplateBand::Head;
    if (name == u"picItemHead")
        return TemplateBand::ItemHead;
    if (name == u"picItem")
        return TemplateBand::Item;
    if (name == u"picFooter")
        return TemplateBand::Footer;
    return std::nullopt;
}

// The index into elementKindWords, which is in variant order, so readElement can use it to choose
// the alternative; -1 for a word that is no kind.
int kindOfWord(QStringView word)
{
    for (int i = 0; i < int(std::size(elementKindWords)); ++i)
        if (word == QLatin1StringView(elementKindWords[i]))
            return i;
    return -1;
}

// Most numbers of a template are plain integers: read them without the
// locale machinery.
std::optional<std::int64_t> plainInteger(QStringView text)
{
    // Accepts only an optional "-" followed by 1 to 15 digits, so "+5", " 5" and "1.5" fall
    // through to the locale path. Fifteen digits cannot overflow int64 and stay exact as a double;
    // for example "-42" gives -42.
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (negative)
        ++i;
    if (i == text.size() || text.size() - i > 15)
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

// Assigns the fields of one record to an element, each on its own.
class FieldReader
{
public:
    FieldReader(const Fields &fields, QList<int> &bad) : m_fields(fields), m_bad(bad) {}

    // Tests without marking; callers use it for trailing fields that older records may lack.
    bool has(int index) const { return index < m_fields.size(); }

    void real(int index, double &target)
    {
        if (const auto value = number(index))
            target = *value;
    }
    // Whole numbers stored in double members still go through the int32 range check and rounding.
    void whole(int index, double &target)
    {
        if (const auto value = wholeNumber(index))
            target = double(*value);
    }
    template<typename Int>
    void whole(int index, Int &target)
    {
        if (const auto value = wholeNumber(index))
            target = static_cast<Int>(*value);
    }
    void text(int index, QString &target)
    {
        if (present(index))
            target = m_fields[index].toString();
    }
    void escapedText(int index, QString &target)
    {
        if (present(index))
            target = modFunctions::UnescapeText(m_fields[index].toString());
    }
    // The target is true only when the field equals `on` exactly, so "norm" or any other word
    // gives false.
    void word(int index, QStringView on, bool &target)
    {
        if (present(index))
            target = m_fields[index] == on;
    }

private:
    // A field past the record's end is marked here, so every getter marks a missing field once.
    bool present(int index)
    {
        if (has(index))
            return true;
        m_bad << index;
        return false;
    }
    std::optional<double> number(int index)
    {
        if (!present(index))
            return std::nullopt;
        if (const auto whole = plainInteger(m_fields[index]))
            return double(*whole);
        // The C locale always reads "." as the decimal point, whatever the user's locale, and
        // trimming lets blanks around the number pass.
        bool ok = false;
        const double value = QLocale::c().toDouble(m_fields[index].trimmed(), &ok);
        // "inf", "nan" and texts past the range of a double are no numbers
        // of a template.
        if (ok && std::isfinite(value))
            return value;
        m_bad << index;
        return std::nullopt;
    }
    std::optional<std::int32_t> wholeNumber(int index)
    {
        const auto value = number(index);
        if (!value)
            return std::nullopt;
        // The range is checked before rounding: converting a number past the
        // range of the integer type (a width of sixty digits) is undefined.
        constexpr double lowest = double(std::numeric_limits<std::int32_t>::min()) - 0.5;
        constexpr double highest = double(std::numeric_limits<std::int32_t>::max()) + 0.5;
        if (!(*value >= lowest && *value <= highest)) {
            m_bad << index;
            return std::nullopt;
        }
        // The second check catches values right at the edges, such as 2147483647.5, which pass the
        // first check but may round to just outside the range.
        const std::int64_t rounded = cLng(*value);
        if (rounded < std::numeric_limits<std::int32_t>::min()
            || rounded > std::numeric_limits<std::int32_t>::max()) {
            m_bad << index;
            return std::nullopt;
        }
        return static_cast<std::int32_t>(rounded);
    }

    // Both references must outlive the reader; readElement and readBand keep it local.
    const Fields &m_fields;
    QList<int> &m_bad;
};

// Fields 7 to 16 are required. A label skips field 16, where the writer puts the word "data".
// Fields 17 and 18 are optional, so a shorter record keeps their defaults and marks nothing.
void readText(FieldReader &in, TextElement &e, bool isLabel)
{
    in.whole(7, e.backColor);
    in.whole(8, e.foreColor);
    in.word(9, u"bold", e.bold);
    in.word(10, u"italic", e.italic);
    in.text(11, e.fontName);
    in.real(12, e.fontSize);
    in.escapedText(13, e.text);
    in.text(14, e.tagOrData);
    in.whole(15, e.alignment);
    if (!isLabel)
        in.text(16, e.format);
    if (in.has(17))
        in.word(17, u"underline", e.underline);
    if (in.has(18))
        in.whole(18, e.charset);
}

// Bar code fields 7 to 19 are required; the charset at 20 is optional.
void readBarCode(FieldReader &in, BarCodeElement &e)
{
    in.whole(7, e.color);
    in.text(8, e.fontName);
    in.real(9, e.fontSize);
    in.word(10, u"bold", e.bold);
    in.word(11, u"italic", e.italic);
    in.word(12, u"underline", e.underline);
    in.word(13, u"strikethru", e.strikethrough);
    in.text(14, e.dataField);
    in.text(15, e.symbology);
    in.text(16, e.textMode);
    in.whole(17, e.orientation);
    in.text(18, e.constantCode);
    in.text(19, e.caption);
    if (in.has(20))
        in.whole(20, e.charset);
}

void readShape(FieldReader &in, ShapeElement &e)
{
    in.whole(7, e.fillColor);
    in.whole(8, e.backStyle);
    in.whole(9, e.borderColor);
    in.whole(10, e.shape);
    in.whole(11, e.borderStyle);
    in.whole(12, e.borderWidth);
    in.whole(13, e.fillStyle);
    in.text(14, e.tag);
}

void readLine(FieldReader &in, LineElement &e)
{
    in.whole(7, e.x1);
    in.whole(8, e.y1);
    in.whole(9, e.x2);
    in.whole(10, e.y2);
    in.whole(11, e.borderStyle);
    in.whole(12, e.lineWidth);
    in.whole(13, e.color);
    in.text(14, e.tag);
}

// Every kind past 4 becomes a line; kindOfWord yields only 5 there. fields[0] exists because read
// skips records with fewer than two fields.
TemplateElement readElement(const Fields &fields, int kind)
{
    TemplateElement element;
    switch (kind) {
    case 0: element.content = LabelElement{}; break;
    case 1: element.content = FieldElement{}; break;
    case 2: element.content = ImageElement{}; break;
    case 3: element.content = BarCodeElement{}; break;
    case 4: element.content = ShapeElement{}; break;
    default: element.content = LineElement{}; break;
    }
    // When the band name is unknown, bar codes default to the footer and every other kind to the
    // head.
    element.band = bandOfElement(fields[0]).value_or(kind == 3 ? TemplateBand::Footer
                                                               : TemplateBand::Head);
    FieldReader in(fields, element.badFields);
    in.whole(3, element.top);
    in.whole(4, element.left);
    in.whole(5, element.height);
    in.whole(6, element.width);
    std::visit(
        [&](auto &content) {
            using T = std::decay_t<decltype(content)>;
            if constexpr (std::is_same_v<T, LabelElement>)
                readText(in, content, true);
            else if constexpr (std::is_same_v<T, FieldElement>)
                readText(in, content, false);
            else if constexpr (std::is_same_v<T, ImageElement>)
                in.text(7, content.picturePath);
            else if constexpr (std::is_same_v<T, BarCodeElement>)
                readBarCode(in, content);
            else if constexpr (std::is_same_v<T, ShapeElement>)
                readShape(in, content);
            else
                readLine(in, content);
        },
        element.content);
    return element;
}

// Height and width at 2 and 3 are required, back color and tag at 4 and 5 are optional.
void readBand(const Fields &fields, BandGeometry &band)
{
    QList<int> bad;  // a band has no element to carry marks; its defaults stay
    FieldReader in(fields, bad);
    in.whole(2, band.height);
    in.whole(3, band.width);
    if (in.has(4))
        in.whole(4, band.backColor);
    if (in.has(5))
        in.text(5, band.tag);
}

}  // namespace

namespace {

// Calls `take` with the fields of every record of the text.
template<typename Take>
void forEachRecord(QStringView text, Take take)
{
    // One list is reused for every record. The views point into `text`, so the caller's text must
    // outlive every field it gets, including those that records returns.
    Fields fields;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QStringView line = text.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Lines of three characters or fewer after the CR is removed, blank lines included, are no
        // records.
        if (line.size() <= 3)
            continue;
        fields.clear();
        qsizetype from = 0;
        for (;;) {
            const qsizetype comma = line.indexOf(u',', from);
            // Splits at every comma, even one inside quotes; this is why the writer refuses texts
            // that hold a comma.
            QStringView field = line.sliced(from, (comma < 0 ? line.size() : comma) - from);
            // A leading quote drops the first and last characters whatever the last one is, so
            // `"Arial"` gives Arial and a lone `"` gives an empty field.
            if (field.startsWith(u'"'))
                field = field.size() >= 2 ? field.sliced(1, field.size() - 2) : QStringView();
            fields << field;
            if (comma < 0)
                break;
            from = comma + 1;
        }
        take(fields);
    }
}

}  // namespace

QList<QList<QStringView>> PrintTemplateReader::records(QStringView text)
{
    QList<Fields> result;
    // Each record's field list is copied out, because forEachRecord reuses its own list.
    forEachRecord(text, [&result](const Fields &fields) { result << fields; });
    return result;
}

PrintTemplate PrintTemplateReader::read(QStringView text)
{
    PrintTemplate result;
    forEachRecord(text, [&result](const Fields &fields) {
        if (fields.size() < 2)
            return;
        // Only the first document record sets the kind.
        if (fields[0] == u"document" && !result.documentKind)
            result.documentKind = fields[1].toString();
        // A band record returns here and is never also read as an element.
        if (const auto band = bandOfWord(fields[1])) {
            readBand(fields, result.band(*band));
            return;
        }
        const int kind = kindOfWord(fields[1]);
        if (kind >= 0)
            result.elements << readElement(fields, kind);
    });
    return result;
}

}  // namespace tiz::templates
