/*
 * Builds the payment-terms editor's grid: the name box, then a Standart option with three lines
 * and a Date Driven option with four. Each line is a caption, a box named Text1(n) and a trailing
 * caption. The boxes are entered in the caller's controls map under those names. Toggling the
 * options enables one group and disables the other, and the two discount boxes copy each other's
 * typed text.
 */
#include "core/lookupeditors/paymenttermslayout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tiz::core {

namespace {

// One line of a group: caption, box, caption after.
struct TermsLine
{
    // The n of the box's Text1(n) name, which matches the position of its column in the
    // payment-terms descriptor.
    int box;
    const char *before;
    const char *after;
};

constexpr TermsLine kStandard[] = {
    {1, "Net due in", "days"},
    {2, "Discount percantage is", "%"},
    {3, "Discount if paid within", "days"},
};
// Listed in display order; the box numbers 5, 4, 6, 7 follow the descriptor's column order, not
// the rows.
constexpr TermsLine kDateDriven[] = {
    {5, "Net due before the", "th day of month"},
    {4, "Due the next month if issued within", "days of due date"},
    {6, "Discount percantage is", "%"},
    {7, "Discount if paid before the", "th day of month"},
};

QLineEdit *box(QWidget *owner, QHash<QString, QWidget *> &controls, int index)
{
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(QStringLiteral("Text1(%1)").arg(index));
    // Entering each box under its object name is what links it to the descriptor's field with the
    // same control name.
    controls.insert(edit->objectName(), edit);
    return edit;
}

}  // namespace

PaymentTermsLayout::PaymentTermsLayout(QWidget *owner, QGridLayout *grid, QHash<QString, QWidget *> &controls)
{
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Payment Terms"), owner), row, 0);
    grid->addWidget(box(owner, controls, 0), row++, 1, 1, 2);

    // Indexed by box number; slot 0 stays empty because the name box is not kept here.
    QLineEdit *boxes[8] = {};
    standard = new QRadioButton(QStringLiteral("Standart"), owner);
    standard->setObjectName(QStringLiteral("Option1(0)"));
    grid->addWidget(standard, row++, 0, 1, 3);
    const auto addLines = [&](const auto &lines, QList<QWidget *> &group) {
        for (const TermsLine &line : lines) {
            auto *before = new QLabel(QString::fromLatin1(line.before), owner);
            auto *after = new QLabel(QString::fromLatin1(line.after), owner);
            boxes[line.box] = box(owner, controls, line.box);
            grid->addWidget(before, row, 0);
            grid->addWidget(boxes[line.box], row, 1);
            grid->addWidget(after, row++, 2);
            group << before << boxes[line.box];
            if (QString::fromLatin1(line.after) != QLatin1String("%"))  // the "%" signs stay as they are
                group << after;
        }
    };
    addLines(kStandard, m_standardWidgets);
    dateDrivenOption = new QRadioButton(QStringLiteral("Date Driven"), owner);
    dateDrivenOption->setObjectName(QStringLiteral("Option1(1)"));
    grid->addWidget(dateDrivenOption, row++, 0, 1, 3);
    addLines(kDateDriven, m_dateDrivenWidgets);

    // Text1(2) and Text1(6) are one column shown twice.
    QObject::connect(boxes[2], &QLineEdit::textEdited, boxes[6], &QLineEdit::setText);
    // textEdited fires only on typing, not on setText, so the two boxes copy each other without
    // echoing back and forth.
    QObject::connect(boxes[6], &QLineEdit::textEdited, boxes[2], &QLineEdit::setText);
    // Only standard's toggled is connected: both radio buttons have the same owner, so Qt's
    // auto-exclusivity toggles standard whenever either option changes.
    QObject::connect(standard, &QRadioButton::toggled, owner, [this] { enableGroups(); });
    standard->setChecked(true);
    // Called directly too, because setChecked emits no toggled signal when the button is already
    // checked.
    enableGroups();
}

void PaymentTermsLayout::setDateDriven(bool dateDriven)
{
    // Checking standard first, then the date-driven option when asked, leaves exactly the
    // requested button checked. enableGroups runs directly because checking an already checked
    // button emits nothing.
    standard->setChecked(true);
    if (dateDriven)
        dateDrivenOption->setChecked(true);
    enableGroups();
}

bool PaymentTermsLayout::dateDriven() const
{
    return dateDrivenOption->isChecked();
}

void PaymentTermsLayout::enableGroups()
{
    // With standard checked, its labels and boxes are enabled and the date-driven ones disabled,
    // and the other way round.
    const bool standardChosen = standard->isChecked();
    for (QWidget *w : m_standardWidgets)
        w->setEnabled(standardChosen);
    for (QWidget *w : m_dateDrivenWidgets)
        w->setEnabled(!standardChosen);
}

}  // namespace tiz::core
