/*
 * Scrambles a text in four steps. It splits the text into alternate characters, shifts each code
 * by an offset derived from the key, writes each as three decimal digits, and repacks the digit
 * string two digits per character, starting at code 100. DecipherText walks the same steps
 * backwards. Both functions may rewrite the caller's key and return the empty text on any failure,
 * including a code above 255.
 */
#include "core/settings/encryption.h"

#include <cstdint>
#include <optional>

namespace Encryption {

namespace {

constexpr int kCodeBase = 100;

// The first character's code starts the offset, and each later one is added or subtracted by the
// rules below according to how it compares with the character before it. Any key character above
// 255 fails.
std::optional<std::int64_t> keyOffset(const QString &key)
{
    std::int64_t a = 0;
    int previous = -1;
    for (const QChar character : key) {
        const int c = character.unicode();
        if (c > 255)
            return std::nullopt;
        if (previous < 0) {
            a = c;
        } else {
            // Four rules applied one after the other, each seeing the a left
            // by the rules before it.
            if (c <= previous && a - c >= 0)
                a -= c;
            if (c <= previous && a - c >= 0)
                a -= c;
            if (c >= previous && c >= a)
                a += c;
            if (c >= previous && c < a)
                a += c;
        }
        previous = c;
    }
    return a;
}

std::optional<std::int64_t> keyOffsetOrDefault(QString &key)
{
    if (key.isEmpty())
        key = kDefaultKey;
    return keyOffset(key);
}

}  // namespace

QString CipherText(const QString &plainText, QString &key)
{
    if (plainText.isEmpty())
        return {};
    const auto k = keyOffsetOrDefault(key);
    if (!k)
        return {};
    QString digits;
    for (const QChar character : SplitAlternate(plainText)) {
        if (character.unicode() > 255)
            return {};
        // For example, with offset 1 and "AB", SplitAlternate gives "BA". Codes 67 and 66 become
        // "067066", which is repacked as the pairs 06, 70 and 66 into codes 106, 170 and 166.
        const std::int64_t v = *k + character.unicode();
        digits += v > 99 ? QString::number(v) : QLatin1Char('0') + QString::number(v);
    }
    QString result;
    for (qsizetype i = 0; i < digits.size(); i += 2)
        result += QChar(char16_t(kCodeBase + digits.mid(i, 2).toInt()));
    return result;
}

QString DecipherText(const QString &scrambledText, QString &key)
{
    if (scrambledText.isEmpty())
        return {};
    const auto k = keyOffsetOrDefault(key);
    if (!k)
        return {};
    QString digits;
    for (qsizetype i = 0; i < scrambledText.size(); ++i) {
        const int piece = scrambledText.at(i).unicode() - kCodeBase;
        if (i + 1 == scrambledText.size()) {
            if (piece < 0)
                return {};
            digits += QString::number(piece);
            break;
        }
        if (piece < 0)
            return {};
        digits += piece < 10 ? QLatin1Char('0') + QString::number(piece) : QString::number(piece);
    }
    QStringList groups;
    for (qsizetype i = 0; i < digits.size(); i += 3)
        groups.append(digits.mid(i, 3));
    // A last pair that began with 0 comes back as one digit, which leaves the last three-digit
    // group two long. The zero goes back between its digits: a final pair "07" read as "7" turns
    // the group "07" into "007".
    if (groups.last().size() == 2)
        groups.last().insert(1, QLatin1Char('0'));
    QString reordered;
    for (const QString &group : std::as_const(groups)) {
        bool ok = false;
        // Subtracting the offset restores the code; a result outside 0-255 means the text and key
        // do not match.
        const std::int64_t code = group.toLongLong(&ok) - *k;
        if (!ok || code < 0 || code > 255)
            return {};
        reordered += QChar(char16_t(code));
    }
    return JoinAlternate(reordered);
}

QString StripSpaces(QString &text)
{
    text.remove(QLatin1Char(' '));
    return text;
}

QString SplitAlternate(const QString &text)
{
    QString even;
    QString odd;
    for (qsizetype i = 0; i < text.size(); ++i)
        (i % 2 == 1 ? even : odd) += text.at(i);
    return even + odd;
}

QString JoinAlternate(const QString &text)
{
    const qsizetype n = text.size() / 2;
    QString result(text.size(), QChar());
    for (qsizetype i = 0; i < n; ++i)
        result[2 * i + 1] = text.at(i);
    for (qsizetype i = n; i < text.size(); ++i)
        result[2 * (i - n)] = text.at(i);
    return result;
}

}  // namespace Encryption
