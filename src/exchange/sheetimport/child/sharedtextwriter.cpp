#include "exchange/sheetimport/child/sharedtextwriter.h"

#include "exchange/sheetimport/child/sheetfootprint.h"
#include "platform/db/rows/valuestream.h"

#include <QDataStream>

namespace tiz::sheetimport {

bool SharedTextWriter::write(const QString &text)
{
    // Cells that share one text in memory are known without reading it
    // again: a long text in many cells is not compared cell by cell.
    const auto same = m_numbersByStorage.constFind(text.constData());
    if (same != m_numbersByStorage.cend() && same->second.size() == text.size()) {
        m_out << same->first;
        return true;
    }
    const auto found = m_numbers.constFind(text);
    if (found != m_numbers.cend()) {
        // Met again: from here on this storage is known by where it is. A
        // text met once (every value of a text file, as a rule) is never
        // kept twice over.
        m_numbersByStorage.insert(text.constData(), { *found, text });
        m_out << *found;
        return true;
    }
    const quint32 number = quint32(m_numbers.size());
    m_numbers.insert(text, number);
    m_out << number << text;
    return m_footprint.takeText(text.size());
}

bool SharedTextWriter::write(const Value &value)
{
    if (value.kind() != Value::Kind::Text) {
        ValueStream::write(m_out, value);
        return true;
    }
    m_out << quint8(value.kind());
    return write(value.toText());
}

}  // namespace tiz::sheetimport
