#include "platform/db/sqlite/sqliteunicode_p.h"

#include <QString>
#include <sqlite3.h>

namespace tiz::db {

namespace {

QString textOf(const void *data, int length)
{
    return QString::fromUtf8(static_cast<const char *>(data), length).toCaseFolded();
}

int compareNoCase(void *, int leftLength, const void *left, int rightLength, const void *right)
{
    const auto *a = static_cast<const unsigned char *>(left);
    const auto *b = static_cast<const unsigned char *>(right);
    // Plain ASCII (nearly every comparison) folds byte by byte; the result is
    // the same order as the full comparison below.
    const int common = leftLength < rightLength ? leftLength : rightLength;
    for (int i = 0; i < common; ++i) {
        unsigned char x = a[i];
        unsigned char y = b[i];
        if (x >= 0x80 || y >= 0x80)
            return textOf(left, leftLength).compare(textOf(right, rightLength));
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y + 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    for (int i = common; i < leftLength; ++i)
        if (a[i] >= 0x80)
            return textOf(left, leftLength).compare(textOf(right, rightLength));
    for (int i = common; i < rightLength; ++i)
        if (b[i] >= 0x80)
            return textOf(left, leftLength).compare(textOf(right, rightLength));
    return leftLength == rightLength ? 0 : leftLength < rightLength ? -1 : 1;
}

// SQL LIKE: '%' any run, '_' one character, `escape` takes the next one as
// it is; without regard to case.
bool like(const QString &pattern, const QString &text, QChar escape)
{
    qsizetype p = 0;
    qsizetype t = 0;
    qsizetype starP = -1;
    qsizetype starT = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            QChar c = pattern.at(p);
            if (c == QLatin1Char('%') && c != escape) {
                starP = ++p;
                starT = t;
                continue;
            }
            bool literal = false;
            if (!escape.isNull() && c == escape && p + 1 < pattern.size()) {
                c = pattern.at(p + 1);
                literal = true;
            }
            if ((!literal && c == QLatin1Char('_')) || c == text.at(t)) {
                p += literal ? 2 : 1;
                ++t;
                continue;
            }
        }
        if (starP < 0)
            return false;
        p = starP;
        t = ++starT;
    }
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('%') && pattern.at(p) != escape)
        ++p;
    return p == pattern.size();
}

QString argumentText(sqlite3_value *value)
{
    const auto *data = sqlite3_value_text(value);
    return QString::fromUtf8(reinterpret_cast<const char *>(data), sqlite3_value_bytes(value));
}

void likeFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL || sqlite3_value_type(values[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    QChar escape;
    if (count == 3) {
        const QString escapeText = argumentText(values[2]);
        if (escapeText.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = escapeText.at(0).toCaseFolded();
    }
    // like(pattern, text) is how SQLite calls the function for "text LIKE pattern".
    const QString pattern = argumentText(values[0]).toCaseFolded();
    const QString text = argumentText(values[1]).toCaseFolded();
    sqlite3_result_int(context, like(pattern, text, escape) ? 1 : 0);
}

void caseFunction(sqlite3_context *context, int, sqlite3_value **values)
{
    const int type = sqlite3_value_type(values[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    if (type != SQLITE_TEXT) {
        sqlite3_result_value(context, values[0]);
        return;
    }
    const bool upper = sqlite3_user_data(context) != nullptr;
    const QString text = argumentText(values[0]);
    const QByteArray changed = (upper ? text.toUpper() : text.toLower()).toUtf8();
    sqlite3_result_text(context, changed.constData(), static_cast<int>(changed.size()), SQLITE_TRANSIENT);
}

}  // namespace

bool SqliteUnicode::install(sqlite3 *handle)
{
    static int upperTag = 1;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_collation_v2(handle, "NOCASE", SQLITE_UTF8, nullptr, compareNoCase, nullptr) == SQLITE_OK
           && sqlite3_create_function_v2(handle, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr, nullptr) == SQLITE_OK
           && sqlite3_create_function_v2(handle, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr, nullptr) == SQLITE_OK
           && sqlite3_create_function_v2(handle, "lower", 1, flags, nullptr, caseFunction, nullptr, nullptr, nullptr) == SQLITE_OK
           && sqlite3_create_function_v2(handle, "upper", 1, flags, &upperTag, caseFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace tiz::db
