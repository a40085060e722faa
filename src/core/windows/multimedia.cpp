#include "core/windows/multimedia.h"

#include <QEventLoop>
#include <QFile>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace Multimedia {

namespace {

constexpr int kLoadTimeoutMs = 3000;
// Longest a waiting caller is held; the point-of-sale sounds are short.
constexpr int kPlayTimeoutMs = 30000;

// A RIFF/WAVE header: anything else would only reach the sound device to fail.
bool isWaveFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(12);
    return header.size() == 12 && header.startsWith("RIFF") && header.mid(8, 4) == "WAVE";
}

// Runs the event loop until `done` holds or the time runs out.
template<typename Signal, typename Done>
bool waitFor(QSoundEffect &effect, Signal signal, Done done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&effect, signal, &loop, [&] {
        if (done())
            loop.quit();
    });
    timeout.start(timeoutMs);
    loop.exec();
    return done();
}

QSoundEffect &player()
{
    static QSoundEffect *effect = new QSoundEffect;  // kept for sounds still playing
    return *effect;
}

}  // namespace

bool PlayWave(const QString &path, bool wait)
{
    if (path.isEmpty() || !isWaveFile(path))
        return false;
    QSoundEffect &effect = player();
    effect.stop();
    effect.setSource(QUrl::fromLocalFile(path));
    const auto loaded = [&] {
        return effect.status() == QSoundEffect::Ready || effect.status() == QSoundEffect::Error;
    };
    if (!waitFor(effect, &QSoundEffect::statusChanged, loaded, kLoadTimeoutMs)
        || effect.status() != QSoundEffect::Ready)
        return false;
    effect.play();
    if (wait)
        waitFor(effect, &QSoundEffect::playingChanged, [&] { return !effect.isPlaying(); }, kPlayTimeoutMs);
    return true;
}

}  // namespace Multimedia
