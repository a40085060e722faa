/*
 * Turns GLib's fatal out-of-memory error into a prepared answer. answerWith keeps the answer and
 * the descriptor in file-scope state and installs a handler for fatal errors of the GLib domain.
 * That handler writes the answer and exits when the message reports a failed allocation, and
 * passes any other message to GLib's default handler.
 */
#include "exchange/sibling/reader/libraryoutofmemory.h"

#include <cstring>
#include <glib.h>
#include <unistd.h>

namespace tiz::sibling {

namespace {

    int answerDescriptor = -1;
    QByteArray outOfMemoryAnswer;

    void writeAll(int descriptor, const char *bytes, size_t size)
    {
        while (size > 0) {
            const ssize_t step = ::write(descriptor, bytes, size);
            // A failed or zero-byte write ends the loop instead of being retried.
            if (step <= 0)
                return;
            bytes += step;
            size -= size_t(step);
        }
    }

    void handleGLibError(const gchar *domain, GLogLevelFlags level, const gchar *message, gpointer)
    {
        // GLib words a failed allocation "<place>: failed to allocate N bytes".
        if (answerDescriptor >= 0 && message && std::strstr(message, "failed to allocate")) {
            writeAll(answerDescriptor, outOfMemoryAnswer.constData(), size_t(outOfMemoryAnswer.size()));
            ::_exit(0);
        }
        g_log_default_handler(domain, level, message, nullptr);
    }

} // namespace

void LibraryOutOfMemory::answerWith(int descriptor, const QByteArray &answer)
{
    outOfMemoryAnswer = answer;
    answerDescriptor = descriptor;
    g_log_set_handler("GLib", GLogLevelFlags(G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL), handleGLibError, nullptr);
}

} // namespace tiz::sibling
