#pragma once

#include <QList>
#include <QString>

namespace tiz::templates {

// One usable line of a screen or list template: "scrHead,check,<index>,
// <value>,<caption>".
struct ScreenTemplateRecord
{
    int index = 0;
    QString value;         // field 3 as stored
    bool hasCaption = false;
    QString caption;       // field 4; a caption holding "," reads back cut there
    QString line;          // the whole line as stored

    // The dialogs' reading: the value as a whole number (0 when it is none).
    int number() const;
    // The editors' and lists' reading: shown exactly when the value is "1".
    bool shown() const { return value == QLatin1String("1"); }
};

// One check box as a writer holds it.
struct ScreenTemplateBox
{
    bool checked = false;
    QString caption;
    // When set, the box's record as it was stored, written as it stands
    // (a box the writer does not offer keeps what it was given elsewhere).
    QString storedLine;
};

// The text form of screen templates (Template.TemplateScreen) and of list
// templates: one record per check box, each ended by CR LF.
class ScreenTemplateText
{
public:
    // The usable records in text order: lines longer than 10 characters whose
    // first fields are "scrHead" and "check" and that carry a value. A later
    // record for an index overrides an earlier one when applied in order.
    static QList<ScreenTemplateRecord> read(const QString &text);
    // One record per box in index order: a box's stored line where it has
    // one, else a record of its state and caption.
    static QString write(const QList<ScreenTemplateBox> &boxes);
    static QString record(int index, bool checked, const QString &caption);
};

}  // namespace tiz::templates
