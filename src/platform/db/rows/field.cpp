#include "platform/db/rows/field.h"

#include "platform/db/recordset.h"
#include "platform/db/rows/recordsetdata_p.h"

namespace tiz::db {

bool Field::isValid() const
{
    return m_recordset && m_index >= 0 && m_index < m_recordset->fieldCount();
}

QString Field::name() const
{
    return isValid() ? m_recordset->column(m_index).name : QString();
}

DataType Field::type() const
{
    return isValid() ? m_recordset->column(m_index).type : DataType::Empty;
}

int Field::definedSize() const
{
    return isValid() ? m_recordset->column(m_index).definedSize : 0;
}

qsizetype Field::actualSize() const
{
    const Value current = value();
    if (current.isEmptyOrNull())
        return 0;
    if (current.isBytes())
        return current.toBytes().size();
    return current.toText().size();
}

Value Field::value() const
{
    return isValid() ? m_recordset->value(m_index) : Value();
}

Value Field::originalValue() const
{
    return isValid() ? m_recordset->originalValue(m_index) : Value();
}

bool Field::setValue(const Value &value)
{
    if (!isValid())
        return m_recordset && m_recordset->fail(QStringLiteral("The rowset has no such column."));
    return m_recordset->setValue(m_index, value);
}

QByteArray Field::getChunk(qsizetype size)
{
    if (!isValid() || size <= 0)
        return {};
    RecordsetData &data = *m_recordset->d;
    const Bookmark row = m_recordset->bookmark();
    if (data.chunkRow != row || data.chunkColumn != m_index) {
        data.chunkRow = row;
        data.chunkColumn = m_index;
        data.chunkOffset = 0;
    }
    const QByteArray bytes = value().toBytes();
    const QByteArray piece = bytes.mid(data.chunkOffset, size);
    data.chunkOffset += piece.size();
    return piece;
}

bool Field::appendChunk(const QByteArray &bytes)
{
    if (!isValid())
        return false;
    RecordsetData &data = *m_recordset->d;
    const bool first = data.editMode == EditMode::None || data.editRow != m_recordset->bookmark()
                       || !data.appendedColumns.contains(m_index);
    const QByteArray combined = first ? bytes : value().toBytes() + bytes;
    if (!m_recordset->setValue(m_index, Value(combined)))
        return false;
    data.appendedColumns.insert(m_index);
    return true;
}

}  // namespace tiz::db
