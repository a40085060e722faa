#pragma once

#include "platform/db/engine.h"
#include "platform/db/value.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace tiz::db {

// The SQL that differs between the database file ("file", SQLite) and the
// server ("server", PostgreSQL). Arguments named `expression` are SQL text
// that the caller built; values from outside belong in bound parameters or
// go through quoteText().
class Dialect
{
public:
    virtual ~Dialect() = default;

    static const Dialect &forEngine(Engine engine);
    // The database kind of the settings: 2 is the server, anything else a file.
    static const Dialect &forDbType(int dbType);

    virtual Engine engine() const = 0;
    virtual QString name() const = 0;  // "file" or "server"

    // `expression`, or `fallback` when it is NULL.
    virtual QString nullDefault(const QString &expression, const QString &fallback) const = 0;
    // CASE WHEN condition THEN whenTrue ELSE whenFalse END.
    QString conditional(const QString &condition, const QString &whenTrue,
                        const QString &whenFalse) const;
    // The parts joined as text; a NULL part counts as the empty text.
    virtual QString concat(const QStringList &parts) const = 0;
    // `select` limited to its first `count` rows.
    QString limit(const QString &select, int count) const;

    // A date or date-and-time as SQL text; bound values need no dialect.
    virtual QString dateLiteral(const QDate &day) const = 0;
    virtual QString dateTimeLiteral(const QDateTime &when) const = 0;
    virtual QString currentDate() const = 0;
    virtual QString currentDateTime() const = 0;

    // Yes/no columns hold 0 or 1.
    QString isTrue(const QString &expression) const;
    QString isFalse(const QString &expression) const;
    QString trueLiteral() const { return QStringLiteral("1"); }
    QString falseLiteral() const { return QStringLiteral("0"); }

    // Comparisons of text that ignore case (also for expressions whose
    // column type does not already ignore it).
    virtual QString equalsIgnoringCase(const QString &left, const QString &right) const = 0;
    virtual QString likeIgnoringCase(const QString &expression, const QString &pattern) const = 0;

    // 'text' with every apostrophe doubled; NULL for Null and Empty.
    QString quoteText(const QString &text) const;
    // Any value as a literal (numbers as they are, dates per dialect,
    // booleans 1/0, bytes as a blob literal).
    virtual QString literal(const Value &value) const;
    // "name" with quotation marks doubled. Names are passed through
    // isPlainIdentifier() first where they come from outside.
    QString quoteIdentifier(const QString &name) const;
    static bool isPlainIdentifier(const QString &name);

    // Whole numbers written as text (document numbers): whether a text
    // expression is one or more ASCII digits; such a text as a 64-bit whole
    // number; a whole number from 0 up as text with leading zeros up to
    // `width` digits, compared as the Text columns compare (and by their
    // indexes).
    virtual QString isDigitsOnly(const QString &textExpression) const = 0;
    virtual QString digitsAsInteger(const QString &textExpression) const = 0;
    virtual QString zeroPadded(const QString &integerExpression, int width) const = 0;

    // The type of an integer key filled by the database.
    virtual QString autoKeyType() const = 0;

protected:
    virtual QString bytesLiteral(const QByteArray &bytes) const = 0;
};

}  // namespace tiz::db
