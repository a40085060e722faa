/*
 * Serializes a Value as one byte holding its kind, then its payload in QDataStream's own format,
 * with no payload for Empty and Null. read reverses this, so writer and reader must agree on
 * Value::Kind's numbering and the stream's version.
 */
#include "platform/db/rows/valuestream.h"

#include <QDataStream>

namespace tiz {

void ValueStream::write(QDataStream &out, const Value &value)
{
    out << static_cast<quint8>(value.kind());
    switch (value.kind()) {
    case Value::Kind::Empty:
    case Value::Kind::Null:
        break;
    case Value::Kind::Text:
        out << value.toText();
        break;
    case Value::Kind::Integer:
        // A fixed 64-bit integer, so the stream does not depend on the width of the platform's
        // integer types.
        out << static_cast<qint64>(value.toInteger());
        break;
    case Value::Kind::Double:
        out << value.toDouble();
        break;
    case Value::Kind::DateTime:
        out << value.toDateTime();
        break;
    case Value::Kind::Bool:
        out << value.toBool();
        break;
    case Value::Kind::Bytes:
        out << value.toBytes();
        break;
    }
}

bool ValueStream::read(QDataStream &in, Value *value)
{
    quint8 kind = 0;
    in >> kind;
    switch (static_cast<Value::Kind>(kind)) {
    case Value::Kind::Empty:
        *value = Value();
        break;
    case Value::Kind::Null:
        *value = Value::null();
        break;
    case Value::Kind::Text: {
        QString text;
        in >> text;
        *value = Value(text);
        break;
    }
    case Value::Kind::Integer: {
        qint64 number = 0;
        in >> number;
        *value = Value(static_cast<long long>(number));
        break;
    }
    case Value::Kind::Double: {
        double number = 0;
        in >> number;
        *value = Value(number);
        break;
    }
    case Value::Kind::DateTime: {
        QDateTime when;
        in >> when;
        *value = Value(when);
        break;
    }
    case Value::Kind::Bool: {
        bool flag = false;
        in >> flag;
        *value = Value(flag);
        break;
    }
    case Value::Kind::Bytes: {
        QByteArray bytes;
        in >> bytes;
        *value = Value(bytes);
        break;
    }
    // A byte naming no known kind stops the read with false and leaves *value unchanged.
    default:
        return false;
    }
    // A stream cut short leaves a status other than Ok, so this is false even though *value was
    // already assigned a default payload.
    return in.status() == QDataStream::Ok;
}

}  // namespace tiz
