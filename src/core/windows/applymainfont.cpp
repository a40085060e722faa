#include "core/windows/applymainfont.h"

#include "core/settings/globals.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>

namespace Module1 {

namespace {

bool sizeApplies()
{
    return gFontSize > 7 && gFontSize < 30;
}

QFont mainFontOf(QFont font)
{
    if (!gFontName.isEmpty())
        font.setFamily(gFontName);
    if (sizeApplies())
        font.setPointSizeF(gFontSize);
    return font;
}

bool isTextBox(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
           || qobject_cast<const QPlainTextEdit *>(widget)
           || qobject_cast<const QAbstractSpinBox *>(widget);
}

// Colours are kept as 0x00BBGGRR; negative values name system colours,
// which leave the designed colour alone.
void applyForeColor(QWidget *widget)
{
    if (gFontColor < 0)
        return;
    const QColor color(gFontColor & 0xFF, (gFontColor >> 8) & 0xFF, (gFontColor >> 16) & 0xFF);
    QPalette palette = widget->palette();
    // An unchanged palette is not set: each setPalette walks the children.
    if (palette.color(QPalette::Text) == color && palette.color(QPalette::WindowText) == color)
        return;
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// The form's font already carries the face and size; a control needs a
// font of its own only where it differs from what it inherits.
void applyToControl(QWidget *control)
{
    const int left = control->x();
    const int width = control->width();
    const bool textBox = isTextBox(control);
    if (textBox)
        applyForeColor(control);
    QFont font = control->testAttribute(Qt::WA_SetFont) ? mainFontOf(control->font()) : control->font();
    if (textBox) {
        font.setBold(gFontBold);
        font.setItalic(gFontItalic);
    }
    if (font != control->font())
        control->setFont(font);

    if (auto *grid = qobject_cast<QTableView *>(control)) {
        applyForeColor(grid);
        for (QHeaderView *header : {grid->horizontalHeader(), grid->verticalHeader()}) {
            QFont headerFont = mainFontOf(header->font());
            headerFont.setBold(true);
            if (headerFont != header->font())
                header->setFont(headerFont);
        }
    }

    // Layouts place their own widgets; the others keep their designed geometry.
    if (!control->parentWidget() || !control->parentWidget()->layout())
        control->setGeometry(left, control->y(), width, control->height());
}

}  // namespace

void ApplyMainFont(QWidget *form)
{
    if (!form)
        return;
    if (gFontSize > 30)
        gFontSize = 8;
    // Set once on the form: every control without a font of its own inherits
    // it, so most controls need no call of their own.
    QFont formFont = form->font();
    formFont.setFamily(QApplication::font().family());
    formFont = mainFontOf(formFont);
    // Setting even an equal font walks every control again.
    if (formFont != form->font())
        form->setFont(formFont);
    // Qt fonts are Unicode: the character set needs no setting of its own.
    const auto controls = form->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        if (control->isWindow())
            continue;
        applyToControl(control);
    }
}

}  // namespace Module1
