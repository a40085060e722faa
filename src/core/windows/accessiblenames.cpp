#include "core/windows/accessiblenames.h"

#include "platform/text/mnemonictext.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>

namespace tiz::core {

namespace {

    // The name a given name is kept under, to tell it from one the window
    // set itself.
    constexpr const char *kGivenName = "tizGivenAccessibleName";

    // A caption as it is shown: a label without a buddy shows its text as
    // it stands, "&" and all (a user's "R&D" caption).
    QString shownCaption(QString text)
    {
        text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        text = text.simplified();
        while (text.endsWith(QLatin1Char(':')))
            text.chop(1);
        return text.trimmed();
    }

    // A button's or a buddy label's caption: its access-key mark is not shown.
    QString plainCaption(const QString &text)
    {
        return shownCaption(withoutMnemonic(text));
    }

    QLayout *layoutHolding(QLayout *layout, const QWidget *control)
    {
        if (!layout)
            return nullptr;
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem *item = layout->itemAt(i);
            if (item->widget() == control)
                return layout;
            if (QLayout *inner = layoutHolding(item->layout(), control))
                return inner;
        }
        return nullptr;
    }

    // A label's text when `item` holds a label that shows a caption, or a
    // check box's that switches the box beside it.
    QString labelText(const QLayoutItem *item)
    {
        if (const auto *check = item ? qobject_cast<const QCheckBox *>(item->widget()) : nullptr)
            return plainCaption(check->text());
        const auto *label = item ? qobject_cast<const QLabel *>(item->widget()) : nullptr;
        if (!label || label->buddy() || label->text().isEmpty())
            return {};
        return shownCaption(label->text());
    }

    // The label before `control` in its row: left of it in a grid, its
    // form row's label, or the item before it in a box.
    QString neighbourCaption(const QWidget &control)
    {
        const QWidget *parent = control.parentWidget();
        QLayout *layout = parent ? layoutHolding(parent->layout(), &control) : nullptr;
        if (!layout)
            return {};
        if (auto *form = qobject_cast<QFormLayout *>(layout)) {
            if (QWidget *label = form->labelForField(const_cast<QWidget *>(&control)))
                if (auto *text = qobject_cast<QLabel *>(label))
                    return text->buddy() ? plainCaption(text->text()) : shownCaption(text->text());
            return {};
        }
        const int index = layout->indexOf(const_cast<QWidget *>(&control));
        if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            for (int left = column - 1; left >= 0; --left) {
                QLayoutItem *item = grid->itemAtPosition(row, left);
                if (!item)
                    continue;
                if (item->widget() && item->widget()->isHidden())
                    continue;
                return labelText(item);
            }
            return {};
        }
        for (int before = index - 1; before >= 0; --before) {
            QLayoutItem *item = layout->itemAt(before);
            if (item->spacerItem())
                continue;
            return labelText(item);
        }
        return {};
    }

    QString buddyCaption(const QWidget &control)
    {
        const QWidget *window = control.window();
        for (const QLabel *label : window->findChildren<QLabel *>())
            if (label->buddy() == &control && !label->text().isEmpty())
                return plainCaption(label->text());
        return {};
    }

    QString groupCaption(const QWidget &control)
    {
        for (const QWidget *up = control.parentWidget(); up && !up->isWindow(); up = up->parentWidget())
            if (const auto *group = qobject_cast<const QGroupBox *>(up))
                if (!group->title().isEmpty())
                    return plainCaption(group->title());
        return {};
    }

}  // namespace

bool AccessibleNames::isStop(const QWidget &control)
{
    if (control.isWindow() || !(control.focusPolicy() & Qt::TabFocus) || control.focusProxy())
        return false;
    const QWidget *parent = control.parentWidget();
    // A combo's or spin box's own line edit is announced through its owner.
    return !(qobject_cast<const QComboBox *>(parent) || qobject_cast<const QAbstractSpinBox *>(parent));
}

QString AccessibleNames::captionOf(const QWidget &control)
{
    if (!control.accessibleName().isEmpty())
        return control.accessibleName();
    QString caption = buddyCaption(control);
    if (caption.isEmpty()) {
        if (const auto *button = qobject_cast<const QAbstractButton *>(&control)) {
            caption = plainCaption(button->text());
            if (caption.count(QLatin1Char('.')) == caption.size())  // "..." says nothing
                caption.clear();
        }
    }
    if (caption.isEmpty())
        caption = neighbourCaption(control);
    if (caption.isEmpty())
        caption = groupCaption(control);
    // A page bar speaks for its pages, a list or grid without a caption for
    // its window.
    if (caption.isEmpty())
        if (const auto *tabs = qobject_cast<const QTabBar *>(&control)) {
            QStringList pages;
            for (int i = 0; i < tabs->count(); ++i)
                pages << plainCaption(tabs->tabText(i));
            caption = pages.join(QStringLiteral(", "));
        }
    if (caption.isEmpty() && qobject_cast<const QAbstractItemView *>(&control))
        caption = plainCaption(control.window()->windowTitle());
    return caption;
}

void AccessibleNames::complete(QWidget &window)
{
    for (QWidget *control : window.findChildren<QWidget *>()) {
        if (!isStop(*control) || !control->accessibleName().isEmpty())
            continue;
        const QString caption = captionOf(*control);
        if (!caption.isEmpty()) {
            control->setAccessibleName(caption);
            control->setProperty(kGivenName, caption);
        }
    }
    // The typing field of a combo or spin box is a control of its own to
    // assistive tools: it speaks with its owner's name.
    for (QLineEdit *field : window.findChildren<QLineEdit *>()) {
        QWidget *owner = field->parentWidget();
        if (!field->accessibleName().isEmpty() || !owner
            || !(qobject_cast<QComboBox *>(owner) || qobject_cast<QAbstractSpinBox *>(owner)))
            continue;
        const QString caption = captionOf(*owner);
        if (!caption.isEmpty()) {
            field->setAccessibleName(caption);
            field->setProperty(kGivenName, caption);
        }
    }
}

void AccessibleNames::follow(QWidget &window)
{
    // A control a label stands for is announced by that label's caption.
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (QWidget *buddy = label->buddy(); buddy && buddy->window() == &window && !label->text().isEmpty())
            buddy->setAccessibleName(plainCaption(label->text()));
    // A name the window set itself since is left as it is.
    QList<QWidget *> given;
    for (QWidget *control : window.findChildren<QWidget *>()) {
        const QVariant name = control->property(kGivenName);
        if (name.isValid() && name.toString() == control->accessibleName()) {
            control->setAccessibleName(QString());
            control->setProperty(kGivenName, QVariant());
            given << control;
        }
    }
    if (!given.isEmpty())
        complete(window);
}

}  // namespace tiz::core
