/*
 * Gives the globals their start values: administrator on, QuickBooks link on, user 0, an 8-point
 * main font, character set 1.
 */
#include "core/settings/globals.h"

namespace Module1 {

QString gAppTitle = kApplicationTitle;
bool gIsAdmin = true;
bool gNoQuickBooks = false;
std::int32_t gUserKey = 0;

QString gFontName;
float gFontSize = 8;
std::int32_t gFontCharset = 1;
std::int32_t gFontColor = 0;
bool gFontBold = false;
bool gFontItalic = false;

QString gConnectionString;
std::int32_t gDbType = 0;

}  // namespace Module1
