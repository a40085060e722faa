/*
 * Copies a sibling Access database into this system's database: the company row first, then each
 * table of siblingTableMaps() in order, each read whole through MdbSource and inserted row by row
 * with values derived by each column's rule. Source keys are translated to keys already stored
 * here, and payment terms and methods are found by name or added, both cached for the run. Stored
 * order lines and copied document numbers are remembered as rows go in, so later tables can point
 * at those lines and the LastNum counters can be raised at the end. A caller's GoOn is asked
 * between tables, during reads and every 2000 rows; its false stops the copy.
 */
#include "exchange/sibling/siblingcopy.h"

#include "core/balances/amountdecimalslowering.h"
#include "core/balances/balancekeeper.h"
#include "core/company/mailpassword.h"
#include "core/login/passwordhash.h"
#include "core/numbering/importednumbers.h"
#include "core/numbering/numberholds.h"
#include "db/storednumber.h"
#include "exchange/previousdb/sourcekeylookups.h"
#include "exchange/sibling/mdbsource.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/statement.h"

#include <QStringList>

namespace tiz::sibling {

namespace siblingcopy_detail {

// Rows copied between asks whether the copy goes on: a second's work or so.
constexpr std::size_t kRowsBetweenAsks = 2000;

// The newest error the connection holds is the reason given for every database failure here; a
// fallback text stands in when the list is empty.
QString lastError(db::Connection &connection)
{
    const auto &errors = connection.errors();
    if (errors.empty())
        return QStringLiteral("The database reported a failure without a description.");
    return errors.back().description;
}

// The columns a table has here, by name (case-insensitive).
struct DestinationColumns
{
    // Keyed by lowercased name, which find() also lowercases, so InvNomer and invnomer name the
    // same column.
    QHash<QString, db::ColumnInfo> byName;
    const db::ColumnInfo *find(const QString &name) const
    {
        const auto found = byName.constFind(name.toLower());
        return found == byName.constEnd() ? nullptr : &found.value();
    }
};

std::optional<DestinationColumns> destinationColumns(db::Connection &connection, const QString &table, QString *error)
{
    // A query that matches no row still reports the table's columns, so their names and kinds are
    // known without reading any data.
    db::Statement query = connection.prepare(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table));
    if (!query.isValid() || !query.exec()) {
        *error = QStringLiteral("The table %1 cannot be read here: %2").arg(table, lastError(connection));
        return std::nullopt;
    }
    DestinationColumns columns;
    for (int i = 0; i < query.columnCount(); ++i)
        columns.byName.insert(query.column(i).name.toLower(), query.column(i));
    return columns;
}

// Null and blank count 0; text is read as a number.
std::int64_t wholeNumber(const Value &value)
{
    // Example: 12.7 gives 12 and -3.9 gives -3, since the cast drops the fraction; text that does
    // not read as a number gives 0.
    if (value.isEmptyOrNull())
        return 0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? static_cast<std::int64_t>(number) : 0;
}

QString sourceColumnOf(const ColumnMap &column)
{
    // A Copied column has the same name on both sides, so its destination also names the source
    // column.
    return QString::fromLatin1(column.rule == ColumnRule::Copied ? column.destination : column.source);
}

bool needsSourceColumn(ColumnRule rule)
{
    // These three rules take their value from the row being written, the map or the clock, never
    // from a source column.
    return rule != ColumnRule::SameAs && rule != ColumnRule::Constant && rule != ColumnRule::Now;
}

// What a destination column takes: booleans are never Null here.
Value forDestination(const Value &value, const db::ColumnInfo &column)
{
    // A Null or empty source becomes false, so a boolean column always receives true or false.
    if (column.kind == Value::Kind::Bool)
        return Value(!value.isEmptyOrNull() && value.toBool());
    return value;
}

QString rowName(const QString &table, const MdbTableData &data, size_t row, const char *keyColumn)
{
    // Example: row index 4 of Customer, keyed by column Key holding 17, gives "Customer, source
    // row 5 (Key 17)"; the key part is left off when the source has no such column.
    QString name = QStringLiteral("%1, source row %2").arg(table).arg(row + 1);
    const int key = data.columnIndex(QString::fromLatin1(keyColumn));
    if (key >= 0)
        name += QStringLiteral(" (%1 %2)").arg(QString::fromLatin1(keyColumn), data.rows[row][static_cast<size_t>(key)].toText());
    return name;
}

bool fitsColumn(const Value &value, const db::ColumnInfo &column)
{
    // Only text is checked, by its length in QString characters; a defined size of 0 or less
    // counts as no limit.
    return !value.isText() || column.definedSize <= 0 || value.toText().size() <= column.definedSize;
}

// The copied documents whose numbers a counter of LastNum follows. Of the
// invoices only those of kind 0: sales receipts, work orders and transfers
// are numbered by prefixes of their own, which no counter records.
struct CountedNumbers
{
    const char *table;
    const char *numberColumn;
    const char *lastNumColumn;
    bool plainInvoicesOnly;
};

// Each entry names the table, the column its copied rows carry the number in, and the LastNum
// column that counts it; sales orders keep theirs in InvNomer but count into SOrdNomer.
constexpr CountedNumbers kCountedNumbers[] = {
    { "SOrder", "InvNomer", "SOrdNomer", false },
    { "Invoice", "InvNomer", "InvNomer", true },
    { "POrder", "POrdNomer", "POrdNomer", false },
    { "Receiver", "ReceiverNomer", "ReceiverNomer", false },
    { "PaymentVen", "PaymentNomer", "PayVenNomer", false },
    { "Payment", "PaymentNomer", "PaymentNomer", false },
};

// The value a copied row wrote to `column`; Null when the map has none.
Value writtenTo(const TableMap &map, const std::vector<Value> &written, const char *column)
{
    // Matched case-insensitively against destination names, first match winning; `written` is
    // indexed like map.columns.
    for (size_t c = 0; c < map.columns.size(); ++c)
        if (qstricmp(map.columns[c].destination, column) == 0)
            return written[c];
    return Value::null();
}

} // namespace siblingcopy_detail

using namespace siblingcopy_detail;

QString GeneratedPartyName(const QString &number, const Value &companyName, int size)
{
    // Example: number C12 and company Harbour Shop give "C12 Harbour Shop", cut to "C12 H" at size
    // 5. An empty number gives the name alone, and a size of 0 or less leaves the length as it is.
    const QString name = companyName.isEmptyOrNull() ? QString() : companyName.toText();
    QString text = number.isEmpty() ? name : number + QLatin1Char(' ') + name;
    if (number.isEmpty() && companyName.isEmptyOrNull())
        text.clear();
    if (size > 0 && text.size() > size)
        text.truncate(size);
    return text;
}

SiblingCopy::SiblingCopy(MdbSource &source, db::Connection &destination)
    : m_source(source), m_destination(destination), m_now(QDateTime::currentDateTime())
{
    // Stored to the second, as the forms store it.
    m_now = m_now.addMSecs(-m_now.time().msec());
}

bool SiblingCopy::goesOn(QString *error)
{
    // Without a GoOn the copy always goes on; otherwise the GoOn is told how many table maps are
    // done out of how many, and its false marks the run stopped.
    if (!m_goOn || m_goOn(m_tablesDone, qint64(siblingTableMaps().size())))
        return true;
    noteStop(error);
    return false;
}

void SiblingCopy::noteStop(QString *error)
{
    // m_stopped records that the run ended by a stop and not by a failure; this text replaces any
    // error the interrupted step had written.
    m_stopped = true;
    *error = QStringLiteral("The import was stopped: nothing of it is stored.");
}

// A table is read by the reading program in one run, which may take long
// on a large file: Stop is asked while it runs and ends it.
bool SiblingCopy::readSource(const QString &table, MdbTableData *data, QString *error)
{
    // stopSaid is captured by reference and is used only during the read below; it tells a read
    // ended by Stop from one that failed on the file.
    bool stopSaid = false;
    MdbSource::GoOn goOn;
    if (m_goOn)
        goOn = [this, &stopSaid] {
            stopSaid = !m_goOn(m_tablesDone, qint64(siblingTableMaps().size()));
            return !stopSaid;
        };
    if (m_source.read(table, data, error, goOn))
        return true;
    // A read ended by Stop reports the stop, not the reader's failure text.
    if (stopSaid)
        noteStop(error);
    return false;
}

bool SiblingCopy::copyAll(QString *error, const GoOn &goOn)
{
    // The order matters: number holds are taken before any row is written, copyCompany records the
    // decimal counts amountDecimalsMayFall compares, and copyTable notes the numbers raiseCounters
    // uses at the end.
    m_goOn = goOn;
    m_tablesDone = 0;
    m_stopped = false;
    if (!goesOn(error) || !holdNumbers(error) || !copyCompany(error))
        return false;
    for (const TableMap &map : siblingTableMaps()) {
        if (!copyTable(map, error))
            return false;
        // Counted before asking, so the GoOn sees the tables already finished.
        ++m_tablesDone;
        if (!goesOn(error))
            return false;
    }
    // Checked once all tables are copied, so a fall in amount decimals is judged against
    // everything this database holds.
    if (!amountDecimalsMayFall(error))
        return false;
    // The copied totals and applications give the balances due, as this
    // system keeps them; the source's own figures are not taken.
    core::BalanceKeeper keeper;
    if (!keeper.addEveryDocument(m_destination) || !keeper.store(m_destination)) {
        *error = QStringLiteral("Balance due: %1").arg(lastError(m_destination));
        return false;
    }
    // The next document of each kind follows the copied ones.
    if (!m_numbers.raiseCounters(m_destination)) {
        *error = QStringLiteral("LastNum: %1").arg(lastError(m_destination));
        return false;
    }
    return true;
}

// The copy stores numbers of every numbered kind in its one transaction:
// it holds each kind's numbers whole, and a clerk's save of a document
// waits for it (NumberHolds).
bool SiblingCopy::holdNumbers(QString *error)
{
    QStringList tables;
    for (const CountedNumbers &counted : kCountedNumbers)
        tables << QString::fromLatin1(counted.table);
    // An empty list of hold steps leaves nothing to run and counts as held.
    std::vector<db::BatchStep> holds = numbering::NumberHolds::ofTables(m_destination.engine(), tables);
    if (holds.empty() || m_destination.executeBatch(holds))
        return true;
    *error = QStringLiteral("The document numbers cannot be held: %1").arg(lastError(m_destination));
    return false;
}

bool SiblingCopy::amountDecimalsMayFall(QString *error)
{
    // Only a fall matters: when either count is unknown, or the copied count is equal or higher,
    // nothing is checked. Example: 4 before and 2 copied asks heldPast for amounts past 2 places.
    if (!m_decimalsBefore || !m_decimalsCopied || *m_decimalsCopied >= *m_decimalsBefore)
        return true;
    const int decimals = int(*m_decimalsCopied);
    const std::optional<core::AmountDecimalsLowering::Held> held
        = core::AmountDecimalsLowering::heldPast(m_destination, decimals);
    // No answer is a database failure; an empty answer means nothing stands in the way of the
    // lower count.
    if (!held) {
        *error = QStringLiteral("Company: %1").arg(lastError(m_destination));
        return false;
    }
    if (held->isEmpty())
        return true;
    *error = QStringLiteral("Company: %1")
                 .arg(core::AmountDecimalsLowering::refusal(*held, int(*m_decimalsBefore), decimals));
    return false;
}

void SiblingCopy::noteNumber(const TableMap &map, const std::vector<Value> &written)
{
    // Only the first entry for the table is used; for invoices, a row whose written TxnType is not
    // 0 notes nothing, and a Null or empty number is never noted.
    for (const CountedNumbers &counted : kCountedNumbers) {
        if (qstricmp(map.table, counted.table) != 0)
            continue;
        if (counted.plainInvoicesOnly && wholeNumber(writtenTo(map, written, "TxnType")) != 0)
            return;
        const Value number = writtenTo(map, written, counted.numberColumn);
        if (!number.isEmptyOrNull())
            m_numbers.add(QString::fromLatin1(counted.lastNumColumn),
                          { QString::fromLatin1(counted.table), QString::fromLatin1(counted.numberColumn) },
                          number.toText());
        return;
    }
}

bool SiblingCopy::copyCompany(QString *error)
{
    MdbTableData data;
    if (!readSource(QStringLiteral("Company"), &data, error))
        return false;
    // A source without a company row leaves the company here unchanged.
    if (data.rows.empty())
        return true;
    const std::optional<DestinationColumns> here = destinationColumns(m_destination, QStringLiteral("Company"), error);
    if (!here)
        return false;
    // Only the first source row is copied.
    const std::vector<Value> &row = data.rows.front();
    QStringList names;
    QList<Value> values;
    for (const char *column : companyColumns()) {
        const QString name = QString::fromLatin1(column);
        const int index = data.columnIndex(name);
        // Every column companyColumns() lists must exist on both sides; a missing one fails the
        // copy before Company is written.
        if (index < 0) {
            *error = QStringLiteral("The source table Company has no column %1.").arg(name);
            return false;
        }
        const db::ColumnInfo *target = here->find(name);
        if (!target) {
            *error = QStringLiteral("The table Company has no column %1 here.").arg(name);
            return false;
        }
        Value value = forDestination(row[static_cast<size_t>(index)], *target);
        // An administrator password is kept as a hash, the mail password
        // (column Type) scrambled, as this system keeps them.
        if (name == QLatin1String("AdminPwd") && value.isText() && !value.toText().trimmed().isEmpty()
            && !tiz::core::PasswordHash::isHash(value.toText()))
            value = Value(tiz::core::PasswordHash::make(value.toText().trimmed()));
        if (name == QLatin1String("Type") && value.isText()
            && !tiz::core::MailPassword::isScrambled(value.toText())) {
            const std::optional<QString> stored = tiz::core::MailPassword::toStored(value.toText());
            // A password that toStored cannot turn into its stored form fails the copy, so it is
            // never stored as it was read.
            if (!stored) {
                *error = QStringLiteral("Company, source row 1: the mail password cannot be stored.");
                return false;
            }
            value = Value(*stored);
        }
        if (!fitsColumn(value, *target)) {
            *error = QStringLiteral("Company, source row 1: the value of %1 is longer than %2 characters.")
                         .arg(name)
                         .arg(target->definedSize);
            return false;
        }
        names << name;
        values << value;
        // A numeric DataProvider is the count of amount decimals the copy brings, compared later
        // with the count already here.
        if (name == QLatin1String("DataProvider") && value.isNumber())
            m_decimalsCopied = value.toInteger();
    }
    // DateEdit is always this run's time, appended after the source's columns.
    names << QStringLiteral("DateEdit");
    values << Value(m_now);
    // The row with the lowest CompanyKey is the one updated; when there is none, the company row
    // is inserted.
    const Value first = m_destination.scalar(m_destination.dialect().limit(
        QStringLiteral("SELECT CompanyKey FROM Company ORDER BY CompanyKey"), 1));
    if (!m_destination.errors().empty() && first.isEmpty()) {
        *error = QStringLiteral("Company: %1").arg(lastError(m_destination));
        return false;
    }
    if (!first.isEmptyOrNull()) {
        const Value decimals = m_destination.scalar(QStringLiteral("SELECT DataProvider FROM Company WHERE CompanyKey = ?"),
                                                    { first });
        if (!m_destination.errors().empty()) {
            *error = QStringLiteral("Company: %1").arg(lastError(m_destination));
            return false;
        }
        // The existing count is kept only when the row holds a number.
        if (decimals.isNumber())
            m_decimalsBefore = decimals.toInteger();
    }
    bool written = false;
    if (first.isEmptyOrNull()) {
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        // One mark per name, e.g. three columns give VALUES (?,?,?).
        written = m_destination.execute(QStringLiteral("INSERT INTO Company (%1) VALUES (%2)")
                                            .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
    } else {
        QStringList sets;
        for (const QString &name : names)
            sets << name + QStringLiteral("=?");
        // The key goes last, to fill the WHERE mark that follows the SET marks.
        values << first;
        written = m_destination.execute(
            QStringLiteral("UPDATE Company SET %1 WHERE CompanyKey=?").arg(sets.join(QLatin1Char(','))), values);
    }
    if (!written) {
        *error = QStringLiteral("Company, source row 1: %1").arg(lastError(m_destination));
        return false;
    }
    return true;
}

bool SiblingCopy::checkSourceColumns(const TableMap &map, const MdbTableData &data, QString *error) const
{
    QStringList needed;
    // Besides each column's own source, a generated number needs CompanyName and an application
    // key needs Payment, the column naming its kind; all are checked before any row of the table
    // is written.
    for (const ColumnMap &column : map.columns) {
        if (needsSourceColumn(column.rule))
            needed << sourceColumnOf(column);
        if (column.rule == ColumnRule::GeneratedNumber)
            needed << QStringLiteral("CompanyName");
        if (column.rule == ColumnRule::ApplicationKey)
            needed << QStringLiteral("Payment");
    }
    for (const QString &name : needed) {
        if (data.columnIndex(name) < 0) {
            *error = QStringLiteral("The source table %1 has no column %2.").arg(QString::fromLatin1(map.table), name);
            return false;
        }
    }
    return true;
}

std::optional<std::int64_t> SiblingCopy::translate(KeyLookup lookup, std::int64_t sourceKey, QString *error)
{
    // Keys below 1 and columns without a lookup give 0 with no query.
    if (sourceKey < 1 || lookup == KeyLookup::None)
        return 0;
    // The lookup kind fills the top byte and the source key the bits below it, so one source key
    // gets a separate entry for each lookup kind.
    const quint64 cacheKey = (static_cast<quint64>(lookup) << 56) | static_cast<quint64>(sourceKey);
    const auto cached = m_translated.constFind(cacheKey);
    if (cached != m_translated.constEnd())
        return cached.value();
    std::optional<std::int32_t> found;
    switch (lookup) {
    case KeyLookup::Customer:
        found = previousdb::FindCustomerKey(m_destination, sourceKey);
        break;
    case KeyLookup::Vendor:
        found = previousdb::FindVendorKey(m_destination, sourceKey);
        break;
    case KeyLookup::Product:
        found = previousdb::FindProductKey(m_destination, sourceKey);
        break;
    case KeyLookup::SOrder:
        found = previousdb::FindSOrderKey(m_destination, sourceKey);
        break;
    case KeyLookup::POrder:
        found = previousdb::FindPOrderKey(m_destination, sourceKey);
        break;
    case KeyLookup::Invoice:
        found = previousdb::FindInvoiceKey(m_destination, sourceKey);
        break;
    case KeyLookup::Receiver:
        found = previousdb::FindReceiverKey(m_destination, sourceKey);
        break;
    case KeyLookup::None:
        break;
    }
    // No answer is a database failure; its text becomes the row's problem.
    if (!found) {
        *error = lastError(m_destination);
        return std::nullopt;
    }
    // Every table is looked up only after its own copy has ended, so the
    // answer cannot change during the run.
    m_translated.insert(cacheKey, *found);
    return *found;
}

std::optional<std::int64_t> SiblingCopy::namedKey(bool terms, const QString &rawName, QString *error)
{
    // Names are trimmed; a blank name gives 0 with no query.
    const QString name = rawName.trimmed();
    if (name.isEmpty())
        return 0;
    const QString table = terms ? QStringLiteral("PaymentTerms") : QStringLiteral("PaymentMethod");
    const QString column = terms ? QStringLiteral("PaymentTerm") : QStringLiteral("PaymentMethod");
    // Cached by table and lowercased name, so names that differ only in case share one entry for
    // the run.
    const QString cacheKey = table + QLatin1Char(':') + name.toLower();
    const auto cached = m_named.constFind(cacheKey);
    if (cached != m_named.constEnd())
        return cached.value();
    // The lowest PKey is taken when several rows bear the name.
    db::Statement find = m_destination.prepare(
        QStringLiteral("SELECT PKey FROM %1 WHERE %2=? ORDER BY PKey").arg(table, column));
    if (!find.isValid() || !find.exec({ Value(name) })) {
        *error = lastError(m_destination);
        return std::nullopt;
    }
    std::int64_t key = 0;
    if (find.next()) {
        key = find.value(0).toInteger();
    } else {
        // next() is false both for no row and for a failed fetch; failed() tells the two apart.
        if (find.failed()) {
            *error = lastError(m_destination);
            return std::nullopt;
        }
        // An unknown name is added here and its new key read back through RETURNING; the cache
        // then serves it to later rows.
        db::Statement add = m_destination.prepare(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (?) RETURNING PKey").arg(table, column));
        if (!add.isValid() || !add.exec({ Value(name) }) || !add.next()) {
            *error = lastError(m_destination);
            return std::nullopt;
        }
        key = add.value(0).toInteger();
    }
    m_named.insert(cacheKey, key);
    return key;
}

Value SiblingCopy::columnValue(const TableMap &map, const ColumnMap &column, const db::ColumnInfo &target,
    const ColumnInputs &in, bool *keyWritten, QString *problem)
{
    // A failing lookup leaves the value empty with *problem set, and the caller stops building the
    // row.
    const Value &sourceValue = in.source;
    Value value;
    switch (column.rule) {
    case ColumnRule::Copied:
    case ColumnRule::FromColumn:
    case ColumnRule::SourceKey:
        value = sourceValue;
        break;
    case ColumnRule::SameAs:
        // in.sameAs is the value already written to the named column of this row.
        value = in.sameAs;
        break;
    case ColumnRule::Constant:
        value = Value(column.constant);
        break;
    case ColumnRule::Now:
        value = Value(m_now);
        break;
    case ColumnRule::GeneratedNumber: {
        // map.trimNumber decides whether the source number loses its surrounding spaces before the
        // company name is added.
        const QString text = sourceValue.isEmptyOrNull() ? QString()
            : map.trimNumber                              ? sourceValue.toText().trimmed()
                                                          : sourceValue.toText();
        value = Value(GeneratedPartyName(text, in.companyName, target.definedSize));
        break;
    }
    case ColumnRule::Translated:
    case ColumnRule::OrderKey: {
        // wholeNumber turns the source into a key, e.g. text 17.0 gives 17; keys below 1 then give
        // 0.
        const std::optional<std::int64_t> key = translate(column.lookup, wholeNumber(sourceValue), problem);
        if (key)
            value = Value(static_cast<long long>(*key));
        break;
    }
    case ColumnRule::Terms:
    case ColumnRule::PaymentMethod: {
        const std::optional<std::int64_t> key = namedKey(column.rule == ColumnRule::Terms,
            sourceValue.isEmptyOrNull() ? QString() : sourceValue.toText(), problem);
        if (key)
            value = Value(static_cast<long long>(*key));
        break;
    }
    case ColumnRule::WholeNumber:
        // A kind or status the sibling left empty is the plain invoice's 0.
        value = Value(static_cast<long long>(wholeNumber(sourceValue)));
        break;
    case ColumnRule::OrderLineKey:
        // A source line key that no table with a returned key has stored yet gives 0.
        value = Value(static_cast<long long>(m_orderLines.value(wholeNumber(sourceValue), 0)));
        break;
    case ColumnRule::ApplicationKey: {
        const Value kind = in.applicationKind;
        const QString kindText = kind.isEmptyOrNull() ? QString() : kind.toText();
        *keyWritten = false;
        for (const ApplicationKind &application : map.applicationKinds) {
            if (kindText == QLatin1String(application.kind)) {
                const std::optional<std::int64_t> key
                    = translate(application.lookup, wholeNumber(sourceValue), problem);
                if (key)
                    value = Value(static_cast<long long>(*key));
                *keyWritten = true;
            }
        }
        break;
    }
    }
    return value;
}

// The row statement of a table; a second one leaving the application key
// unwritten when the table has application kinds.
bool SiblingCopy::prepareInserts(const TableMap &map, const QString &table, db::Statement &insertAll,
                                 db::Statement &insertSome, QString *error)
{
    // Two statements when a column may stay unwritten (a payment
    // application of another kind keeps the default key).
    const auto insertText = [&](bool withAll) {
        QStringList names;
        QStringList marks;
        for (const ColumnMap &column : map.columns) {
            // Without withAll the application key column is dropped, leaving one mark fewer;
            // copyTable skips the same column, so the values still fit.
            if (!withAll && column.rule == ColumnRule::ApplicationKey)
                continue;
            names << QString::fromLatin1(column.destination);
            marks << QStringLiteral("?");
        }
        QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        // RETURNING hands back the new row's key, which copyTable reads with next().
        if (map.returnedKey)
            sql += QStringLiteral(" RETURNING ") + QString::fromLatin1(map.returnedKey);
        return sql;
    };
    insertAll = m_destination.prepare(insertText(true));
    // The second statement is prepared only when the map has application kinds.
    if (!map.applicationKinds.empty())
        insertSome = m_destination.prepare(insertText(false));
    if (!insertAll.isValid() || (!map.applicationKinds.empty() && !insertSome.isValid())) {
        *error = QStringLiteral("%1: %2").arg(table, lastError(m_destination));
        return false;
    }
    return true;
}

// Where each map column reads in a source row, worked out once per table.
void SiblingCopy::locateSourceColumns(const TableMap &map, const MdbTableData &data, std::vector<int> &sourceIndex,
                                      std::vector<int> &sameAsIndex)
{
    for (const ColumnMap &column : map.columns) {
        // -1 marks a rule that reads no source column; checkSourceColumns has already made sure
        // every needed column exists.
        sourceIndex.push_back(needsSourceColumn(column.rule) ? data.columnIndex(sourceColumnOf(column)) : -1);
        int same = -1;
        // The index in map.columns of the column whose destination this one repeats, the last
        // match winning; `written` holds this row's value only for columns already passed.
        if (column.rule == ColumnRule::SameAs)
            for (size_t c = 0; c < map.columns.size(); ++c)
                if (qstricmp(map.columns[c].destination, column.source) == 0)
                    same = static_cast<int>(c);
        sameAsIndex.push_back(same);
    }
}

bool SiblingCopy::copyTable(const TableMap &map, QString *error)
{
    const QString table = QString::fromLatin1(map.table);
    MdbTableData data;
    if (!readSource(table, &data, error) || !checkSourceColumns(map, data, error))
        return false;
    const std::optional<DestinationColumns> here = destinationColumns(m_destination, table, error);
    if (!here)
        return false;
    std::vector<const db::ColumnInfo *> targets;
    // A number keeps the places of its column (a price or a quantity five).
    std::vector<int> places;
    // Each destination column is looked up once, so a map naming a column this table lacks fails
    // before any row is inserted.
    for (const ColumnMap &column : map.columns) {
        places.push_back(schema::StoredNumber::placesOf(table, QString::fromLatin1(column.destination)));
        const db::ColumnInfo *target = here->find(QString::fromLatin1(column.destination));
        if (!target) {
            *error = QStringLiteral("The table %1 has no column %2 here.").arg(table, QString::fromLatin1(column.destination));
            return false;
        }
        targets.push_back(target);
    }
    db::Statement insertAll;
    db::Statement insertSome;
    if (!prepareInserts(map, table, insertAll, insertSome, error))
        return false;
    // The source column named like the returned key gives the source line number the new key is
    // filed under.
    const int returnedSource = map.returnedKey ? data.columnIndex(QString::fromLatin1(map.returnedKey)) : -1;
    std::vector<int> sourceIndex;
    std::vector<int> sameAsIndex;
    locateSourceColumns(map, data, sourceIndex, sameAsIndex);
    const int companyNameIndex = data.columnIndex(QStringLiteral("CompanyName"));
    const int applicationKindIndex = data.columnIndex(QStringLiteral("Payment"));

    // Reused across rows: each slot is overwritten as a row is built, and feeds SameAs columns and
    // noteNumber.
    std::vector<Value> written(map.columns.size());
    for (size_t r = 0; r < data.rows.size(); ++r) {
        // Example: rows 2000, 4000 and so on ask first; row 0 never asks, as copyAll asked just
        // before the table.
        if (r > 0 && r % kRowsBetweenAsks == 0 && !goesOn(error))
            return false;
        const std::vector<Value> &source = data.rows[r];
        // Index -1 reads as Null, both for rules with no source column and for a CompanyName or
        // Payment column the source lacks.
        const auto at = [&source](int index) { return index < 0 ? Value::null() : source[static_cast<size_t>(index)]; };
        QList<Value> values;
        values.reserve(static_cast<qsizetype>(map.columns.size()));
        // Stays true unless an application key column finds no matching kind.
        bool keyWritten = true;
        QString problem;
        for (size_t c = 0; c < map.columns.size() && problem.isEmpty(); ++c) {
            const ColumnMap &column = map.columns[c];
            const db::ColumnInfo &target = *targets[c];
            const Value sourceValue = at(sourceIndex[c]);
            Value value = columnValue(map, column, target,
                { sourceValue, sameAsIndex[c] >= 0 ? written[static_cast<size_t>(sameAsIndex[c])] : Value::null(),
                    at(companyNameIndex), at(applicationKindIndex) },
                &keyWritten, &problem);
            if (!problem.isEmpty())
                break;
            // Skipped so the values line up with insertSome, which has no mark for this column.
            if (column.rule == ColumnRule::ApplicationKey && !keyWritten)
                continue;
            value = forDestination(value, target);
            if (!fitsColumn(value, target)) {
                problem = QStringLiteral("the value of %1 is longer than %2 characters")
                              .arg(QString::fromLatin1(column.destination))
                              .arg(target.definedSize);
                break;
            }
            written[c] = value;
            values << schema::StoredNumber::bound(places[c], value);
        }
        // The statement must match the values built: insertSome when the application key was left
        // out.
        db::Statement &insert = keyWritten ? insertAll : insertSome;
        if (problem.isEmpty() && !insert.exec(values))
            problem = lastError(m_destination);
        if (problem.isEmpty() && map.returnedKey) {
            // A statement with RETURNING must hand back a row; when it does not, this row fails.
            if (!insert.next()) {
                problem = lastError(m_destination);
            } else if (returnedSource >= 0) {
                const std::int64_t sourceLine = wholeNumber(source[static_cast<size_t>(returnedSource)]);
                // Only positive source line keys are filed, each mapped to the key just stored,
                // for the OrderLineKey columns of later tables.
                if (sourceLine > 0)
                    m_orderLines.insert(sourceLine, insert.value(0).toInteger());
            }
        }
        if (!problem.isEmpty()) {
            *error = rowName(table, data, r, map.sourceKey) + QStringLiteral(": ") + problem;
            return false;
        }
        // Noted only after the insert succeeded, from the values as they were written.
        noteNumber(map, written);
    }
    return true;
}

} // namespace tiz::sibling
