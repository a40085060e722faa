#pragma once

#include "platform/db/batchstep.h"

#include <QString>

class QComboBox;

namespace tiz::db {
class Connection;
}

namespace Module1 {

// Fills a template box with the active templates of the record kind (the
// invoice box also offers the sales-receipt templates), adding the kind's
// built-in default first when the kind has no active template. False when a
// query or the insert fails (the box is then left as it was).
bool FillTemplateCombo(tiz::db::Connection &connection, QComboBox *combo, const QString &kind);
// The query FillTemplateCombo starts with, for reading it ahead with others.
tiz::db::BatchStep TemplateComboRead(const QString &kind);

}  // namespace Module1
