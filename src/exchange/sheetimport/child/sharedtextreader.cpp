/*
 * Rebuilds the texts and cell values SharedTextWriter wrote. Each text comes as a number: one
 * below the count of texts read so far names an earlier text, one equal to it is followed by a new
 * text that is charged to the footprint and kept, and a larger one is damage.
 */
#include "exchange/sheetimport/child/sharedtextreader.h"

#include "exchange/sheetimport/child/sheetfootprint.h"
#include "platform/db/rows/valuestream.h"

#include <QDataStream>
#include <QIODevice>

namespace tiz::sheetimport {

SharedTextReader::Result SharedTextReader::read(QString *text)
{
    quint32 number = 0;
    m_in >> number;
    if (m_in.status() != QDataStream::Ok || number > m_texts.size())
        return Result::Damaged;
    if (number < m_texts.size()) {
        *text = m_texts[number];
        return Result::Read;
    }
    QString first;
    m_in >> first;
    if (m_in.status() != QDataStream::Ok)
        return Result::Damaged;
    if (!m_footprint.takeText(first.size()))
        return Result::PastBound;
    m_texts.push_back(first);
    *text = std::move(first);
    return Result::Read;
}

SharedTextReader::Result SharedTextReader::read(Value *value)
{
    char kind = 0;
    if (m_in.device()->peek(&kind, 1) != 1)
        return Result::Damaged;
    // The kind byte is only peeked, so ValueStream reads any other value whole; for a text it is
    // skipped here and the shared number follows.
    if (Value::Kind(quint8(kind)) != Value::Kind::Text)
        return ValueStream::read(m_in, value) ? Result::Read : Result::Damaged;
    m_in.skipRawData(1);
    QString text;
    const Result result = read(&text);
    if (result == Result::Read)
        *value = Value(std::move(text));
    return result;
}

}  // namespace tiz::sheetimport
