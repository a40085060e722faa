/*
 * Runs the Forms Font command: it fills the common dialog from the Module1 font globals, shows it,
 * and on confirmation copies the chosen values back into the globals and writes them as a MainFont
 * to the main settings file.
 */
#include "shell/formsfont.h"

#include "controls/commondlg.h"
#include "core/settings/globals.h"
#include "core/settings/mainfontsettings.h"
#include "core/settings/modini.h"
#include "platform/ui/dialogs.h"

#include <cmath>

namespace tiz::shell {

bool chooseFormsFont(CommonDlg &dialog)
{
    using namespace Module1;
    // With CancelError set, a cancel shows up as a false ShowFont result, which the check below
    // uses.
    dialog.CancelError = true;
    dialog.FontBold = gFontBold;
    dialog.FontItalic = gFontItalic;
    dialog.FontName = gFontName;
    // The dialog holds whole sizes, so the float global is rounded, e.g. 9.6 becomes 10; after
    // confirmation the global keeps the whole number.
    dialog.FontSize = int(std::lround(gFontSize));
    dialog.FontCharSet = gFontCharset;
    dialog.FontColor = gFontColor;
    if (!dialog.ShowFont() || dialog.FLAGS == 0)
        return false;

    gFontBold = dialog.FontBold;
    gFontItalic = dialog.FontItalic;
    gFontName = dialog.FontName;
    gFontSize = float(dialog.FontSize);
    gFontCharset = dialog.FontCharSet;
    gFontColor = dialog.FontColor;
    MainFont font;
    font.name = gFontName;
    font.size = gFontSize;
    font.charset = gFontCharset;
    font.color = gFontColor;
    font.bold = gFontBold;
    font.italic = gFontItalic;
    // A failed write is only reported: the globals are already updated and the function still
    // returns true.
    if (!MainFontSettings::write(modINI::MainSettingsPath(), font))
        tiz::ui::msgBox(QStringLiteral("The settings file %1 cannot be written.")
                            .arg(modINI::MainSettingsPath()),
            tiz::ui::vbOKOnly | tiz::ui::vbExclamation);
    return true;
}

} // namespace tiz::shell
