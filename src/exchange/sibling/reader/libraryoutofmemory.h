#pragma once

#include <QByteArray>

namespace tiz::sibling {

// The Access-file library allocates through GLib, which ends the program
// when an allocation fails, as one does at the reading's memory bound. GLib
// tells its log handler first: this answer is written there, as a
// std::bad_alloc would have it written, and the program ends having
// answered, so that the user reads the bound and not a damaged file.
class LibraryOutOfMemory
{
public:
    // From now on an allocation GLib cannot make writes `answer` (made
    // beforehand: no memory is left to make it then) to `descriptor` and
    // ends the program.
    static void answerWith(int descriptor, const QByteArray &answer);
};

} // namespace tiz::sibling
