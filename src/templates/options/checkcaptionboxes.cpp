/*
 * Builds count pairs of a check box and a caption box on the parent widget and turns them to and
 * from screen template text. apply reads the records, checks the boxes, sets captions and keeps
 * each record's line by index. text() writes every pair back, and a hidden pair either repeats its
 * kept line or is written unchecked, as the HiddenBoxes setting chooses.
 */
#include "templates/options/checkcaptionboxes.h"

#include "templates/screen/screenkinds.h"
#include "templates/screen/screentemplatetext.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>

namespace tiz::templates {

CheckCaptionBoxes::CheckCaptionBoxes(int count, HiddenBoxes hiddenBoxes, QWidget *parent)
    : QObject(parent), m_hiddenBoxes(hiddenBoxes)
{
    // One validator shared by all captions; its pattern accepts only text without a comma.
    auto *noComma = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^,]*")), this);
    for (int i = 0; i < count; ++i) {
        auto *check = new QCheckBox(QStringLiteral("Check1"), parent);
        check->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        auto *caption = new QLineEdit(parent);
        caption->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        caption->setValidator(noComma);
        caption->setEnabled(false);
        // A caption can be edited only while its box is checked; onToggled, if set, hears of each
        // change after that.
        connect(check, &QCheckBox::toggled, this, [this, i, caption](bool checked) {
            caption->setEnabled(checked);
            if (onToggled)
                onToggled(i, checked);
        });
        m_checks << check;
        m_captions << caption;
        m_hidden << false;
    }
}

void CheckCaptionBoxes::setHidden(int index, bool hidden)
{
    // index must lie in 0 .. count − 1.
    m_hidden[index] = hidden;
    m_checks[index]->setHidden(hidden);
    m_captions[index]->setHidden(hidden);
}

bool CheckCaptionBoxes::isHidden(int index) const
{
    return m_hidden.at(index);
}

void CheckCaptionBoxes::apply(const QString &screenText)
{
    for (const ScreenTemplateRecord &record : ScreenTemplateText::read(screenText)) {
        // Records with an index outside the pairs are ignored; a nonzero number checks the box.
        if (record.index < 0 || record.index >= count())
            continue;
        m_givenLines.insert(record.index, record.line);
        m_checks[record.index]->setChecked(record.number() != 0);
        // The design's placeholder names no field: the box shows the
        // field's own caption instead.
        if (record.hasCaption && record.caption != QLatin1String(ScreenKinds::DesignCaption))
            m_captions[record.index]->setText(record.caption);
    }
}

void CheckCaptionBoxes::fillEmptyCaptions()
{
    for (int i = 0; i < count(); ++i) {
        QLineEdit *caption = m_captions[i];
        if (caption->text().isEmpty())
            caption->setText(m_checks[i]->text());
        // Wide enough for the caption it holds ("Destination Location").
        QStyleOptionFrame option;
        option.initFrom(caption);
        const int text = caption->fontMetrics().horizontalAdvance(caption->text());
        const QSize needed = caption->style()->sizeFromContents(QStyle::CT_LineEdit, &option,
                                                                QSize(text + 8, caption->sizeHint().height()), caption);
        caption->setMinimumWidth(needed.width());
    }
}

QString CheckCaptionBoxes::text()
{
    QList<ScreenTemplateBox> boxes;
    for (int i = 0; i < count(); ++i) {
        // A hidden pair with a kept line goes out as that line when hidden boxes are kept as
        // given.
        if (m_hidden[i] && m_hiddenBoxes == HiddenBoxes::KeptAsGiven && m_givenLines.contains(i)) {
            boxes << ScreenTemplateBox{false, QString(), m_givenLines.value(i)};
            continue;
        }
        // Otherwise a hidden box is unchecked here, which also disables its caption and calls
        // onToggled, so text() changes the form.
        if (m_hidden[i])
            m_checks[i]->setChecked(false);
        boxes << ScreenTemplateBox{m_checks[i]->isChecked(), m_captions[i]->text(), QString()};
    }
    return ScreenTemplateText::write(boxes);
}

}  // namespace tiz::templates
