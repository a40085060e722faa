#pragma once

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace tiz::core {

// A line edit on its own row of `form`, named `name`, whose label's mnemonic
// moves the focus to it.
inline QLineEdit *addLabelledField(QFormLayout *form, const QString &label, const char *name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(QString(label).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    auto *caption = new QLabel(label);
    caption->setBuddy(edit);
    form->addRow(caption, edit);
    return edit;
}

}  // namespace tiz::core
