/*
 * Parses and builds the comma-separated "scrHead,check,index,value,caption" records of screen and
 * list templates. read() filters lines and splits their fields; write() emits one record per box,
 * using record() for boxes without a stored line.
 */
#include "templates/screen/screentemplatetext.h"

#include <QStringList>

namespace tiz::templates {

namespace {

// Whole-number parse after trimming, with 0 on failure: " 7 " gives 7, while "x" and "" give 0.
int wholeNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

int ScreenTemplateRecord::number() const
{
    return wholeNumber(value);
}

QList<ScreenTemplateRecord> ScreenTemplateText::read(const QString &text)
{
    QList<ScreenTemplateRecord> records;
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (const QString &line : lines) {
        // Skips the empty piece the final CR LF leaves, and other short lines, before any field is
        // examined.
        if (line.size() <= 10)
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() < 4 || fields[0] != QLatin1String("scrHead") || fields[1] != QLatin1String("check"))
            continue;
        ScreenTemplateRecord record;
        record.line = line;
        record.index = wholeNumber(fields[2]);
        record.value = fields[3];
        record.hasCaption = fields.size() >= 5;
        if (record.hasCaption)
            record.caption = fields[4];
        records << record;
    }
    return records;
}

QString ScreenTemplateText::record(int index, bool checked, const QString &caption)
{
    // For example, record(5, true, "Date") gives "scrHead,check,5,1,Date".
    return QStringLiteral("scrHead,check,") + QString::number(index) + QLatin1Char(',')
         + QLatin1Char(checked ? '1' : '0') + QLatin1Char(',') + caption;
}

QString ScreenTemplateText::write(const QList<ScreenTemplateBox> &boxes)
{
    QString text;
    // The index written is the box's position in the list, so boxes must arrive in index order. A
    // stored line is written verbatim, whatever index it carries.
    for (int i = 0; i < boxes.size(); ++i)
        text += (boxes[i].storedLine.isEmpty() ? record(i, boxes[i].checked, boxes[i].caption) : boxes[i].storedLine)
              + QStringLiteral("\r\n");
    return text;
}

}  // namespace tiz::templates
