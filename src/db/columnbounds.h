#pragma once

#include <QtGlobal>

namespace tiz::schema {

// The largest item picture the program stores (ImageP.ImageI). A server
// backup holds its bytes written out in hexadecimal, and a restore reads no
// longer field of any column (CopyRows): a larger picture could be stored
// but never restored.
inline constexpr qint64 kLargestPicture = qint64(32) * 1024 * 1024;

} // namespace tiz::schema
