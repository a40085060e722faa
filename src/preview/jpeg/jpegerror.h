#pragma once

#include <QString>

namespace tiz {

// An encoder error as the caller shows it: always number 1 and a fixed text.
struct JpegError
{
    int number = 1;
    QString description;
};

}  // namespace tiz
