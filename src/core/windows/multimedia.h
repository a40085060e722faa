#pragma once

#include <QString>

// Sounds of the point-of-sale screens.
namespace Multimedia {

// Plays a wave file: with `wait` it returns when the sound has finished,
// otherwise at once (a new sound then replaces one still playing). True when
// the sound was played; a missing or unreadable file, or no sound device,
// gives False silently: a sound is never worth an error box.
bool PlayWave(const QString &path, bool wait);

}  // namespace Multimedia
