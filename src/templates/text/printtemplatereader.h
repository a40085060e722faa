#pragma once

#include "templates/text/printtemplate.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace tiz::templates {

// Reads both stored forms of a print template (the database text and the
// .dtm file text) alike and tolerantly: records it does not know are skipped,
// fields it cannot read are marked on their element and left at the
// element's defaults, and the rest of the record still applies.
class PrintTemplateReader
{
public:
    static PrintTemplate read(QStringView text);

    // The records of a template text split into fields, with the quotes of
    // quoted fields dropped; records of three characters or fewer skipped.
    // Records end with CR LF; a bare LF is taken as an end too.
    static QList<QList<QStringView>> records(QStringView text);
};

}  // namespace tiz::templates
