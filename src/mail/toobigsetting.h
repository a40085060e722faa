#pragma once

namespace tiz::mail {

// The user's choice never to be asked about large attachments again, kept
// with the program's per-user settings ("Too big" in group "Settings").
class TooBigSetting
{
public:
    static bool isSet();
    static void set();
};

}  // namespace tiz::mail
