#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace tiz::documents {

// Where a screen-template record's caption goes.
enum class CaptionTarget { Widget, Column, None };

// What else applying a record sets on the document.
enum class TemplateEffect { None, Serialized, ItemLocation, CalculatePrice };

// One index of an editor's screen template: its caption target, the
// controls shown or hidden with it (objectNames; "Column:<field>" names a
// grid column) and its effect on the document.
struct ScreenTemplateTarget
{
    int index;
    CaptionTarget captionTarget;
    const char *target;         // objectName of the captioned control, or a grid field
    const char *percentTarget;  // takes the caption followed by "%"; nullptr none
    QList<const char *> controls;
    TemplateEffect effect = TemplateEffect::None;
    bool locksColumn = false;  // applying the record locks its column
};

// The sales editor's screen template.
const QList<ScreenTemplateTarget> &salesScreenTemplateMap();
const ScreenTemplateTarget *findTarget(const QList<ScreenTemplateTarget> &map, int index);

// "lblLabels(<n>)" -> n, the index print keeps the label's caption under
// ("Label<n>"); -1 for any other name.
int printLabelIndexOf(const QString &objectName);

// The print captions ("Label<n>" by n) that the boxes' captions (by box
// index) give the labels they caption: the box's caption as it stands, and
// its percent label's followed by "%". Boxes captioning no label give none.
QMap<int, QString> printCaptionsOfBoxes(const QList<ScreenTemplateTarget> &map, const QMap<int, QString> &boxCaptions);

}  // namespace tiz::documents
