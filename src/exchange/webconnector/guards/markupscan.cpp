#include "exchange/webconnector/guards/markupscan.h"

namespace qb::webconnector {

namespace markupscan_detail {

    // The position just past `terminator` at or after `from`, or the end.
    qsizetype skipPast(const QByteArray &xml, qsizetype from, const char *terminator)
    {
        const qsizetype at = xml.indexOf(terminator, from);
        return at < 0 ? xml.size() : at + qsizetype(qstrlen(terminator));
    }

    // Counts the attributes of the tag starting at `from` (just past its
    // '<'): every '=' outside a quoted value separates a name from its value.
    // The position past the tag goes to `end`.
    qsizetype attributesOfTag(const QByteArray &xml, qsizetype from, qsizetype *end)
    {
        qsizetype count = 0;
        char quote = 0;
        qsizetype at = from;
        for (; at < xml.size(); ++at) {
            const char c = xml.at(at);
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                ++count;
            } else if (c == '>') {
                ++at;
                break;
            }
        }
        *end = at;
        return count;
    }

} // namespace markupscan_detail

MarkupScan::Measures MarkupScan::measure(const QByteArray &xml)
{
    using namespace markupscan_detail;
    Measures measures;
    qsizetype at = xml.indexOf('<');
    while (at >= 0 && at < xml.size()) {
        const QByteArray::const_iterator rest = xml.cbegin() + at;
        const qsizetype left = xml.size() - at;
        auto startsWith = [&](const char *text) {
            const qsizetype length = qsizetype(qstrlen(text));
            return left >= length && qstrncmp(rest, text, size_t(length)) == 0;
        };
        qsizetype end = 0;
        if (startsWith("<!--")) {
            end = skipPast(xml, at + 4, "-->");
        } else if (startsWith("<![CDATA[")) {
            end = skipPast(xml, at + 9, "]]>");
        } else if (startsWith("<?")) {
            end = skipPast(xml, at + 2, "?>");
        } else {
            measures.mostAttributes = qMax(measures.mostAttributes, attributesOfTag(xml, at + 1, &end));
        }
        measures.longestMarkup = qMax(measures.longestMarkup, end - at);
        at = xml.indexOf('<', end);
    }
    return measures;
}

} // namespace qb::webconnector
