#pragma once

#include "templates/text/printtemplate.h"

#include <QList>
#include <QString>

namespace tiz::templates {

// The two stored forms of a print template.
enum class TemplateTextVariant {
    Database,  // Template.TemplatePrint: bare fields, font sizes in whole points
    File,      // .dtm: texts in double quotes, font sizes as held
};

// What the writer made: the text, or why it refused (then the text is empty).
struct TemplateWriteResult
{
    QString text;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

// Writes a print template in the record order readers expect: the document
// record, the four bands, then the elements grouped by kind (labels, fields,
// images, bar codes, shapes, lines), numbered from 1 per kind. Only label
// and field texts are escaped; any other text holding "," or a line break
// would split its record, so such a template is refused, naming the element.
class PrintTemplateWriter
{
public:
    static TemplateWriteResult write(const PrintTemplate &source, TemplateTextVariant variant);
    // The same with the element numbers the records carry (`numbers[i]` for
    // element i; an element past the list's end takes the next number).
    static TemplateWriteResult write(const PrintTemplate &source, TemplateTextVariant variant,
                                     const QList<int> &numbers);
};

}  // namespace tiz::templates
