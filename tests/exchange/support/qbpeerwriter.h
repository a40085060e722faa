#pragma once

#include <QDomDocument>
#include <QString>

namespace tiz::test {

// The text QDomDocument::save(stream, 2) writes for an answer document,
// appended to text. Written straight from the nodes, several times faster
// than through a text stream, as an export run is answered thousands of
// times; a document holding anything besides elements and text (comments,
// instructions, CDATA) is saved by QDom itself.
void appendPeerAnswer(QString &text, const QDomDocument &answer);

} // namespace tiz::test
