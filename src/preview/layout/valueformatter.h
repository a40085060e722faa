#pragma once

#include "platform/db/value.h"

#include <QString>

namespace tiz::preview {

// The text a template's data field prints for a value and the field's
// format name ("DecimalPrice", "DecimalExt", "Long Date", "Short Date"):
// prices and amounts in the company's number formats, dates in the user's
// locale, each as its day (a document's date is a day, though the register
// stores its sales with their time), save a sales receipt's long date,
// which carries the time with seconds.
// Empty and Null print nothing; any other value prints as it is.
QString FormatValue(const Value &value, const QString &format, bool saleReceipt = false);

}  // namespace tiz::preview
