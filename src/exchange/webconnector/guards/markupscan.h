#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace qb::webconnector {

// One linear pass over an XML text that counts what an XML reader would
// otherwise take in at once: the attributes of a single tag. Qt's reader
// checks every attribute of a tag against the others, so a tag with many
// thousands of them costs time that grows with the square of their number
// before the reader hands the tag over; this count lets the caller refuse
// such a text first. Comments, CDATA sections, processing instructions and
// quoted values are skipped; what is not well-formed is left to the reader.
class MarkupScan
{
public:
    // The largest number of attributes (namespace declarations included)
    // that one start tag of `xml` carries.
    static qsizetype mostAttributesInOneTag(const QByteArray &xml);
};

} // namespace qb::webconnector
