#pragma once

#include <QByteArray>

namespace tiz::mail {

// Makes message text safe to send after DATA: a line that starts with "."
// gets a second "." (the server removes it again), so no line of the
// message can end the data early. Works across slices: it remembers whether
// the next byte starts a line.
class DotStuffer
{
public:
    QByteArray feed(const QByteArray &bytes);
    // The end-of-data line, preceded by a line end when the text sent so far
    // did not end with one.
    QByteArray endOfData() const;

private:
    bool m_atLineStart = true;
    bool m_empty = true;
};

}  // namespace tiz::mail
