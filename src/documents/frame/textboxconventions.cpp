#include "documents/frame/textboxconventions.h"

#include "core/values/fieldvalues.h"
#include "platform/db/recordset.h"
#include "platform/grid/fieldbinder.h"

#include <QApplication>
#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace tiz::documents {

void TextBoxConventions::paintFocused(QWidget *control, bool focused)
{
    // 0x00BBGGRR 0xFFFFC0 while focused.
    const QColor colour = focused ? QColor(0xC0, 0xFF, 0xFF) : QColor(0xFF, 0xFF, 0xFF);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    control->setPalette(palette);
}

QString TextBoxConventions::leftText(const QString &text, int columnType)
{
    // Type codes 1 to 5: the integer and floating-point columns.
    if (columnType > 0 && columnType <= 5) {
        const tiz::Value number = Module1::FieldNum(tiz::Value(text));
        if (Module1::IsNumeric(number))
            return number.toText();
        QApplication::beep();
        return QStringLiteral("0");
    }
    return Module1::FieldText(tiz::Value(text)).toText();
}

bool TextBoxConventions::normalise(grid::FieldBinder &binder, const db::Recordset &rows, QLineEdit *box,
                                   const QString &column)
{
    if (column.isEmpty() || !rows.isOpen() || !binder.isDirty(box))
        return false;
    const int field = rows.fieldIndex(column);
    if (field < 0)
        return false;
    const QString text = leftText(box->text(), int(rows.column(field).type));
    if (text != box->text())
        box->setText(text);
    return true;
}

}  // namespace tiz::documents
