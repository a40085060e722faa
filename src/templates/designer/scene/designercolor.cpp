#include "templates/designer/scene/designercolor.h"

#include "platform/print/pagecolor.h"


namespace tiz::templates {

namespace designercolor_detail {

constexpr std::int64_t kSystemBase = -2147483648LL;

struct SystemColour
{
    int index;
    QRgb light;  // the role's colour in the light scheme
};

// The system colours by their index, with their colours in the light
// scheme the templates were drawn under (caption text white, where the
// standard scheme's is black).
constexpr SystemColour kColours[] = {
    {2, 0x3399FF},  // active caption
    {4, 0xF0F0F0},  // menu
    {5, 0xFFFFFF},  // window
    {7, 0x000000},  // menu text
    {8, 0x000000},  // window text
    {9, 0xFFFFFF},  // caption text
    {12, 0xABABAB}, // application workspace
    {13, 0x3399FF}, // highlight
    {14, 0xFFFFFF}, // highlight text
    {15, 0xF0F0F0}, // button face
    {16, 0xA0A0A0}, // button shadow
    {17, 0x6D6D6D}, // grey text
    {18, 0x000000}, // button text
    {20, 0xFFFFFF}, // button highlight
    {21, 0x696969}, // 3D dark shadow
    {22, 0xE3E3E3}, // 3D light
    {23, 0x000000}, // tool tip text
    {24, 0xFFFFE1}, // tool tip background
    {26, 0x0066CC}, // hot-tracked item
};

const SystemColour *systemColourOf(std::int32_t stored)
{
    if (stored >= 0)
        return nullptr;
    const std::int64_t index = std::int64_t(stored) - kSystemBase;
    for (const SystemColour &entry : kColours)
        if (entry.index == index)
            return &entry;
    return nullptr;
}

}  // namespace designercolor_detail

QColor DesignerColor::of(std::int32_t stored)
{
    using namespace designercolor_detail;
    if (const SystemColour *colour = systemColourOf(stored))
        return QColor::fromRgb(colour->light);
    return print::pageColor(stored);
}

std::int32_t DesignerColor::storedRgbOf(std::int32_t stored)
{
    if (stored >= 0)
        return stored;
    const QColor colour = of(stored);
    return std::int32_t(colour.red()) | (std::int32_t(colour.green()) << 8) | (std::int32_t(colour.blue()) << 16);
}

}  // namespace tiz::templates
