#pragma once

#include <QList>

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

}  // namespace tiz::documents
