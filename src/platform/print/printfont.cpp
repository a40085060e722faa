#include "platform/print/printfont.h"

namespace tiz::print {

// Builds the Qt font from the stored face, size and switches; the character set is not used.
QFont PrintFont::toQFont(double zoom) const
{
    const QString face = name.trimmed();
    QFont font(face.isEmpty() ? QStringLiteral("Arial") : face);
    // The floor keeps a size or zoom of 0 from giving a non-positive point size, which Qt does not
    // accept.
    font.setPointSizeF(qMax(0.01, size * zoom));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikethrough);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Prefers outline fonts over bitmap ones, so that sizes scale smoothly.
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

}  // namespace tiz::print
