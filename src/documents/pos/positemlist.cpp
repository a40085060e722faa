#include "documents/pos/positemlist.h"

#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/statement.h"

namespace tiz::documents {

PosItemList::~PosItemList()
{
    if (m_observing)
        m_rows.removeObserver(this);
}

namespace {

QString unfilteredSql(const QString &where)
{
    return QStringLiteral("SELECT ProductKey, KeyCode, FullName, InvDescription, SalesPrice, ProductCode, ProdType, "
                          "TaxInv, MethodSales FROM Product%1 ORDER BY KeyCode, FullName")
        .arg(where);
}

// A server hands over the whole result of a query at once: the first
// screen comes from a query of its own, the rest when a scan needs it.
QString firstScreenSql(const QString &sql)
{
    return sql + QStringLiteral(" LIMIT %1").arg(PosItemList::kFirstRows);
}

}  // namespace

// The list's query under `condition` (more than the stored filter's).
QString PosItemList::itemsSql(const QString &condition) const
{
    const QString where = condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
    return m_filtered
        ? QStringLiteral("SELECT CustomerKey AS ProductKey, KeyCode, FullName, CompanyName AS InvDescription, "
                         "SalesPrice, ProductCode, ProdType, Taxable, "
                         "(SELECT MethodSales FROM Product WHERE Product.ProductKey = Stock.CustomerKey) AS MethodSales "
                         "FROM Stock%1 ORDER BY KeyCode, FullName")
              .arg(where)
        : unfilteredSql(where);
}

db::BatchStep PosItemList::unfilteredFirstScreenRead()
{
    return { firstScreenSql(unfilteredSql(QString())), {} };
}

bool PosItemList::open(db::Connection &connection, const lists::SqlCondition &filter)
{
    m_connection = &connection;
    m_filter = filter;
    m_filtered = !filter.isEmpty();
    m_found = PosItem();
    const QString sql = itemsSql(m_filtered ? QStringLiteral("(%1)").arg(filter.text) : QString());
    m_rows.close();
    if (!m_observing) {
        m_rows.addObserver(this);
        m_observing = true;
    }
    m_rows.indexNumbersOf(QStringLiteral("ProductKey"));
    m_rows.readInPages(kFirstRows);
    const bool pageApart = !m_filtered && connection.engine() == db::Engine::Postgres;
    if (m_filtered)
        connection.forgetRead(unfilteredFirstScreenRead());
    m_rows.readFirstPageBy(pageApart ? firstScreenSql(sql) : QString(),
                           QStringLiteral("ProductKey"));
    return m_rows.open(connection, sql, m_filtered ? filter.values : QList<tiz::Value> {});
}

// An item from the columns of the list's query.
PosItem PosItemList::itemFrom(const std::function<tiz::Value(int)> &value) const
{
    PosItem item;
    item.key = std::int32_t(value(0).toInteger());
    item.fullName = value(2).toText();
    item.description = value(3).toText();
    item.price = value(4).toDouble();
    item.prodType = std::int32_t(value(6).toInteger());
    const tiz::Value flag = value(7);
    if (m_filtered)
        item.taxable = flag.toText();
    else
        item.taxable = flag.toInteger() != 0 ? QStringLiteral("Y") : QStringLiteral("N");
    item.methodSales = value(8).toText();
    return item;
}

PosItem PosItemList::current() const
{
    if (m_found.key != 0)
        return m_found;
    if (!m_rows.isOpen() || m_rows.currentRow() < 0)
        return PosItem();
    return itemFrom([this](int column) { return m_rows.value(column); });
}

void PosItemList::forgetFound()
{
    m_found = PosItem();
}

bool PosItemList::isWhole() const
{
    return !m_rows.hasUnreadRows() && !m_rows.readFailed();
}

int PosItemList::startRow()
{
    const int row = m_rows.currentRow();
    return row < 0 ? 0 : row;
}

// The cashier (or a search) moved to another item.
void PosItemList::cursorMoved(int)
{
    if (!m_positioning)
        m_found = PosItem();
}

void PosItemList::makeCurrent(const PosItem &item)
{
    const int row = readRowOf(item.key);
    m_positioning = true;
    if (row >= 0)
        m_rows.setCurrentRow(row);
    m_positioning = false;
    m_found = row >= 0 ? PosItem() : item;
}

int PosItemList::readRowOf(std::int32_t key) const
{
    // Once every row is read the key's index answers; before, asking it
    // would read the rest first.
    if (!m_rows.hasUnreadRows())
        return m_rows.findRowWithNumber(0, key);
    for (int row = 0, read = m_rows.rowsRead(); row < read; ++row)
        if (m_rows.valueAt(row, 0).toInteger() == key)
            return row;
    return -1;
}

void PosItemList::rowsComplete()
{
    if (m_found.key != 0 && !m_rows.hasUnreadRows())
        makeCurrent(m_found);
}

bool PosItemList::findKey(std::int32_t key)
{
    if (m_found.key != 0 && m_found.key == key)
        return true;
    forgetFound();
    if (isEmpty())
        return false;
    if (!isWhole() && m_connection)
        return findKeyWhileComing(key);
    int row = m_rows.findRowWithNumber(0, key, startRow());
    if (row < 0)
        row = m_rows.findRowWithNumber(0, key, 0);
    return row >= 0 && m_rows.setCurrentRow(row);
}

// The rows are still coming (or could not all be read): an item among the
// rows read is taken there, another is asked for by its key, as a code is,
// so that a scan never waits for the rest of the list.
bool PosItemList::findKeyWhileComing(std::int32_t key)
{
    const int row = readRowOf(key);
    if (row >= 0)
        return m_rows.setCurrentRow(row);
    std::vector<Asked> asked;
    if (!askItems(m_filtered ? QStringLiteral("CustomerKey") : QStringLiteral("ProductKey"), 0,
                  tiz::Value(qint64(key)), 1, asked)
        || asked.empty())
        return false;
    makeCurrent(asked.front().item);
    return true;
}

// The list's columns the lookups ask by.
namespace {
constexpr int kKeyCodeColumn = 1;
constexpr int kProductCodeColumn = 5;
}  // namespace

PosItemList::Lookup PosItemList::findCodeInRows(const QString &code)
{
    forgetFound();
    int row = m_rows.findRowWithText(kProductCodeColumn, code, startRow());
    if (row < 0)
        row = m_rows.findRowWithText(kProductCodeColumn, code, 0);
    return row >= 0 && m_rows.setCurrentRow(row) ? Lookup::Found : Lookup::NotFound;
}

bool PosItemList::askItems(const QString &columnName, int column, const tiz::Value &wanted, int most,
                           std::vector<Asked> &found)
{
    QList<tiz::Value> values = m_filtered ? m_filter.values : QList<tiz::Value> {};
    values << wanted;
    const QString condition = QStringLiteral("%1 = ?").arg(columnName);
    QString sql = itemsSql(m_filtered ? QStringLiteral("(%1) AND %2").arg(m_filter.text, condition) : condition);
    if (most > 0)
        sql = m_connection->dialect().limit(sql, most);
    db::Statement rows = m_connection->prepare(sql, db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec(values))
        return false;
    while (rows.next())
        found.push_back({ itemFrom([&rows](int index) { return rows.value(index); }), rows.value(column).toText() });
    return !rows.failed();
}

PosItemList::Lookup PosItemList::findCode(const QString &code)
{
    const QString wanted = code.trimmed();
    if (isEmpty() || wanted.isEmpty())
        return Lookup::NotFound;
    if (isWhole() || !m_connection)
        return findCodeInRows(wanted);
    // The rows are still coming (or could not all be read): the code's own
    // query answers.
    std::vector<Asked> asked;
    if (!askItems(QStringLiteral("ProductCode"), kProductCodeColumn, tiz::Value(wanted), 0, asked))
        return Lookup::Failed;
    std::vector<PosItem> found;
    // The database compares without regard to case; the list's search as the code stands.
    for (const Asked &one : asked)
        if (one.matched == wanted)
            found.push_back(one.item);
    if (found.empty())
        return Lookup::NotFound;
    makeCurrent(firstFromCurrentRow(found));
    return Lookup::Found;
}

// Items sharing a code, in the list's order: the rows read are the list's
// first, so one not read yet comes after every row read, and the first at
// or after the current row is told without reading the rest; none at or
// after it: the first from the top.
const PosItem &PosItemList::firstFromCurrentRow(const std::vector<PosItem> &found)
{
    const int from = startRow();
    for (const PosItem &item : found) {
        const int row = readRowOf(item.key);
        if (row < 0 || row >= from)
            return item;
    }
    return found.front();
}

PosItemList::Lookup PosItemList::findDepartmentInRows(const QString &department)
{
    int row = m_rows.findRowWithText(kKeyCodeColumn, department, startRow());
    if (row < 0)
        row = m_rows.findRowWithText(kKeyCodeColumn, department, 0);
    return row >= 0 && m_rows.setCurrentRow(row) ? Lookup::Found : Lookup::NotFound;
}

PosItemList::Lookup PosItemList::findDepartment(const QString &department)
{
    forgetFound();
    if (isEmpty() || department.isEmpty())
        return Lookup::NotFound;
    if (isWhole() || !m_connection)
        return findDepartmentInRows(department);
    // An item of the department is current already: it stays.
    const int row = m_rows.currentRow();
    if (row >= 0 && m_rows.valueAt(row, kKeyCodeColumn).toText() == department)
        return Lookup::Found;
    // The rows are still coming: the department's first item is asked for.
    // The list's items of one department follow each other in its order,
    // so its first is the one found from any row outside it.
    std::vector<Asked> asked;
    if (!askItems(QStringLiteral("KeyCode"), kKeyCodeColumn, tiz::Value(department), 1, asked))
        return Lookup::Failed;
    if (asked.empty())
        return Lookup::NotFound;
    // Departments told apart only by case mix in the database's order:
    // only the whole list tells which comes first.
    if (asked.front().matched != department)
        return findDepartmentInRows(department);
    makeCurrent(asked.front().item);
    return Lookup::Found;
}

}  // namespace tiz::documents
