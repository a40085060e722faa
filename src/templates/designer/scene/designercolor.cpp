#include "templates/designer/scene/designercolor.h"

#include "platform/print/pagecolor.h"

#include <QGuiApplication>
#include <QPalette>

namespace tiz::templates {

namespace designercolor_detail {

constexpr std::int64_t kSystemBase = -2147483648LL;

struct SystemRole
{
    int index;
    QPalette::ColorRole role;
    QRgb light;  // the role's colour in a light scheme
};

// The system colours by their index, as the desktop's palette names them,
// with their colours in a light scheme.
constexpr SystemRole kRoles[] = {
    {2, QPalette::Highlight, 0x3399FF},        // active caption
    {4, QPalette::Window, 0xF0F0F0},           // menu
    {5, QPalette::Base, 0xFFFFFF},             // window
    {7, QPalette::WindowText, 0x000000},       // menu text
    {8, QPalette::Text, 0x000000},             // window text
    {9, QPalette::HighlightedText, 0xFFFFFF},  // caption text
    {12, QPalette::Dark, 0xABABAB},            // application workspace
    {13, QPalette::Highlight, 0x3399FF},       // highlight
    {14, QPalette::HighlightedText, 0xFFFFFF}, // highlight text
    {15, QPalette::Button, 0xF0F0F0},          // button face
    {16, QPalette::Mid, 0xA0A0A0},             // button shadow
    {17, QPalette::PlaceholderText, 0x6D6D6D}, // grey text
    {18, QPalette::ButtonText, 0x000000},      // button text
    {20, QPalette::Light, 0xFFFFFF},           // button highlight
    {21, QPalette::Shadow, 0x696969},          // 3D dark shadow
    {22, QPalette::Midlight, 0xE3E3E3},        // 3D light
    {23, QPalette::ToolTipText, 0x000000},     // tool tip text
    {24, QPalette::ToolTipBase, 0xFFFFE1},     // tool tip background
    {26, QPalette::Link, 0x0066CC},            // hot-tracked item
};

const SystemRole *roleOf(std::int32_t stored)
{
    if (stored >= 0)
        return nullptr;
    const std::int64_t index = std::int64_t(stored) - kSystemBase;
    for (const SystemRole &entry : kRoles)
        if (entry.index == index)
            return &entry;
    return nullptr;
}

// A dark scheme turns paper and ink round: its window colour is darker than
// its window text.
bool isDark(const QPalette &palette)
{
    return palette.color(QPalette::Active, QPalette::Base).lightness()
           < palette.color(QPalette::Active, QPalette::Text).lightness();
}

}  // namespace designercolor_detail

QColor DesignerColor::of(std::int32_t stored)
{
    using namespace designercolor_detail;
    if (const SystemRole *role = roleOf(stored)) {
        const QPalette palette = QGuiApplication::palette();
        // Templates were drawn for paper: under a dark scheme the roles keep
        // the light scheme's colours, so text keeps its print contrast.
        return isDark(palette) ? QColor::fromRgb(role->light) : palette.color(QPalette::Active, role->role);
    }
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
