/*
 * Turns a PrintTemplate into record text: one document record, one record per band, then the
 * element records grouped by kind. RecordWriter appends the comma-separated fields of each record
 * to the result text, wraps texts in quotes in the file form, and keeps the first refusal in the
 * result's error. Writing carries on after a refusal, and the text is cleared at the end whenever
 * there is an error. Each record's field order matches the positions PrintTemplateReader reads.
 */
#include "templates/text/printtemplatewriter.h"

#include "templates/text/templatetextescaping.h"

#include <QLocale>
#include <charconv>
#include <cmath>

namespace tiz::templates {

namespace {

// These tables are indexed by TemplateBand value and by kind index, so their order must match the
// enum and elementKindWords.
const char *const bandWords[] = {"head", "itemhead", "item", "footer"};
const char *const elementBandNames[] = {"picHead", "picItemHead", "picItem", "picFooter"};
const char *const bandOwners[] = {"the head band", "the item head band", "the item band",
                                  "the footer band"};
const char *const kindCaptions[] = {"label", "data field", "image", "bar code", "shape", "line"};

void appendInteger(QString &out, qint64 value)
{
    // Twenty-four characters hold any int64, whose longest form is twenty characters including the
    // sign.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out += QLatin1StringView(digits, end - digits);
}

// Whole numbers as integers, fractions in their shortest form; "." always.
void appendShortest(QString &out, double value)
{
    // 12.0 is written as "12", while 12.5 and anything with a magnitude of 1e15 or more take the
    // 'f' path. The bound keeps the conversion to qint64 within range.
    if (value == std::trunc(value) && std::abs(value) < 1e15) {
        appendInteger(out, qint64(value));  // also turns -0 into 0
        return;
    }
    out += QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// Builds one record, quoting texts in the file form and checking that no
// unescaped text would split the record.
class RecordWriter
{
public:
    RecordWriter(TemplateTextVariant variant, QString &out, QString &error)
        : m_file(variant == TemplateTextVariant::File), m_out(out), m_error(error)
    {
    }

    // The owner is named only in a refusal, so it is built only then.
    void begin(const char *kind, int number)
    {
        m_ownerKind = kind;
        m_ownerNumber = number;
        m_first = true;
    }
    // The reader also accepts a bare LF, but CR LF is what it strips.
    void end() { m_out += QLatin1String("\r\n"); }

    // A text written as it is.
    RecordWriter &text(const QString &value, const char *what)
    {
        // Only the first refusal is kept; the field is still written either way.
        if (m_error.isEmpty()
            && (value.contains(u',') || value.contains(u'\r') || value.contains(u'\n')))
            m_error = QStringLiteral("The %1 of %2 holds a comma or a line break, which a "
                                     "template cannot store. Remove it and save again.")
                          .arg(QLatin1String(what), owner());
        return raw(value, true);
    }
    // Words are fixed strings from the callers and are not checked; the file form quotes them like
    // texts.
    RecordWriter &word(const char *value)
    {
        separate();
        if (m_file)
            m_out += u'"';
        m_out += QLatin1StringView(value);
        if (m_file)
            m_out += u'"';
        return *this;
    }
    // A free text in its stored form; one the form cannot bring back as it
    // is (see templatetextescaping.h) is refused, not changed.
    RecordWriter &escaped(const QString &value, const char *what)
    {
        // In the file form the stored text sits inside quotes, and the reader strips only those
        // outer quotes. In the database form a leading quote would be taken as quoting, so that
        // case alone is refused.
        const QString stored = modFunctions::EscapeText(value);
        if (m_error.isEmpty()) {
            if (const QChar unkept = modFunctions::UnkeptCharacter(value); !unkept.isNull())
                m_error = QStringLiteral("The %1 of %2 holds the character \"%3\", which a template reads back "
                                         "as %4. Remove it and save again.")
                              .arg(QLatin1String(what), owner(), QString(unkept), modFunctions::ReadBackAs(unkept));
            else if (!m_file && stored.startsWith(u'"'))
                m_error = QStringLiteral("The %1 of %2 begins with a double quote (\"), which a template cannot "
                                         "keep there. Remove it and save again.")
                              .arg(QLatin1String(what), owner());
        }
        return raw(stored, true);
    }
    RecordWriter &integer(qint64 value)
    {
        separate();
        appendInteger(m_out, value);
        return *this;
    }
    RecordWriter &real(double value)
    {
        separate();
        appendShortest(m_out, value);
        return *this;
    }
    // Font sizes: whole points in the database form ("#0"), as held in files.
    RecordWriter &fontSize(double value) { return real(m_file ? value : std::round(value)); }
    // The reader takes any word other than the on word as false.
    RecordWriter &switchWord(bool on, const char *onWord)
    {
        return word(on ? onWord : "norm");
    }

private:
    void separate()
    {
        if (!m_first)
            m_out += u',';
        m_first = false;
    }
    RecordWriter &raw(QStringView value, bool isText)
    {
        separate();
        if (m_file && isText) {
            m_out += u'"';
            m_out += value;
            m_out += u'"';
        } else {
            m_out += value;
        }
        return *this;
    }
    QString owner() const
    {
        // For example "label 3", or just "the head band" when the number is 0.
        return m_ownerNumber > 0 ? QStringLiteral("%1 %2").arg(QLatin1String(m_ownerKind)).arg(m_ownerNumber)
                                 : QLatin1String(m_ownerKind);
    }

    bool m_file;
    QString &m_out;
    QString &m_error;
    const char *m_ownerKind = "";
    int m_ownerNumber = 0;
    bool m_first = true;
};

// Writes fields 7 to 18 in the order readText reads them. Labels write "data" at 16, the place the
// reader skips for them.
void writeText(RecordWriter &out, const TextElement &e, bool isLabel)
{
    out.integer(e.backColor).integer(e.foreColor);
    out.switchWord(e.bold, "bold").switchWord(e.italic, "italic");
    out.text(e.fontName, "font name").fontSize(e.fontSize);
    out.escaped(e.text, isLabel ? "text" : "caption");
    out.text(e.tagOrData, isLabel ? "tag" : "data-field name");
    out.integer(e.alignment);
    if (isLabel)
        out.word("data");
    else
        out.text(e.format, "format name");
    out.switchWord(e.underline, "underline").integer(e.charset);
}

void writeContent(RecordWriter &out, const ElementContent &content)
{
    std::visit(
        [&](const auto &e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, LabelElement>) {
                writeText(out, e, true);
            } else if constexpr (std::is_same_v<T, FieldElement>) {
                writeText(out, e, false);
            } else if constexpr (std::is_same_v<T, ImageElement>) {
                out.text(e.picturePath, "picture path");
            } else if constexpr (std::is_same_v<T, BarCodeElement>) {
                out.integer(e.color).text(e.fontName, "font name").fontSize(e.fontSize);
                out.switchWord(e.bold, "bold").switchWord(e.italic, "italic");
                out.switchWord(e.underline, "underline").switchWord(e.strikethrough, "strikethru");
                out.text(e.dataField, "data-field name").text(e.symbology, "symbology");
                out.text(e.textMode, "text mode").integer(e.orientation);
                out.text(e.constantCode, "constant code").text(e.caption, "caption");
                out.integer(e.charset);
            } else if constexpr (std::is_same_v<T, ShapeElement>) {
                out.integer(e.fillColor).integer(e.backStyle).integer(e.borderColor);
                out.integer(e.shape).integer(e.borderStyle).integer(e.borderWidth);
                out.integer(e.fillStyle).text(e.tag, "tag");
            } else {
                // The reader reads these four back as whole numbers, so fractional line
                // coordinates are rounded.
                out.real(e.x1).real(e.y1).real(e.x2).real(e.y2);
                out.integer(e.borderStyle).integer(e.lineWidth).integer(e.color);
                out.text(e.tag, "tag");
            }
        },
        content);
}

}  // namespace

TemplateWriteResult PrintTemplateWriter::write(const PrintTemplate &source,
                                               TemplateTextVariant variant)
{
    // With no numbers, each element is numbered by its count within its kind.
    return write(source, variant, {});
}

TemplateWriteResult PrintTemplateWriter::write(const PrintTemplate &source, TemplateTextVariant variant,
                                               const QList<int> &numbers)
{
    TemplateWriteResult result;
    result.text.reserve(128 + source.elements.size() * 110);
    RecordWriter out(variant, result.text, result.error);

    // A template with no document kind writes an empty kind field.
    out.begin("the document record", 0);
    out.word("document").text(source.documentKind.value_or(QString()), "kind");
    out.end();

    for (int b = 0; b < 4; ++b) {
        const BandGeometry &band = source.bands[std::size_t(b)];
        out.begin(bandOwners[b], 0);
        // "main", the band word, height, width, back color and tag land at fields 0 to 5, where
        // readBand looks for them.
        out.word("main").word(bandWords[b]).real(band.height).real(band.width);
        out.integer(band.backColor).text(band.tag, "tag");
        out.end();
    }

    // The outer loop runs over kinds, so records come out grouped by kind whatever the order of
    // the source elements.
    for (int kind = 0; kind < int(std::size(elementKindWords)); ++kind) {
        int number = 0;
        for (qsizetype i = 0; i < source.elements.size(); ++i) {
            const TemplateElement &element = source.elements[i];
            if (element.kindIndex() != kind)
                continue;
            // `numbers` is indexed by the element's position in the whole list, not within its
            // kind. For example, with numbers {5} the first label gets 5 and the next label gets
            // 6.
            ++number;
            if (i < numbers.size())
                number = numbers[i];
            out.begin(kindCaptions[kind], number);
            // The band name, kind, number and box become fields 0 to 6, the positions readElement
            // reads.
            out.word(elementBandNames[static_cast<int>(element.band)])
                .word(elementKindWords[kind])
                .integer(number)
                .real(element.top)
                .real(element.left)
                .real(element.height)
                .real(element.width);
            writeContent(out, element.content);
            out.end();
        }
    }
    // A refused template never returns partial text.
    if (!result.ok())
        result.text.clear();
    return result;
}

}  // namespace tiz::templates
