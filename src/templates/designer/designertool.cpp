/*
 * Holds the armed tool word and maps tool button indexes 0 to 5 to kind words.
 */
#include "templates/designer/designertool.h"

namespace tiz::templates {

QString gDesignerTool;

QString designerToolOfButton(int index)
{
    static const char *const words[] = {"label", "shape", "image", "field", "line", "barcode"};
    // Any index outside 0 to 5 gives an empty string.
    return index >= 0 && index < 6 ? QString::fromLatin1(words[index]) : QString();
}

}  // namespace tiz::templates
