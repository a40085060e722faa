#pragma once

#include "layouts/kit/layoutsettings.h"

#include <QList>

namespace tiz::layouts {

class FixedLayoutKit;

// The column captions of a statement's document table and the dividers
// between its columns, shared by the first page's head and the head of
// every continuation page; and the statement's own font defaults.
class StatementCaptions
{
public:
    struct Divider
    {
        double x;
        int hiddenBy;  // the switch that hides the column on its left; -1: none
    };
    static const QList<Divider> &dividers();

    explicit StatementCaptions(FixedLayoutKit &kit);

    // The six captions at y in font group 3: always bold on the first page,
    // as the group says (bold by default) on the others.
    void place(double y, bool alwaysBold);

    // Title: 14 points and bold unless the section says otherwise.
    static LayoutFont titleFont(const LayoutSettings &settings);
    // Captions of continuation pages: bold unless the section says otherwise.
    static LayoutFont captionFont(const LayoutSettings &settings);

private:
    FixedLayoutKit &m_kit;
};

}  // namespace tiz::layouts
