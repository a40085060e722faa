#pragma once

#include "preview/options/printsettingsfamily.h"

#include <QList>
#include <QString>

namespace tiz::preview {

// Where the print-options dialog puts its controls: one description per
// family, so the three dialogs are one window with three tables.
enum class PrintOptionsRegion { Header, Headings, Footer, Comments };

struct PrintOptionsPlace
{
    PrintOptionsRegion region;
    int row;
    int column;
};

// Caption box n edits Label<n>.
struct PrintOptionsBox
{
    int n;
    PrintOptionsPlace place;
    bool multiLine = false;
    bool hidden = false;
};

// Switch n edits Check<n>.
struct PrintOptionsSwitch
{
    int n;
    const char *caption;
    PrintOptionsPlace place;
    const char *toolTip = nullptr;
};

// Button `button` sets font group `font` through its sample box; the
// followers take the sample's font and colour.
struct PrintOptionsFontButton
{
    int button;
    const char *caption;
    int font;
    int sampleBox;
    QList<int> followers;
    PrintOptionsPlace place;
};

// The tax controls of documents: TaxRate(1), TaxRate(2), CalcTax(1),
// CalcTax(2), TaxShipping(1), TaxShipping(2).
enum class PrintOptionsTax { Rate1, Rate2, Calc1, Calc2, Shipping1, Shipping2 };

struct PrintOptionsTaxControl
{
    PrintOptionsTax which;
    const char *caption;  // empty for the rate boxes
    PrintOptionsPlace place;
};

struct PrintOptionsDescription
{
    PrintSettingsFamily family;
    int widthTwips;
    int heightTwips;
    bool darkBackground;
    PrintOptionsPlace logo;
    QList<PrintOptionsBox> boxes;
    QList<PrintOptionsSwitch> switches;
    QList<PrintOptionsFontButton> fontButtons;
    QList<PrintOptionsTaxControl> taxControls;
};

class PrintOptionsLayout
{
public:
    static const PrintOptionsDescription &of(PrintSettingsFamily family);
    // The window caption a kind's dialog carries when its caller opens it.
    static QString caption(const QString &section);
    // Controls the kind does not show (they are still loaded and stored).
    static bool boxHidden(const QString &section, int n);
    static bool switchHidden(const QString &section, int n);
    static bool taxHidden(const QString &section, PrintOptionsTax which);
};

}  // namespace tiz::preview
