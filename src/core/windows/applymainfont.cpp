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

// Colours are kept as 0x00BBGGRR; negative values name system colours,
// which leave the designed colour alone.
void applyForeColor(QWidget *widget)
{
    if (gFontColor < 0)
        return;
    const QColor color(gFontColor & 0xFF, (gFontColor >> 8) & 0xFF, (gFontColor >> 16) & 0xFF);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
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

void applyToControl(QWidget *control)
{
    const int left = control->x();
    const int width = control->width();

    QFont font = mainFontOf(control->font());
    if (isTextBox(control)) {
        applyForeColor(control);
        font.setBold(gFontBold);
        font.setItalic(gFontItalic);
    }
    control->setFont(font);

    if (auto *grid = qobject_cast<QTableView *>(control)) {
        applyForeColor(grid);
        for (QHeaderView *header : {grid->horizontalHeader(), grid->verticalHeader()}) {
            QFont headerFont = mainFontOf(header->font());
            headerFont.setBold(true);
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
    QFont formFont = form->font();
    formFont.setFamily(QApplication::font().family());
    form->setFont(formFont);
    if (gFontSize > 30)
        gFontSize = 8;
    // Qt fonts are Unicode: the character set needs no setting of its own.
    const auto controls = form->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        if (control->isWindow())
            continue;
        applyToControl(control);
    }
}

}  // namespace Module1
