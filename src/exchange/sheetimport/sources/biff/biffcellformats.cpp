#include "exchange/sheetimport/sources/biff/biffcellformats.h"

#include "exchange/sheetimport/sources/biff/littleendian.h"

#include <cmath>

namespace tiz::sheetimport {

namespace {

constexpr quint16 kFormatRecord = 0x041E;
constexpr quint16 kXfRecord = 0x00E0;
constexpr quint16 kDateModeRecord = 0x0022;
// The last day a workbook can hold (9999-12-31 in the 1900 system).
constexpr double kLastSerial = 2958465.0;

// The formats built into every workbook that show dates and times.
BiffCellFormats::Shown builtInShown(quint16 format)
{
    using Shown = BiffCellFormats::Shown;
    if (format >= 14 && format <= 17)
        return Shown::Date;
    if ((format >= 18 && format <= 21) || (format >= 45 && format <= 47))
        return Shown::Time;
    if (format == 22)
        return Shown::DateTime;
    return Shown::Number;
}

// A FORMAT record's code: BIFF8 a 16-bit length, a flags byte and 8- or
// 16-bit characters; BIFF5 an 8-bit length and 8-bit characters.
QString recordFormatCode(const QByteArray &data, bool biff8)
{
    if (!biff8) {
        const qsizetype length = qMin<qsizetype>(quint8(data.size() > 2 ? data.at(2) : 0), data.size() - 3);
        return length > 0 ? QString::fromLatin1(data.constData() + 3, length) : QString();
    }
    const qsizetype length = LittleEndian::u16(data, 2);
    const bool wide = data.size() > 4 && (data.at(4) & 0x01);
    QString code;
    for (qsizetype i = 0; i < length; ++i) {
        const qsizetype at = 5 + (wide ? 2 * i : i);
        if (at + (wide ? 2 : 1) > data.size())
            break;
        code += wide ? QChar(LittleEndian::u16(data, at)) : QChar(quint8(data.at(at)));
    }
    return code;
}

}  // namespace

void BiffCellFormats::take(quint16 type, const QByteArray &data, bool biff8)
{
    if (type == kFormatRecord && data.size() >= 3)
        m_formats.insert(LittleEndian::u16(data, 0), shownBy(recordFormatCode(data, biff8)));
    else if (type == kXfRecord && data.size() >= 4)
        m_xfFormats.push_back(LittleEndian::u16(data, 2));
    else if (type == kDateModeRecord && data.size() >= 2)
        m_from1904 = LittleEndian::u16(data, 0) == 1;
}

BiffCellFormats::Shown BiffCellFormats::shown(quint16 xf) const
{
    if (xf >= m_xfFormats.size())
        return Shown::Number;
    const quint16 format = m_xfFormats[xf];
    const auto defined = m_formats.constFind(format);
    return defined != m_formats.cend() ? *defined : builtInShown(format);
}

Value BiffCellFormats::value(quint16 xf, double number) const
{
    const Shown how = shown(xf);
    if (how == Shown::Number || !std::isfinite(number) || number < 0 || number > kLastSerial)
        return Value(number);
    qint64 days = qint64(std::floor(number));
    qint64 seconds = std::llround((number - double(days)) * 86400.0);
    if (seconds == 86400) {
        ++days;
        seconds = 0;
    }
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    if (how == Shown::Time)
        return Value(time.toString(QStringLiteral("HH:mm:ss")));
    // Day 1 of the 1900 system is 1900-01-01, and day 60 the 29 February
    // that year did not have: from day 61 on, days count from 1899-12-30.
    const QDate day = m_from1904 ? QDate(1904, 1, 1).addDays(days)
                      : days < 61 ? QDate(1899, 12, 31).addDays(days)
                                  : QDate(1899, 12, 30).addDays(days);
    if (how == Shown::Date)
        return Value(day);
    return Value(QDateTime(day, time));
}

// Quoted and escaped text, colours and conditions in brackets and the
// section for texts show no part of a date; what is left shows a date when
// it holds a day, a month or a year, a time when it holds hours or seconds.
BiffCellFormats::Shown BiffCellFormats::shownBy(const QString &formatCode)
{
    bool date = false;
    bool time = false;
    bool quoted = false;
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar c = formatCode.at(i).toLower();
        if (quoted) {
            quoted = c != QLatin1Char('"');
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i; // the next character is shown as it stands
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = formatCode.indexOf(QLatin1Char(']'), i);
            const QString inside = formatCode.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
            // [h], [mm], [ss]: hours, minutes or seconds elapsed
            if (!inside.isEmpty() && inside.count(inside.at(0)) == inside.size()
                && QStringLiteral("hms").contains(inside.at(0)))
                time = true;
            if (end < 0)
                break;
            i = end;
        } else if (c == QLatin1Char(';')) {
            break; // the first section decides
        } else if (c == QLatin1Char('d') || c == QLatin1Char('y') || c == QLatin1Char('m')) {
            date = true;
        } else if (c == QLatin1Char('h') || c == QLatin1Char('s')) {
            time = true;
        }
    }
    if (date && time) {
        // "mm" beside hours or seconds is minutes, not a month.
        QString rest = formatCode.toLower();
        rest.remove(QLatin1Char('"'));
        const bool onlyMinutes = !rest.contains(QLatin1Char('d')) && !rest.contains(QLatin1Char('y'));
        return onlyMinutes ? Shown::Time : Shown::DateTime;
    }
    if (date)
        return Shown::Date;
    return time ? Shown::Time : Shown::Number;
}

}  // namespace tiz::sheetimport
