#pragma once

#include <QString>
#include <functional>
#include <optional>

// The rules that turn a proposed document number into a free one. Pure: the
// question whether a number is already used is passed in.
namespace tiz::numbering {

using IsUsed = std::function<bool(const QString &number)>;

// The successor of one stored number text (see Module1::NextNumber).
QString successor(const QString &number);

// Padded: the candidate when free; otherwise the lowest free seven-digit
// number from the candidate's value upward ("0000001" upward when the
// candidate is not a number).
QString raisePadded(const QString &candidate, const IsUsed &isUsed);
// Where raisePadded counts from once the candidate is taken; none when it
// counts on in the candidate's digits as text (too long for a number).
std::optional<long long> paddedSearchStart(const QString &candidate);
// Number n as raisePadded writes it: at least seven digits.
QString paddedNumber(long long n);
// Plain: the candidate when free; otherwise the next numbers after it, keeping
// its width of leading zeros; a text ending in digits counts on in those
// digits; any other text starts again at 2.
QString raisePlain(const QString &candidate, const IsUsed &isUsed);
// Prefixed: prefix and six digits, the number after `lastNumber` when free,
// otherwise the lowest free one from 1 upward.
QString raisePrefixed(const QString &prefix, const QString &lastNumber, const IsUsed &isUsed);
// The prefixed kinds' number `n`: the prefix and n in six digits.
QString prefixedNumber(const QString &prefix, long long n);
// Random restart: the candidate when free; otherwise counting on from a
// random start between 0 and 99, as plain decimal text.
QString raiseFromRandomStart(const QString &candidate, const IsUsed &isUsed,
                             const std::function<int()> &randomStart);

}  // namespace tiz::numbering
