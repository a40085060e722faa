#pragma once

#include <QDomDocument>
#include <QString>

namespace tiz::test {

// Reads a request text into a document as QDomDocument::setContent does,
// false for text that is not well-formed XML. The requests this program
// sends (a declaration, processing instructions, elements with attributes,
// text with the predefined entities) are read by a reader of their own,
// several times faster, as an export run sends thousands; anything else
// (a DOCTYPE, comments, character references, whitespace between elements,
// and every fault) goes to setContent, which decides.
bool readPeerRequest(const QString &text, QDomDocument &document);

} // namespace tiz::test
