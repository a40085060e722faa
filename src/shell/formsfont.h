#pragma once

class CommonDlg;

namespace tiz::shell {

// "Forms Font": asks for the main font through the common dialog, starting
// from the current one. When confirmed, the font globals take it and section
// Main_Font of the settings file keeps it; True then. A cancelled dialog
// changes nothing. A settings file that cannot be written is told to the
// user (the font still applies to this run).
bool chooseFormsFont(CommonDlg &dialog);

}  // namespace tiz::shell
