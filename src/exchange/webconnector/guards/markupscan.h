#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace qb::webconnector {

// One linear pass over an XML text that measures what an XML reader would
// otherwise take in at once. Qt's reader checks every attribute of a tag
// against the others, so a tag with many thousands of them costs time that
// grows with the square of their number; and it takes a comment, a CDATA
// section, a processing instruction or a tag whole, reading it again from
// its start each time more of the text arrives, so one long token costs
// time that grows with the square of its length. These measures let the
// caller refuse such a text before the reader sees it. Quoted values are
// skipped over; what is not well-formed is left to the reader.
class MarkupScan
{
public:
    struct Measures
    {
        // The most attributes (namespace declarations included) of one start tag.
        qsizetype mostAttributes = 0;
        // The most bytes of one piece of markup, from its "<" to its end: a
        // tag with its attributes, a comment, a CDATA section, a processing
        // instruction or a declaration. Text between markup is not counted.
        qsizetype longestMarkup = 0;
    };

    static Measures measure(const QByteArray &xml);
    static qsizetype mostAttributesInOneTag(const QByteArray &xml) { return measure(xml).mostAttributes; }
};

} // namespace qb::webconnector
