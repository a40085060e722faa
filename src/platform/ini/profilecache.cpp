/*
 * Keeps a per-thread map from each path to the last parsed copy of its settings file, with the
 * file's stat signature and the time it was read. read() serves a copy without touching the file
 * when it belongs to the open scope. Otherwise it stats the file and serves the copy when the
 * signature matches and the copy is settled; failing that, it rereads and splits the file. wrote()
 * records what this thread just wrote, with the signature taken after the write. ProfileReadScope
 * numbers nested scopes so that only the outermost opens a new one.
 */
#include "platform/ini/profilecache.h"

#include "platform/text/legacytext.h"

#include <QFile>
#include <sys/stat.h>
#include <time.h>

namespace tiz::ini {

namespace profilecache_detail {

    // What tells one state of a file from another without reading it.
    struct FileSignature
    {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        qint64 modifiedNs = 0;
        // The change time is compared too, since it moves on a rewrite, rename or mode change even
        // when the modification time is set back.
        qint64 changedNs = 0;

        bool operator==(const FileSignature &) const = default;
    };

    qint64 nanoseconds(const timespec &time)
    {
        // For example, 2 seconds and 5 nanoseconds give 2000000005.
        return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
    }

    qint64 nowNs()
    {
        timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        return nanoseconds(now);
    }

    // A copy is trusted outside a scope only when the file was last changed
    // this long before it was read: file systems keep modification times in
    // ticks (of a kernel clock, or of two seconds), and a change within the
    // tick of the read would not move the time.
    constexpr qint64 kSettledNs = qint64(3) * 1000000000;

    struct KeptFile
    {
        FileSignature signature;
        qint64 readAtNs = 0;
        quint64 scope = 0; // the scope it was read or written in; 0: none
        std::shared_ptr<ProfileText> text;

        // For example, a file modified at 10 s and read at 14 s gives 13 < 14, so the copy is
        // settled. Read at 12 s, it is not, and later reads outside a scope reread the file even
        // when the signature matches.
        bool settled() const { return signature.modifiedNs + kSettledNs < readAtNs; }
    };

    struct ThreadFiles
    {
        QHash<QString, KeptFile> files;
        int scopeDepth = 0;
        quint64 scope = 0; // the open scope's number; 0 outside
        // Only ever increased, so a scope number is never reused and a copy tagged with an ended
        // scope never matches a later scope.
        quint64 lastScope = 0;
    };

    ThreadFiles &threadFiles()
    {
        // Each thread gets its own map, so entries are never shared between threads and no locking
        // is done.
        thread_local ThreadFiles files;
        return files;
    }

    enum class Stat { Regular, Missing, Other };

    Stat statFile(const QString &path, FileSignature &signature)
    {
        struct stat info {};
        // stat follows links, so a link to a regular file is judged as that file; any stat failure
        // is treated as Missing.
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return Stat::Missing;
        if (!S_ISREG(info.st_mode))
            return Stat::Other;
        signature.device = info.st_dev;
        signature.inode = info.st_ino;
        signature.size = info.st_size;
        signature.modifiedNs = nanoseconds(info.st_mtim);
        signature.changedNs = nanoseconds(info.st_ctim);
        return Stat::Regular;
    }

    std::shared_ptr<ProfileText> splitLines(const QString &text)
    {
        auto result = std::make_shared<ProfileText>();
        // CRLF is recorded when any "\r\n" appears, and then every line loses a trailing '\r'.
        result->crlf = text.contains(QLatin1String("\r\n"));
        result->lines = text.split(QLatin1Char('\n'));
        for (QString &line : result->lines) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
        }
        // A trailing newline leaves an empty last piece, which is dropped: "a\nb\n" gives a and b,
        // and an empty file gives no lines.
        if (!result->lines.isEmpty() && result->lines.last().isEmpty())
            result->lines.removeLast();
        return result;
    }

} // namespace profilecache_detail


ProfileCache::Outcome ProfileCache::read(const QString &path, std::shared_ptr<ProfileText> &text, QString &error)
{
    profilecache_detail::ThreadFiles &cache = profilecache_detail::threadFiles();
    auto kept = cache.files.find(path);
    // cache.scope must be non-zero, otherwise copies tagged 0 outside any scope would all match
    // and skip the check below.
    if (kept != cache.files.end() && cache.scope != 0 && kept->scope == cache.scope) {
        text = kept->text;
        return Outcome::Read;
    }
    // The time is taken before the stat and the read, so settled() compares against a moment no
    // later than the content read.
    const qint64 readAt = profilecache_detail::nowNs();
    profilecache_detail::FileSignature signature;
    switch (profilecache_detail::statFile(path, signature)) {
    case profilecache_detail::Stat::Missing:
        // The entry is dropped, so a copy of a file since removed or replaced by a non-file is
        // never served.
        cache.files.remove(path);
        return Outcome::Missing;
    case profilecache_detail::Stat::Other:
        cache.files.remove(path);
        error = ProfileFile::notAFileMessage(path);
        return Outcome::Failed;
    case profilecache_detail::Stat::Regular:
        break;
    }
    if (kept != cache.files.end() && kept->signature == signature && kept->settled()) {
        // Tagging the copy with the open scope lets later reads in this scope skip the stat.
        kept->scope = cache.scope;
        text = kept->text;
        return Outcome::Read;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        cache.files.remove(path);
        error = QStringLiteral("The settings file %1 cannot be read: %2").arg(path, file.errorString());
        return Outcome::Failed;
    }
    text = profilecache_detail::splitLines(decodeUtf8OrLatin1(file.readAll()));
    // A read error after open leaves `text` partly filled, but nothing is cached and Failed is
    // returned.
    if (file.error() != QFileDevice::NoError) {
        cache.files.remove(path);
        error = QStringLiteral("The settings file %1 cannot be read: %2").arg(path, file.errorString());
        return Outcome::Failed;
    }
    // insert replaces any earlier entry. The shared text is handed to the caller too, so sections
    // parsed later are kept with it.
    cache.files.insert(path, profilecache_detail::KeptFile { signature, readAt, cache.scope, text });
    return Outcome::Read;
}

void ProfileCache::wrote(const QString &path, const QStringList &lines, bool crlf)
{
    profilecache_detail::ThreadFiles &cache = profilecache_detail::threadFiles();
    // The write time serves as the read time, so a copy written in the last three seconds is not
    // settled and the next read outside a scope rereads the file.
    const qint64 writtenAt = profilecache_detail::nowNs();
    profilecache_detail::FileSignature signature;
    // The stat after the write gives the signature of the file as written; if the path no longer
    // holds a regular file, the copy is dropped.
    if (profilecache_detail::statFile(path, signature) != profilecache_detail::Stat::Regular) {
        cache.files.remove(path);
        return;
    }
    auto text = std::make_shared<ProfileText>();
    text->lines = lines;
    text->crlf = crlf;
    cache.files.insert(path, profilecache_detail::KeptFile { signature, writtenAt, cache.scope, std::move(text) });
}

void ProfileCache::forget(const QString &path)
{
    profilecache_detail::threadFiles().files.remove(path);
}

ProfileReadScope::ProfileReadScope()
{
    profilecache_detail::ThreadFiles &cache = profilecache_detail::threadFiles();
    // Only the outermost scope takes a new number; nested scopes share it.
    if (cache.scopeDepth++ == 0)
        cache.scope = ++cache.lastScope;
}

ProfileReadScope::~ProfileReadScope()
{
    profilecache_detail::ThreadFiles &cache = profilecache_detail::threadFiles();
    // When the outermost scope ends, scope returns to 0, so later reads check the file again.
    if (--cache.scopeDepth == 0)
        cache.scope = 0;
}

}  // namespace tiz::ini
