#include "documents/frame/save/linerewrite.h"

#include "core/values/fieldvalues.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"

#include <QStringList>

namespace tiz::documents {

namespace {

    const char *const kColumns[LineRewrite::ColumnCount] = {
        "ProductCode", "Description", "Taxable", "Quantity", "UnitPrice", "Extention", "ProductKey", "InvNomer",
        "Serial", "OrdDetKey", "Warehouse", "VendorK", "ItemType", "PrintItemsGroup", "Warranty", "Status",
    };

    bool isInventoryLine(const tiz::Value &itemType)
    {
        const double type = Module1::NumOrZero(Module1::FieldNum(itemType));
        return type == 2 || type == 4 || type == 12;
    }

    bool isBlank(const LineRewrite::Line &line)
    {
        auto blankText = [&line](int column) {
            return Module1::FieldText(line[column]).toText().trimmed().isEmpty();
        };
        auto zero = [&line](int column) { return Module1::NumOrZero(Module1::FieldNum(line[column])) == 0; };
        return blankText(LineRewrite::ProductCode) && blankText(LineRewrite::Description)
               && zero(LineRewrite::Quantity) && zero(LineRewrite::UnitPrice);
    }

    tiz::Value locationOrOne(const tiz::Value &warehouse)
    {
        const double key = Module1::NumOrZero(Module1::FieldNum(warehouse));
        return key == 0 ? tiz::Value(1) : warehouse;
    }

}  // namespace

const char *LineRewrite::columnName(int column)
{
    return kColumns[column];
}

LineRewrite LineRewrite::fromGrid(const db::Recordset &lines, const LineHeader &header)
{
    LineRewrite rewrite;
    if (!lines.isOpen())
        return rewrite;
    int source[ColumnCount];
    for (int c = 0; c < ColumnCount; ++c)
        source[c] = lines.fieldIndex(QLatin1String(kColumns[c]));
    const tiz::Value status = Module1::FieldNum(header.status);
    rewrite.m_lines.reserve(size_t(lines.recordCount()));
    for (int row = 0; row < lines.recordCount(); ++row) {
        Line line(ColumnCount);
        for (int c = 0; c < ColumnCount; ++c)
            line[c] = source[c] >= 0 ? lines.valueAt(row, source[c]) : tiz::Value::null();
        // Number columns hold 0 where the grid left nothing (the tables'
        // default; their flags are never Null).
        for (int c : { Quantity, UnitPrice, Extention, ProductKey, OrdDetKey, VendorK, ItemType, PrintItemsGroup })
            if (line[c].isEmptyOrNull())
                line[c] = tiz::Value(0);
        line[InvNomer] = header.number;
        if (!header.itemLocation && isInventoryLine(line[ItemType]))
            line[Warehouse] = locationOrOne(header.warehouse);
        line[Warehouse] = locationOrOne(line[Warehouse]);
        line[Status] = status;
        rewrite.m_lines.push_back(std::move(line));
    }
    if (!rewrite.m_lines.empty() && isBlank(rewrite.m_lines.back()))
        rewrite.m_lines.pop_back();
    return rewrite;
}

bool LineRewrite::write(db::Connection &connection, const QString &table,
                        const std::optional<QString> &storedNumber) const
{
    std::vector<std::int64_t> stored;
    if (storedNumber) {
        db::Statement keys = connection.prepare(
            QStringLiteral("SELECT InvDetKey FROM %1 WHERE InvNomer = ? ORDER BY InvDetKey").arg(table),
            db::Connection::StatementUse::Once);
        if (!keys.isValid() || !keys.exec({ *storedNumber }))
            return false;
        while (keys.next())
            stored.push_back(keys.value(0).toInteger());
        if (keys.failed())
            return false;
    }
    QStringList assignments, names, marks;
    for (const char *column : kColumns) {
        assignments << QStringLiteral("%1 = ?").arg(QLatin1String(column));
        names << QLatin1String(column);
        marks << QStringLiteral("?");
    }
    const size_t reused = std::min(stored.size(), m_lines.size());
    if (reused > 0) {
        db::Statement update = connection.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE InvDetKey = ?")
                                                      .arg(table, assignments.join(QStringLiteral(", "))));
        if (!update.isValid())
            return false;
        for (size_t i = 0; i < reused; ++i) {
            QList<tiz::Value> values(m_lines[i].begin(), m_lines[i].end());
            values << tiz::Value(stored[i]);
            if (!update.exec(values))
                return false;
        }
    }
    if (m_lines.size() > reused) {
        db::Statement insert = connection.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                      .arg(table, names.join(QStringLiteral(", ")),
                                                           marks.join(QStringLiteral(", "))));
        if (!insert.isValid())
            return false;
        for (size_t i = reused; i < m_lines.size(); ++i)
            if (!insert.exec(QList<tiz::Value>(m_lines[i].begin(), m_lines[i].end())))
                return false;
    }
    if (stored.size() > reused) {
        db::Statement remove = connection.prepare(QStringLiteral("DELETE FROM %1 WHERE InvDetKey = ?").arg(table));
        if (!remove.isValid())
            return false;
        for (size_t i = reused; i < stored.size(); ++i)
            if (!remove.exec({ tiz::Value(stored[i]) }))
                return false;
    }
    return true;
}

}  // namespace tiz::documents
