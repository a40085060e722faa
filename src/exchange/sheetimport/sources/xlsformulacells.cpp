#include "exchange/sheetimport/sources/xlsformulacells.h"

#include "exchange/sheetimport/sources/biff/compoundfile.h"
#include "exchange/sheetimport/sources/biff/littleendian.h"

#include <QFile>
#include <bit>
#include <optional>

namespace tiz::sheetimport {

namespace {

constexpr qsizetype kMaxFile = qsizetype(1) << 30;
constexpr quint16 kFormulaRecord = 0x0006;
constexpr quint16 kStringRecord = 0x0207;
constexpr quint16 kContinueRecord = 0x003C;
constexpr quint16 kBoolErrRecord = 0x0205;
constexpr quint16 kBoundSheetRecord = 0x0085;
constexpr quint16 kEofRecord = 0x000A;
constexpr quint16 kDimensionsRecord = 0x0200;
constexpr quint16 kSharedFormulaRecord = 0x04BC;
constexpr quint16 kArrayRecord = 0x0221;
constexpr quint16 kTableRecord = 0x0236;

quint16 u16(const QByteArray &bytes, qsizetype at)
{
    return LittleEndian::u16(bytes, at);
}

// A STRING record's text, with the CONTINUE records that carry the rest of
// a long one. BIFF8: a 16-bit length, a flags byte and 8- or 16-bit
// characters (each continuation starts with a flags byte of its own);
// BIFF5: a 16-bit length and 8-bit characters. Nothing when the records
// hold fewer characters than the length says.
std::optional<QString> stringRecord(const std::vector<QByteArray> &parts, bool biff8)
{
    if (parts.empty() || parts.front().size() < (biff8 ? 3 : 2))
        return std::nullopt;
    const qsizetype length = u16(parts.front(), 0);
    QString text;
    text.reserve(length);
    for (std::size_t p = 0; p < parts.size() && text.size() < length; ++p) {
        const QByteArray &part = parts[p];
        qsizetype at = p == 0 ? 2 : 0;
        bool wide = false;
        if (biff8) {
            if (at >= part.size())
                continue;
            wide = part.at(at) & 0x01;
            ++at;
        }
        for (; text.size() < length && at + (wide ? 2 : 1) <= part.size(); at += wide ? 2 : 1)
            text += wide ? QChar(u16(part, at)) : QChar(quint8(part.at(at)));
    }
    if (text.size() < length)
        return std::nullopt;
    return text;
}

// An error as the spreadsheet shows it, by the code the file stores.
QString errorText(quint8 code)
{
    static const std::pair<quint8, const char *> kErrors[] = {
        { 0x00, "#NULL!" }, { 0x07, "#DIV/0!" }, { 0x0F, "#VALUE!" }, { 0x17, "#REF!" },
        { 0x1D, "#NAME?" }, { 0x24, "#NUM!" },   { 0x2A, "#N/A" },    { 0x2B, "#GETTING_DATA" },
    };
    for (const auto &[known, text] : kErrors)
        if (known == code)
            return QString::fromLatin1(text);
    return QStringLiteral("#ERROR %1").arg(code);
}

}  // namespace

QByteArray XlsFormulaCells::workbookStream(const QByteArray &file, QString *damage)
{
    const CompoundFile compound(file);
    QByteArray stream = compound.stream(QStringLiteral("Workbook"));
    if (stream.isEmpty())
        stream = compound.stream(QStringLiteral("Book"));
    if (damage)
        *damage = compound.damage();
    return stream;
}

bool XlsFormulaCells::read(const QString &path)
{
    m_sheets.clear();
    m_damage.clear();
    m_declaredCells = 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFile)
        return false;
    const QByteArray stream = workbookStream(file.readAll(), &m_damage);
    if (stream.isEmpty() || !m_damage.isEmpty())
        return false;
    readSheets(stream);
    return m_damage.isEmpty();
}

const XlsFormulaCells::Sheet &XlsFormulaCells::sheet(int index) const
{
    static const Sheet none;
    return index >= 0 && std::size_t(index) < m_sheets.size() ? m_sheets[std::size_t(index)] : none;
}

// The sheets' BOF positions from the BOUNDSHEET records, and the cell
// formats, of the workbook globals.
std::vector<quint32> XlsFormulaCells::readGlobals(const QByteArray &stream, bool biff8, BiffCellFormats &formats)
{
    std::vector<quint32> starts;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 type = u16(stream, at);
        const quint16 length = u16(stream, at + 2);
        if (type == kBoundSheetRecord)
            starts.push_back(LittleEndian::u32(stream, at + 4));
        else
            formats.take(type, stream.mid(at + 4, length), biff8);
        if (type == kEofRecord)
            break;
        at += 4 + length;
    }
    return starts;
}

void XlsFormulaCells::readSheets(const QByteArray &stream)
{
    const bool biff8 = u16(stream, 4) == 0x0600; // the first BOF's version
    BiffCellFormats formats;
    const std::vector<quint32> starts = readGlobals(stream, biff8, formats);
    // The sheets of a sound workbook follow one another, so that reading
    // them all passes over the stream once; sheets that overlap again and
    // again would make the reading grow with their number times the stream.
    qsizetype budget = 2 * stream.size();
    for (const quint32 start : starts) {
        m_sheets.push_back(readSheet(stream, start, biff8, formats, budget));
        if (budget < 0) {
            m_sheets.clear();
            m_damage = QStringLiteral("its sheets overlap one another");
            return;
        }
    }
}

// A formula's cell: its number through the cell's format, as a plain cell
// of that format reads; a boolean; an empty text; an error as its text,
// with no value the import takes.
// A text result follows in a STRING record (*text is then set).
XlsFormulaCells::Cell XlsFormulaCells::formulaCell(const QByteArray &data, const BiffCellFormats &formats, bool *text)
{
    Cell cell;
    *text = false;
    const bool special = u16(data, 12) == 0xFFFF;
    const int kind = quint8(data.at(6));
    if (!special) {
        cell.value = formats.value(u16(data, 4), std::bit_cast<double>(LittleEndian::number(data, 6, 8)));
        cell.hasValue = true;
    } else if (kind == 0) {
        *text = true;
        cell.formulaNote = QStringLiteral("a formula whose text result the file does not hold");
    } else if (kind == 1) {
        cell.value = Value(data.at(8) != 0);
        cell.hasValue = true;
    } else if (kind == 3) {
        cell.value = Value(QString());
        cell.hasValue = true;
    } else {
        // Kept as the error's text, so that the reason a row is left out
        // shows it.
        cell.value = Value(errorText(quint8(data.at(8))));
        cell.formulaNote = QStringLiteral("a formula whose result is an error");
    }
    return cell;
}

XlsFormulaCells::Sheet XlsFormulaCells::readSheet(const QByteArray &stream, quint32 start, bool biff8,
                                                  const BiffCellFormats &formats, qsizetype &budget)
{
    Sheet cells;
    std::optional<std::pair<int, int>> pendingString; // a formula whose text result follows
    std::vector<QByteArray> stringParts;
    const auto takeString = [&] {
        if (!pendingString)
            return;
        Cell &cell = cells[*pendingString];
        if (const std::optional<QString> text = stringRecord(stringParts, biff8)) {
            cell.value = Value(*text);
            cell.hasValue = true;
            cell.formulaNote.clear();
        } else if (!stringParts.empty()) {
            cell.formulaNote = QStringLiteral("a formula whose text result is cut short in the file");
        }
        pendingString.reset();
        stringParts.clear();
    };
    for (qsizetype at = start; at + 4 <= stream.size();) {
        const quint16 type = u16(stream, at);
        const quint16 length = u16(stream, at + 2);
        const QByteArray data = stream.mid(at + 4, length);
        at += 4 + length;
        budget -= 4 + length;
        if (budget < 0)
            return {};
        if (type == kContinueRecord && !stringParts.empty()) {
            stringParts.push_back(data);
            continue;
        }
        if (type == kStringRecord && pendingString && stringParts.empty()) {
            stringParts.push_back(data);
            continue;
        }
        // A shared or array formula's own record may stand between a
        // formula and the STRING record of its text.
        if (pendingString && stringParts.empty()
            && (type == kSharedFormulaRecord || type == kArrayRecord || type == kTableRecord))
            continue;
        takeString();
        if (type == kEofRecord) // the sheet ends
            break;
        const std::pair<int, int> place { u16(data, 0), u16(data, 2) };
        if (type == kDimensionsRecord) {
            const quint64 rows = biff8 ? LittleEndian::u32(data, 4) : u16(data, 2);
            m_declaredCells += rows * u16(data, biff8 ? 10 : 6);
        } else if (type == kFormulaRecord && data.size() >= 14) {
            bool text = false;
            cells[place] = formulaCell(data, formats, &text);
            if (text)
                pendingString = place;
        } else if (type == kBoolErrRecord && data.size() >= 8) {
            Cell cell;
            if (data.at(7) == 0) {
                cell.value = Value(data.at(6) != 0);
                cell.hasValue = true;
            } else {
                cell.value = Value(errorText(quint8(data.at(6))));
                cell.formulaNote = QStringLiteral("an error value");
            }
            cells[place] = cell;
        }
    }
    takeString();
    return cells;
}

}  // namespace tiz::sheetimport
