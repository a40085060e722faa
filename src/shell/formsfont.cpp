#include "shell/formsfont.h"

#include "core/settings/globals.h"
#include "core/settings/mainfontsettings.h"
#include "core/settings/modini.h"
#include "platform/ui/dialogs.h"

#include <QFont>
#include <cmath>

namespace tiz::shell {

bool chooseFormsFont()
{
    using namespace Module1;
    QFont initial;
    if (!gFontName.isEmpty())
        initial.setFamily(gFontName);
    initial.setPointSize(qMax(1, int(std::lround(gFontSize))));
    initial.setBold(gFontBold);
    initial.setItalic(gFontItalic);
    const std::optional<QFont> chosen = tiz::ui::responder().font(initial, QStringLiteral("Font"));
    if (!chosen)
        return false;

    gFontName = chosen->family();
    gFontSize = float(chosen->pointSizeF());
    gFontBold = chosen->bold();
    gFontItalic = chosen->italic();
    MainFont font;
    font.name = gFontName;
    font.size = gFontSize;
    font.charset = gFontCharset;
    font.color = gFontColor;
    font.bold = gFontBold;
    font.italic = gFontItalic;
    if (!MainFontSettings::write(modINI::MainSettingsPath(), font))
        tiz::ui::msgBox(QStringLiteral("The settings file %1 cannot be written.")
                            .arg(modINI::MainSettingsPath()),
            tiz::ui::vbOKOnly | tiz::ui::vbExclamation);
    return true;
}

} // namespace tiz::shell
