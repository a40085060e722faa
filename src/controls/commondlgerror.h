#pragma once

#include <QString>

// The error a cancelled common dialog reports when its CancelError is set:
// 32755 "Cancel was selected.".
struct CommonDlgError
{
    static constexpr int kCancelNumber = 32755;
    int number = 0;
    QString source;  // the executable's base name
    QString description;
    QString helpFile;
    int helpContext = 0;
};
