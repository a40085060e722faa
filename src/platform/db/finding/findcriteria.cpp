/*
 * Turns one condition text into a column name, an operator and a typed value, and tests cell
 * values against it. parse reads the parts left to right, moving one position past each part. The
 * value's written form (quoted, #date#, Null or a number) fixes how compare orders cells later.
 * LIKE is compiled once into an anchored regular expression. matches handles a Null value and LIKE
 * itself and leaves the ordered operators to compare, which reports cells of another kind as not
 * comparable so that they match nothing.
 */
#include "platform/db/finding/findcriteria.h"

#include "platform/text/centurywindow.h"

#include <QRegularExpression>

namespace tiz::db {

std::optional<FindCriteria> FindCriteria::parse(const QString &text, QString *problem)
{
    // Every failure sets *problem only when a pointer was given, and yields no criteria.
    const auto fail = [&](const QString &why) -> std::optional<FindCriteria> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    const QString trimmed = text.trimmed();
    // Column name: plain, or in square brackets.
    qsizetype pos = 0;
    QString column;
    // A bracketed name runs to the first ], so it may hold spaces: "[Due date] > 5" gives the
    // column "Due date" and leaves pos just after the ].
    if (trimmed.startsWith(QLatin1Char('['))) {
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        if (close < 0)
            return fail(QStringLiteral("Unclosed column name in \"%1\".").arg(text));
        column = trimmed.mid(1, close - 1);
        pos = close + 1;
    } else {
        // A plain name ends at the first character that is not a letter, digit or underscore:
        // "Qty>=3" gives "Qty".
        while (pos < trimmed.size()
               && (trimmed.at(pos).isLetterOrNumber() || trimmed.at(pos) == QLatin1Char('_')))
            ++pos;
        column = trimmed.left(pos);
    }
    if (column.isEmpty())
        return fail(QStringLiteral("No column name in \"%1\".").arg(text));
    while (pos < trimmed.size() && trimmed.at(pos).isSpace())
        ++pos;

    FindCriteria criteria;
    criteria.m_column = column;
    // Two-character operators come before their one-character prefixes; with "<" tried first,
    // "<=5" would be read as < followed by the value "=5", which fails as a number.
    static const struct
    {
        const char *text;
        Operator op;
    } operators[] = {{"<=", Operator::LessOrEqual}, {">=", Operator::GreaterOrEqual},
                     {"<>", Operator::NotEqual},    {"=", Operator::Equal},
                     {"<", Operator::Less},         {">", Operator::Greater},
                     {"like", Operator::Like}};
    bool found = false;
    for (const auto &entry : operators) {
        const QLatin1String op(entry.text);
        if (QStringView(trimmed).mid(pos).startsWith(op, Qt::CaseInsensitive)) {
            criteria.m_operator = entry.op;
            pos += op.size();
            found = true;
            break;
        }
    }
    if (!found)
        return fail(QStringLiteral("No comparison in \"%1\".").arg(text));
    const QString rest = trimmed.mid(pos).trimmed();
    if (rest.isEmpty())
        return fail(QStringLiteral("No value in \"%1\".").arg(text));

    const QChar first = rest.at(0);
    if (first == QLatin1Char('\'') || first == QLatin1Char('"')) {
        // The size check stops a lone quote from counting as both its opening and its closing
        // quote.
        if (rest.size() < 2 || !rest.endsWith(first))
            return fail(QStringLiteral("Unclosed text in \"%1\".").arg(text));
        QString inner = rest.mid(1, rest.size() - 2);
        // A doubled quote inside stands for one: 'O''Neil' gives O'Neil.
        inner.replace(QString(2, first), QString(first));
        criteria.m_value = Value(inner);
    } else if (first == QLatin1Char('#')) {
        if (rest.size() < 2 || !rest.endsWith(QLatin1Char('#')))
            return fail(QStringLiteral("Unclosed date in \"%1\".").arg(text));
        const QString inner = rest.mid(1, rest.size() - 2).trimmed();
        QDateTime when = Value(inner).toDateTime();
        if (!when.isValid()) {
            // The written form of the old dialect: month/day/year, a
            // two-digit year read through the century window.
            const QDate day = CenturyWindow::readDate(inner, QStringLiteral("M/d/yy"));
            // A date read by the two-digit form becomes midnight of that day; otherwise the full
            // month/day/year form with a time is the last try.
            when = day.isValid() ? QDateTime(day, QTime(0, 0))
                                 : QDateTime::fromString(inner, QStringLiteral("M/d/yyyy H:mm:ss"));
        }
        if (!when.isValid())
            return fail(QStringLiteral("Invalid date in \"%1\".").arg(text));
        criteria.m_value = Value(when);
    } else if (rest.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
        criteria.m_value = Value::null();
    } else {
        bool ok = false;
        // Anything else must read as a number, so an unquoted word fails here.
        const double number = Value(rest).toDouble(&ok);
        if (!ok)
            return fail(QStringLiteral("Invalid value in \"%1\".").arg(text));
        criteria.m_value = Value(number);
    }
    // The pattern is built from the value's text form, so a number or date value given to LIKE is
    // matched as text.
    if (criteria.m_operator == Operator::Like) {
        QString pattern;
        // Each character maps on its own: * and % to any run, _ and ? to one character, the rest
        // escaped; 'A*1' gives ^A.*1$.
        for (const QChar c : criteria.m_value.toText()) {
            if (c == QLatin1Char('*') || c == QLatin1Char('%'))
                pattern += QLatin1String(".*");
            else if (c == QLatin1Char('_') || c == QLatin1Char('?'))
                pattern += QLatin1Char('.');
            else
                pattern += QRegularExpression::escape(QString(c));
        }
        // The anchors make the pattern match the whole cell text, not just part of it, and
        // DotMatchesEverything lets wildcards cross line breaks.
        criteria.m_like = QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$'),
                                             QRegularExpression::CaseInsensitiveOption
                                                 | QRegularExpression::DotMatchesEverythingOption);
    }
    return criteria;
}

// Orders a cell against the wanted value by the wanted value's kind: numerically, by time, or as
// text without regard to case. When *comparable is false there is no order, and the 0 returned
// means nothing.
int FindCriteria::compare(const Value &value, bool *comparable) const
{
    *comparable = true;
    if (m_value.isNumber()) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // An empty or null cell is not comparable, even if it converts to a number.
        if (!ok || value.isEmptyOrNull()) {
            *comparable = false;
            return 0;
        }
        const double wanted = m_value.toDouble();
        return number < wanted ? -1 : number > wanted ? 1 : 0;
    }
    if (m_value.isDateTime()) {
        const QDateTime when = value.toDateTime();
        if (!when.isValid()) {
            *comparable = false;
            return 0;
        }
        const QDateTime wanted = m_value.toDateTime();
        return when < wanted ? -1 : when > wanted ? 1 : 0;
    }
    if (value.isEmptyOrNull()) {
        *comparable = false;
        return 0;
    }
    // Only the sign of the result matters to matches.
    return QString::compare(value.toText(), m_value.toText(), Qt::CaseInsensitive);
}

bool FindCriteria::matches(const Value &value) const
{
    // Against Null, only = and <> mean anything: = finds empty or null cells and <> finds the
    // rest; every other operator matches nothing.
    if (m_value.isNull()) {
        const bool isNull = value.isEmptyOrNull();
        if (m_operator == Operator::Equal)
            return isNull;
        if (m_operator == Operator::NotEqual)
            return !isNull;
        return false;
    }
    // LIKE never matches an empty or null cell.
    if (m_operator == Operator::Like) {
        if (value.isEmptyOrNull())
            return false;
        return m_like.match(value.toText()).hasMatch();
    }
    bool comparable = false;
    const int order = compare(value, &comparable);
    // A cell that cannot be compared matches no operator, not even <>.
    if (!comparable)
        return false;
    switch (m_operator) {
    case Operator::Equal: return order == 0;
    case Operator::NotEqual: return order != 0;
    case Operator::Less: return order < 0;
    case Operator::Greater: return order > 0;
    case Operator::LessOrEqual: return order <= 0;
    case Operator::GreaterOrEqual: return order >= 0;
    case Operator::Like: break;
    }
    return false;
}

}  // namespace tiz::db
