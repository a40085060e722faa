#include "templates/designer/scene/designercolor.h"

#include "platform/print/pagecolor.h"

#include <QGuiApplication>
#include <QPalette>
#include <optional>

namespace tiz::templates {

namespace designercolor_detail {

constexpr std::int64_t kSystemBase = -2147483648LL;

struct SystemRole
{
    int index;
    QPalette::ColorRole role;
};

// The system colours by their index, as the desktop's palette names them.
constexpr SystemRole kRoles[] = {
    {2, QPalette::Highlight},        // active caption
    {4, QPalette::Window},           // menu
    {5, QPalette::Base},             // window
    {7, QPalette::WindowText},       // menu text
    {8, QPalette::Text},             // window text
    {9, QPalette::HighlightedText},  // caption text
    {12, QPalette::Dark},            // application workspace
    {13, QPalette::Highlight},       // highlight
    {14, QPalette::HighlightedText}, // highlight text
    {15, QPalette::Button},          // button face
    {16, QPalette::Mid},             // button shadow
    {17, QPalette::PlaceholderText}, // grey text
    {18, QPalette::ButtonText},      // button text
    {20, QPalette::Light},           // button highlight
    {21, QPalette::Shadow},          // 3D dark shadow
    {22, QPalette::Midlight},        // 3D light
    {23, QPalette::ToolTipText},     // tool tip text
    {24, QPalette::ToolTipBase},     // tool tip background
    {26, QPalette::Link},            // hot-tracked item
};

std::optional<QPalette::ColorRole> roleOf(std::int32_t stored)
{
    if (stored >= 0)
        return std::nullopt;
    const std::int64_t index = std::int64_t(stored) - kSystemBase;
    for (const SystemRole &entry : kRoles)
        if (entry.index == index)
            return entry.role;
    return std::nullopt;
}

}  // namespace designercolor_detail

QColor DesignerColor::of(std::int32_t stored)
{
    if (const std::optional<QPalette::ColorRole> role = designercolor_detail::roleOf(stored))
        return QGuiApplication::palette().color(QPalette::Active, *role);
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
