#pragma once

#include "platform/db/value.h"

namespace Module1 {

// The value's text with every apostrophe doubled, for use between apostrophes
// in SQL text; the empty text for Empty and Null.
QString SqlQuote(const tiz::Value &value);
// The same for the quotation mark.
QString DoubleQuoteMarks(const tiz::Value &value);

}  // namespace Module1
