#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <variant>

namespace tiz {

// A loosely typed value as a field or a form variable holds it.
// Empty (never assigned), Null (the database NULL), the empty text and 0 are
// four different values: the field helpers depend on telling them apart.
class Value
{
public:
    enum class Kind { Empty, Null, Text, Integer, Double, DateTime, Bool, Bytes };

    Value() = default;  // Empty
    Value(const QString &text) : m_data(text) {}
    Value(const char *text) : m_data(QString::fromUtf8(text)) {}
    Value(int number) : m_data(static_cast<std::int64_t>(number)) {}
    Value(long number) : m_data(static_cast<std::int64_t>(number)) {}
    Value(long long number) : m_data(static_cast<std::int64_t>(number)) {}
    Value(double number) : m_data(number) {}
    Value(bool flag) : m_data(flag) {}
    Value(const QDateTime &when) : m_data(when) {}
    Value(const QDate &day) : m_data(day.startOfDay()) {}
    Value(const QByteArray &bytes) : m_data(bytes) {}

    static Value null();

    Kind kind() const { return static_cast<Kind>(m_data.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isEmptyOrNull() const { return isEmpty() || isNull(); }
    bool isText() const { return kind() == Kind::Text; }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Double; }
    bool isDateTime() const { return kind() == Kind::DateTime; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isBytes() const { return kind() == Kind::Bytes; }

    // Text form: "" for Empty and Null, "True"/"False" for booleans, the
    // shortest exact decimal for numbers (point as separator), ISO-8601 for
    // dates ("yyyy-MM-dd" when the time is midnight).
    QString toText() const;
    // Number: numbers as they are, booleans as -1/0, text through the C
    // locale (surrounding blanks allowed); 0 and *ok=false when not a number.
    double toDouble(bool *ok = nullptr) const;
    std::int64_t toInteger(bool *ok = nullptr) const;
    // True for a true boolean, a non-zero number and the texts "True"/"-1"/"1".
    bool toBool() const;
    // Dates as they are; ISO-8601 texts parsed; invalid otherwise.
    QDateTime toDateTime() const;
    QByteArray toBytes() const;

    // Same kind and same content. Integer 1 and double 1.0 are equal.
    bool operator==(const Value &other) const;
    bool operator!=(const Value &other) const { return !(*this == other); }

private:
    struct NullTag
    {
        bool operator==(const NullTag &) const = default;
    };
    using Data = std::variant<std::monostate, NullTag, QString, std::int64_t, double, QDateTime,
                              bool, QByteArray>;
    explicit Value(NullTag tag) : m_data(tag) {}
    Data m_data;
};

QString kindName(Value::Kind kind);

}  // namespace tiz
