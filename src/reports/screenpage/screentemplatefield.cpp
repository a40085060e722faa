/*
 * Splits screen template text into CR LF lines and finds the record of one box among them; find()
 * takes the list that lines() produces.
 */
#include "reports/screenpage/screentemplatefield.h"

namespace tiz::reports {

QStringList ScreenTemplateField::lines(const QString &templateText)
{
    if (templateText.isEmpty())
        return {};
    return templateText.split(QStringLiteral("\r\n"));
}

bool ScreenTemplateField::find(int box, const QStringList &lines, QString &caption)
{
    for (const QString &line : lines) {
        if (line.size() <= 10)
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() < 4 || fields.at(0) != QLatin1String("scrHead")
            || fields.at(1) != QLatin1String("check"))
            continue;
        bool numeric = false;
        int index = fields.at(2).trimmed().toInt(&numeric);
        // A box field that is not a number counts as box 0.
        if (!numeric)
            index = 0;
        if (index != box)
            continue;
        const QString stored = fields.size() > 4 ? fields.at(4) : QString();
        // The caption is set from the first record of the box whatever its mark; one of only
        // blanks becomes empty, any other is kept untrimmed.
        caption = stored.trimmed().isEmpty() ? QString() : stored;
        // Only the first record of the box decides; the mark must be exactly "1".
        return fields.at(3) == QLatin1String("1");
    }
    return false;
}

}  // namespace tiz::reports
