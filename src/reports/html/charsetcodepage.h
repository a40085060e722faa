#pragma once

namespace tiz::reports {

// The Windows code page of a font character set (204 Cyrillic gives 1251);
// 1252 for any set the table does not know.
int CharsetCodePage(int characterSet);

}  // namespace tiz::reports
