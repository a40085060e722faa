#include "exchange/previousdb/openingreceipt.h"

#include "core/balances/balancekeeper.h"
#include "core/connection/companysettings.h"
#include "core/numbering/lastnumberraise.h"
#include "core/numbering/numberholds.h"
#include "core/numbering/numbering.h"
#include "core/stock/itemkeyset.h"
#include "core/stock/itemrowslock.h"
#include "core/stock/linelocation.h"
#include "core/values/lookups.h"
#include "core/values/decimals/money.h"
#include "db/storednumber.h"
#include "db/views/locationname.h"
#include "db/views/viewsql.h"
#include "exchange/previousdb/sourcefailure.h"
#include "exchange/previousdb/sourcepieces.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

namespace tiz::previousdb {

namespace openingreceipt_detail {

using tiz::ViewSql;

QString errorOf(const db::Connection &connection)
{
    const ProviderErrors &errors = connection.errors();
    return errors.isEmpty() ? QStringLiteral("The database gave no reason.")
                            : errors.first().description;
}

// Received minus sold per location and item, counting only lines whose
// status is below 2 or empty, for every pair that moved: one pass over each
// line table, whatever indexes the file has, and only numbers read. Read
// from the base tables, never through a view, whose text is the file's own.
QString movedStock()
{
    return QStringLiteral(
        "SELECT Moves.Warehouse, Moves.ProductKey, COALESCE(SUM(Moves.Received), 0) - COALESCE(SUM(Moves.Sold), 0) "
        "FROM (SELECT Warehouse, ProductKey, ToDayReceiv AS Received, 0 AS Sold FROM ReceiverDetail "
        "WHERE Status < 2 OR Status IS NULL "
        "UNION ALL SELECT Warehouse, ProductKey, 0, Quantity FROM InvoiceDetail "
        "WHERE Status < 2 OR Status IS NULL) Moves "
        "WHERE Moves.Warehouse IS NOT NULL AND Moves.ProductKey IS NOT NULL "
        "GROUP BY Moves.Warehouse, Moves.ProductKey");
}

// The items the lines are on, a piece at a time in the order of their key.
SourcePieces::Read itemsRead(tiz::db::Engine engine)
{
    const QString columns = QStringLiteral("ProductKey, FullName, InvDescription, YourCost, %1 AS Taxable")
        .arg(ViewSql(engine).whenZero(QStringLiteral("TaxInv"), QStringLiteral("'N'"), QStringLiteral("'Y'")));
    QList<SourcePieces::LongColumn> longColumns;
    for (const char *column : { "FullName", "InvDescription", "YourCost", "TaxInv" })
        longColumns.push_back({ QLatin1String(column), QLatin1String(column) });
    return { columns, QStringLiteral("Product"), QStringLiteral("ProductKey"), {}, longColumns };
}

// The stock of one item at one location of the source, on the location here.
struct Moved
{
    long long product = 0;
    long long location = 0;
    long long locationHere = 0;
    double quantity = 0;

    bool operator<(const Moved &other) const
    {
        return product != other.product ? product < other.product : location < other.location;
    }
};

// What the lines read of the stock may take together: a shop's items at
// each of its locations take a small part of it.
constexpr qint64 kLinesBytes = 256LL * 1024 * 1024;

struct ReceiptLine
{
    long long product = 0;
    QString code;
    Value description;
    Value taxable;
    double quantity = 0;
    double cost = 0;
    long long location = 0;
    long long sourceLocation = 0; // the location's key in the source, by which lines are ordered
};

// A line's amount: quantity × cost as the decimals they are, rounded once
// to the company's amount decimals, as every document's lines are.
core::Money lineAmount(double quantity, double cost)
{
    return core::Money::product(core::DecimalNumber::fromDouble(quantity), core::DecimalNumber::fromDouble(cost),
        Module1::gAmountDecimals);
}

// The items of the lines, held in key order before any line is written.
std::vector<db::BatchStep> itemsHold(db::Engine engine, const std::vector<ReceiptLine> &lines)
{
    std::vector<std::int64_t> keys;
    keys.reserve(lines.size());
    for (const ReceiptLine &line : lines)
        keys.push_back(line.product);
    return core::ItemRowsLock::of(engine, core::ItemKeySet(keys));
}

// Lines between the questions whether the work goes on: Stop answers
// within a moment on a server too.
constexpr std::size_t kLinesPerPiece = 100;

// The group the opening receipt is filed under, by which a later run
// finds it.
QString kOpeningKeyCode()
{
    return QStringLiteral("Initial receiving");
}

} // namespace openingreceipt_detail

using openingreceipt_detail::errorOf;
using openingreceipt_detail::kOpeningKeyCode;
using openingreceipt_detail::ReceiptLine;

OpeningReceipt::OpeningReceipt(db::Connection &source, db::Connection &destination)
    : m_source(source), m_destination(destination)
{
}

std::optional<std::optional<PostedOpeningReceipt>> OpeningReceipt::postedBefore(db::Connection &destination)
{
    db::Statement found = destination.prepare(
        destination.dialect().limit(QStringLiteral("SELECT ReceiverNomer, Date FROM Receiver WHERE KeyCode = ? "
                                                   "ORDER BY ReceiverKey DESC"),
                                    1),
        db::Connection::StatementUse::Once);
    if (!found.isValid() || !found.exec({ Value(kOpeningKeyCode()) }))
        return std::nullopt;
    std::optional<PostedOpeningReceipt> posted;
    if (found.next())
        posted = PostedOpeningReceipt{ found.value(0).isEmptyOrNull() ? QString() : found.value(0).toText().trimmed(),
                                       found.value(1).toDateTime().date() };
    if (found.failed())
        return std::nullopt;
    return posted;
}

bool OpeningReceipt::goesOn(const QString &step, qint64 done, qint64 total, QString *error)
{
    if (!m_progress || m_progress(step, done, total))
        return true;
    m_stopped = true;
    *error = QStringLiteral("The opening receipt was stopped.");
    return false;
}

bool OpeningReceipt::readLines(Lines *lines, QString *error)
{
    const QString step = QStringLiteral("Reading the stock on hand.");
    const Value itemCount = m_source.scalar(QStringLiteral("SELECT COUNT(*) FROM Product"));
    if (itemCount.isEmpty()) {
        *error = QStringLiteral("Product: ") + SourceFailure::reason(m_source);
        return false;
    }
    if (!goesOn(step, 0, itemCount.toInteger(), error))
        return false;
    QHash<long long, long long> locationsHere;
    if (!readLocations(&locationsHere, error))
        return false;
    std::vector<openingreceipt_detail::Moved> moved;
    if (!readMoved(locationsHere, &moved, error))
        return false;
    std::sort(moved.begin(), moved.end());
    // The items a piece at a time, each with what moved of it.
    SourcePieces items(m_source, openingreceipt_detail::itemsRead(m_source.engine()));
    items.setRunner(m_run);
    std::vector<std::vector<Value>> piece;
    qint64 bytes = qint64(moved.size() * sizeof(openingreceipt_detail::Moved));
    for (;;) {
        if (!goesOn(step, items.rowsRead(), itemCount.toInteger(), error))
            return false;
        QString reason;
        if (!items.next(&piece, &reason)) {
            m_stopped = items.stopped();
            *error = m_stopped ? QStringLiteral("The opening receipt was stopped.") : QStringLiteral("Product: ") + reason;
            return false;
        }
        if (piece.empty())
            break;
        for (const std::vector<Value> &row : piece) {
            openingreceipt_detail::Moved first;
            first.product = row[0].toInteger();
            first.location = std::numeric_limits<long long>::min();
            for (auto at = std::lower_bound(moved.begin(), moved.end(), first);
                 at != moved.end() && at->product == first.product; ++at) {
                ReceiptLine line;
                line.code = row[1].isEmptyOrNull() ? QString() : row[1].toText();
                line.description = row[2];
                line.taxable = row[4];
                // The quantity and cost as the receipt keeps them, its amount computed from those.
                line.quantity = schema::StoredNumber::kept(QStringLiteral("ReceiverDetail"),
                                                           QStringLiteral("ToDayReceiv"), at->quantity);
                line.cost = schema::StoredNumber::kept(QStringLiteral("ReceiverDetail"), QStringLiteral("Costs"),
                                                       row[3].isEmptyOrNull() ? 0.0 : row[3].toDouble());
                line.location = at->locationHere;
                line.sourceLocation = at->location;
                bytes += qint64(sizeof(ReceiptLine)) + SourcePieces::bytesOf(row[1]) + SourcePieces::bytesOf(row[2]);
                if (bytes > openingreceipt_detail::kLinesBytes) {
                    *error = linesPastTheBound(lines->size());
                    return false;
                }
                lines->push_back(line);
            }
        }
    }
    // Location by location, as the old company lists them.
    std::stable_sort(lines->begin(), lines->end(), [](const ReceiptLine &a, const ReceiptLine &b) {
        return a.sourceLocation < b.sourceLocation;
    });
    return findItems(*lines, error);
}

QString OpeningReceipt::linesPastTheBound(std::size_t read)
{
    return QStringLiteral("Stock: the stock on hand of the previous database takes more than the %1 MB the import "
                          "holds of it (%2 lines read).")
        .arg(openingreceipt_detail::kLinesBytes / (1024 * 1024))
        .arg(read);
}

// Each location of the source, by its key there, with the location here it
// is found as by the full name it is stored under; named to the user as the
// old company shows it.
bool OpeningReceipt::readLocations(QHash<long long, long long> *locationsHere, QString *error)
{
    SourcePieces locations(m_source,
        { QStringLiteral("PKey, FullName, %1").arg(LocationName::shownSql()), QStringLiteral("Warehouse"),
          QStringLiteral("PKey"), {},
          { { QStringLiteral("FullName"), QStringLiteral("FullName") },
            { QStringLiteral("WarehouseName"), QStringLiteral("WarehouseName") } } });
    locations.setRunner(m_run);
    std::vector<std::vector<Value>> piece;
    for (;;) {
        QString reason;
        if (!locations.next(&piece, &reason)) {
            m_stopped = locations.stopped();
            *error = m_stopped ? QStringLiteral("The opening receipt was stopped.") : QStringLiteral("Warehouse: ") + reason;
            return false;
        }
        if (piece.empty())
            return true;
        for (const std::vector<Value> &location : piece) {
            const QString name = location[1].isEmptyOrNull() ? QString() : location[1].toText();
            const std::optional<std::int32_t> here = Module1::GetLocationKey(m_destination, name);
            if (!here) {
                *error = QStringLiteral("Warehouse \"%1\": ")
                             .arg(location[2].isEmptyOrNull() ? QString() : location[2].toText())
                    + errorOf(m_destination);
                return false;
            }
            // A location this company lacks: its stock stands at the
            // company's own, as a line of no location does.
            locationsHere->insert(location[0].toInteger(), core::LineLocation::stored(std::int64_t(*here)));
        }
    }
}

// What moved per location and item, read in one statement that Stop ends;
// the pairs of locations the source has and of a quantity that is not 0.
bool OpeningReceipt::readMoved(const QHash<long long, long long> &locationsHere,
    std::vector<openingreceipt_detail::Moved> *moved, QString *error)
{
    bool read = false;
    QString reason;
    const auto statement = [&] {
        db::Statement query = m_source.prepare(openingreceipt_detail::movedStock(), db::Connection::StatementUse::Once);
        if (!query.isValid() || !query.exec()) {
            reason = QStringLiteral("Stock: ") + SourceFailure::reason(m_source);
            return;
        }
        while (query.next()) {
            const double quantity = query.value(2).toDouble();
            const auto here = locationsHere.constFind(query.value(0).toInteger());
            if (quantity == 0 || here == locationsHere.constEnd())
                continue;
            moved->push_back({ query.value(1).toInteger(), here.key(), *here, quantity });
            if (qint64(moved->size() * sizeof(openingreceipt_detail::Moved)) > openingreceipt_detail::kLinesBytes) {
                reason = linesPastTheBound(moved->size());
                return;
            }
        }
        if (query.failed()) {
            reason = QStringLiteral("Stock: ") + SourceFailure::reason(m_source);
            return;
        }
        read = true;
    };
    if (m_run && !m_run(statement)) {
        m_stopped = true;
        *error = QStringLiteral("The opening receipt was stopped.");
        return false;
    }
    if (!m_run)
        statement();
    if (!read)
        *error = reason;
    return read;
}

// The items here, by the full names the source gives: one read a piece of
// lines, as a server answers each read across the network. A name found
// twice takes its lowest key; a name not found, or blank, none (0).
bool OpeningReceipt::findItems(Lines &lines, QString *error)
{
    const QString step = QStringLiteral("Finding the items of the opening receipt.");
    const qint64 total = qint64(lines.size());
    for (std::size_t from = 0; from < lines.size(); from += openingreceipt_detail::kLinesPerPiece) {
        if (!goesOn(step, qint64(from), total, error))
            return false;
        const std::size_t to = std::min(lines.size(), from + openingreceipt_detail::kLinesPerPiece);
        QList<Value> names;
        for (std::size_t i = from; i < to; ++i)
            if (!lines[i].code.trimmed().isEmpty() && !names.contains(Value(lines[i].code)))
                names << Value(lines[i].code);
        QHash<QString, long long> keys;
        if (!names.isEmpty()) {
            QString marks = QStringLiteral("?");
            for (qsizetype i = 1; i < names.size(); ++i)
                marks += QStringLiteral(",?");
            db::Statement read = m_destination.prepare(
                QStringLiteral("SELECT FullName, MIN(ProductKey) FROM Product WHERE FullName IN (%1) GROUP BY FullName")
                    .arg(marks),
                db::Connection::StatementUse::Once);
            if (!read.isValid() || !read.exec(names)) {
                *error = QStringLiteral("Product \"%1\": ").arg(lines[from].code) + errorOf(m_destination);
                return false;
            }
            while (read.next())
                keys.insert(read.value(0).toText(), read.value(1).toInteger());
            if (read.failed()) {
                *error = QStringLiteral("Product \"%1\": ").arg(lines[from].code) + errorOf(m_destination);
                return false;
            }
        }
        for (std::size_t i = from; i < to; ++i)
            lines[i].product = keys.value(lines[i].code, 0);
    }
    return true;
}

std::optional<OpeningReceiptResult> OpeningReceipt::store(const Lines &lines, const QDate &today, QString *error)
{
    auto fail = [&](const QString &reason) -> std::optional<OpeningReceiptResult> {
        *error = reason;
        return std::nullopt;
    };
    // The receipt's number is drawn while the table's numbers are held
    // whole, as an import holds them: no clerk's save of a receipt or an
    // adjustment is under way meanwhile, so the number drawn stays free.
    std::vector<db::BatchStep> numbers
        = numbering::NumberHolds::ofTables(m_destination.engine(), { QStringLiteral("Receiver") });
    if (!numbers.empty() && !m_destination.executeBatch(numbers))
        return fail(QStringLiteral("Receiver: ") + errorOf(m_destination));
    const std::optional<QString> number = Module1::NextReceiverNumber(m_destination);
    if (!number)
        return fail(QStringLiteral("Receiver: ") + errorOf(m_destination));
    OpeningReceiptResult result;
    result.number = *number;
    core::Money total;
    const QString step = QStringLiteral("Storing the opening receipt.");
    // The lines go a piece at a time, each piece in one round trip; Stop is
    // answered between pieces, and once all are stored before the receipt's
    // header: either way nothing is kept. The first piece holds every line's
    // item first, as every writer of an item's stock holds them, to the
    // end of the transaction.
    std::vector<db::BatchStep> piece = openingreceipt_detail::itemsHold(m_destination.engine(), lines);
    for (std::size_t from = 0; from < lines.size(); from += openingreceipt_detail::kLinesPerPiece) {
        if (!goesOn(step, result.lines, qint64(lines.size()), error))
            return std::nullopt;
        const std::size_t to = std::min(lines.size(), from + openingreceipt_detail::kLinesPerPiece);
        const std::size_t held = piece.size();
        for (std::size_t i = from; i < to; ++i) {
            const ReceiptLine &line = lines[i];
            const core::Money amount = openingreceipt_detail::lineAmount(line.quantity, line.cost);
            total += amount;
            piece.push_back({ QStringLiteral("INSERT INTO ReceiverDetail (ProductKey, ReceiverNomer, ProductCode, "
                                             "Description, Taxable, ToDayReceiv, UnitPrice, Costs, Extention, "
                                             "Warehouse) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                { Value(line.product), Value(result.number), Value(line.code), line.description, line.taxable,
                    schema::StoredNumber::bound(QStringLiteral("ReceiverDetail"), QStringLiteral("ToDayReceiv"),
                                                Value(line.quantity)),
                    schema::StoredNumber::bound(QStringLiteral("ReceiverDetail"), QStringLiteral("UnitPrice"),
                                                Value(line.cost)),
                    schema::StoredNumber::bound(QStringLiteral("ReceiverDetail"), QStringLiteral("Costs"),
                                                Value(line.cost)),
                    Value(amount.toDouble()), Value(line.location) } });
        }
        if (!m_destination.executeBatch(piece)) {
            // The engines count the step whose failure stopped the batch -1 rows.
            for (std::size_t i = 0; i < held; ++i)
                if (piece[i].rowsAffected < 0)
                    return fail(QStringLiteral("Product: ") + errorOf(m_destination));
            std::size_t failed = from;
            for (std::size_t i = held; i < piece.size(); ++i)
                if (piece[i].rowsAffected < 0)
                    failed = from + i - held;
            return fail(QStringLiteral("ReceiverDetail \"%1\": ").arg(lines[failed].code) + errorOf(m_destination));
        }
        piece.clear();
        result.lines += int(to - from);
    }
    if (!goesOn(step, result.lines, qint64(lines.size()), error))
        return std::nullopt;
    result.total = total.toDouble();
    db::Statement header = m_destination.prepare(
        QStringLiteral("INSERT INTO Receiver (Date, DateReceived, ReceiverNomer, KeyCode, "
                       "SubTotal, Total, Warehouse) VALUES (?,?,?,?,?,?,?) RETURNING ReceiverKey"),
        db::Connection::StatementUse::Once);
    if (!header.isValid()
        || !header.exec({ Value(today), Value(today), Value(result.number), Value(kOpeningKeyCode()),
            Value(result.total), Value(result.total), core::LineLocation::stored(Value(0)) })
        || !header.next())
        return fail(QStringLiteral("Receiver: ") + errorOf(m_destination));
    // Its balance due is kept as every receipt's: its total, nothing paid yet.
    core::BalanceKeeper keeper;
    keeper.add(QStringLiteral("Receive"), header.value(0).toInteger());
    header = db::Statement(); // read to its end before the next statement
    if (!keeper.store(m_destination))
        return fail(QStringLiteral("Receiver: ") + errorOf(m_destination));
    // The next receipt follows this one.
    const db::BatchStep raise = numbering::LastNumberRaise::update(
        m_destination.dialect(), QStringLiteral("ReceiverNomer"), result.number,
        { QStringLiteral("Receiver"), QStringLiteral("ReceiverNomer") });
    if (!m_destination.execute(raise.sql, raise.values))
        return fail(QStringLiteral("LastNum: ") + errorOf(m_destination));
    return result;
}

std::optional<OpeningReceiptResult> OpeningReceipt::post(const QDate &today, QString *error)
{
    m_stopped = false;
    Lines lines;
    if (!readLines(&lines, error))
        return std::nullopt;
    db::Transaction transaction(m_destination);
    if (!transaction.isActive()) {
        *error = errorOf(m_destination);
        return std::nullopt;
    }
    // A failure or a stop leaves the transaction to roll back: nothing of
    // the receipt is kept, its number not counted.
    const std::optional<OpeningReceiptResult> result = store(lines, today, error);
    if (!result)
        return std::nullopt;
    if (!transaction.commit()) {
        *error = QStringLiteral("Receiver: ") + errorOf(m_destination);
        return std::nullopt;
    }
    return result;
}

} // namespace tiz::previousdb
