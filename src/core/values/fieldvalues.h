#pragma once

#include "platform/db/value.h"

// Null-safe reading of field values and loosely typed values. None of these
// fails: each has a fallback for a missing value.
namespace Module1 {

// The empty text for Empty, Null and a blank text; otherwise the value itself.
tiz::Value FieldText(const tiz::Value &value);
// The text "0" for Empty, Null and a blank text; otherwise the value itself.
tiz::Value FieldNum(const tiz::Value &value);
// The empty text for Empty and Null; otherwise the value itself.
tiz::Value FieldDate(const tiz::Value &value);
// The number 0 for Empty and Null; otherwise the value itself.
tiz::Value NullToZero(const tiz::Value &value);
// The value as a number when it passes the numeric test, else 0.
double NumOrZero(const tiz::Value &value);
// 0 for Null; the leading number of the text form of a value that passes the
// numeric test; 0 for anything else.
double ValOrZero(const tiz::Value &value);
// When the text passes the numeric test its last comma becomes a point, in
// the caller's text too, and the changed text is returned; otherwise "0" is
// returned and the text stays as it is.
QString CommaToPoint(QString &text);

// The numeric test: numbers, booleans and Empty pass; texts pass when the
// user's locale reads them as a number (its decimal and group separators, a
// sign, surrounding blanks); Null, dates and the empty text do not.
bool IsNumeric(const tiz::Value &value);
// Reads a number from the left of the text with the point as decimal
// separator whatever the locale, skipping blanks, up to the first character
// that cannot continue it: "12abc" is 12, "1e3" is 1000, "tr000012" is 0.
double LeadingNumber(const QString &text);

}  // namespace Module1
