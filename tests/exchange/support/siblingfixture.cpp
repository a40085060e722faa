#include "siblingfixture.h"

#include "mdbtoolsreadback.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <stdexcept>

namespace tiz::testsupport {

namespace siblingfixture_detail {

JetColumn jetColumn(const db::ColumnInfo &column)
{
    switch (column.kind) {
    case Value::Kind::Bool:
        return { column.name, JetType::Boolean };
    case Value::Kind::Integer:
        return { column.name, JetType::Long };
    case Value::Kind::Double:
        return { column.name, JetType::Currency };
    case Value::Kind::DateTime:
        return { column.name, JetType::DateTime };
    default:
        // The sibling's texts are wider than ours: its longer values must
        // be cut or refused here.
        if (column.definedSize > 0 && column.definedSize <= 255)
            return { column.name, JetType::Text, 255 };
        return { column.name, JetType::Memo };
    }
}

// What only the sibling keeps: names where this system keeps keys.
std::vector<JetColumn> siblingOnly(const QString &table)
{
    const QString t = table.toLower();
    if (t == QLatin1String("sorder") || t == QLatin1String("invoice") || t == QLatin1String("porder")
        || t == QLatin1String("receiver"))
        return { { QStringLiteral("Terms"), JetType::Text, 50 } };
    if (t == QLatin1String("payment") || t == QLatin1String("paymentven"))
        return { { QStringLiteral("PaymentKind"), JetType::Text, 50 } };
    return {};
}

} // namespace siblingfixture_detail

void SiblingFixture::addTable(const QString &name, const std::vector<SiblingRow> &rows,
    const std::vector<JetColumn> &extra, const QStringList &columns)
{
    db::Statement query = m_schema.prepare(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(name));
    if (!query.exec())
        throw std::runtime_error("no such table here");
    Table table { name, {}, rows };
    for (int i = 0; i < query.columnCount(); ++i) {
        const db::ColumnInfo &column = query.column(i);
        if (!columns.isEmpty() && !columns.contains(column.name, Qt::CaseInsensitive))
            continue;
        table.columns.push_back(siblingfixture_detail::jetColumn(column));
    }
    for (const JetColumn &column : extra) {
        bool present = false;
        for (const JetColumn &existing : table.columns)
            present = present || existing.name.compare(column.name, Qt::CaseInsensitive) == 0;
        if (!present)
            table.columns.push_back(column);
    }
    for (auto it = m_tables.begin(); it != m_tables.end(); ++it) {
        if (it->name == name) {
            m_tables.erase(it);
            break;
        }
    }
    m_tables.push_back(std::move(table));
}

void SiblingFixture::addAllTables()
{
    // The company row: the columns the sibling keeps of it.
    addTable(QStringLiteral("Company"), {}, {},
        { "CompanyKey", "CompanyNomer", "CompanyName", "ShortName", "Type", "PaymentTerm", "BillingAddress1",
            "BillingAddress2", "BillingAddress3", "BillingAddress4", "ShippAddress1", "ShippAddress2",
            "ShippAddress3", "ShippAddress4", "Phone1", "Phone2", "Email", "PrintNotesInv", "PrintNotesSt",
            "Comments", "Salesperson", "TaxRate", "TaxInv", "TaxPO", "BarCode", "SMTP", "DefaultEmail",
            "FileOpen", "DataProvider", "ServerName", "AdminName", "AdminPwd" });
    for (const char *name : { "Vendor", "Customer", "Product", "SOrder", "OrderDetail", "Invoice",
             "InvoiceDetail", "POrder", "POrderDetail", "Receiver", "ReceiverDetail", "PaymentVen",
             "PaymentDetailVen", "Payment", "PaymentDetail", "Estimate", "EstimateDetail" }) {
        const QString table = QString::fromLatin1(name);
        addTable(table, {}, siblingfixture_detail::siblingOnly(table));
    }
}

void SiblingFixture::setRows(const QString &table, const std::vector<SiblingRow> &rows)
{
    for (Table &existing : m_tables)
        if (existing.name == table)
            existing.rows = rows;
}

void SiblingFixture::removeColumn(const QString &table, const QString &column)
{
    for (Table &existing : m_tables) {
        if (existing.name != table)
            continue;
        for (auto it = existing.columns.begin(); it != existing.columns.end(); ++it) {
            if (it->name.compare(column, Qt::CaseInsensitive) == 0) {
                existing.columns.erase(it);
                break;
            }
        }
    }
}

void SiblingFixture::rebuild()
{
    m_writer = Jet4Writer();
    for (const Table &table : m_tables) {
        JetTable jet { table.name, table.columns, {} };
        for (const SiblingRow &row : table.rows) {
            std::vector<Value> values;
            for (const JetColumn &column : table.columns) {
                Value value = Value::null();
                for (auto it = row.constBegin(); it != row.constEnd(); ++it)
                    if (it.key().compare(column.name, Qt::CaseInsensitive) == 0)
                        value = it.value();
                values.push_back(value);
            }
            jet.rows.push_back(std::move(values));
        }
        m_writer.addTable(std::move(jet));
    }
}

QString SiblingFixture::write(const QString &path)
{
    rebuild();
    return WriteAndReadBack(m_writer, path);
}

} // namespace tiz::testsupport
