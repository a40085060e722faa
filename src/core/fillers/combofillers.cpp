/*
 * Fills the editors' combo and list boxes from database queries. Most boxes are described by a
 * KeyedBox and filled by fillKeyed, which may put "<Add new>" and a separator first and may skip
 * one key or blank names. Item boxes go through readItems, which also tracks the widest name for
 * padding, and group boxes step through a column's distinct values with a recursive query. The
 * *Read functions return the queries these fillers run as BatchSteps, so a caller can read them
 * ahead first.
 */
#include "core/fillers/combofillers.h"

#include "core/values/fieldvalues.h"
#include "db/views/locationname.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/grid/numberpattern.h"

#include <QDir>
#include <functional>

namespace Module1 {

namespace {

using tiz::core::EntryBox;

// One keyed box: its query, the column shown and the key column. Every row
// is listed: a box holds as many entries as the table has rows.
struct KeyedBox
{
    // Query used when fillKeyed is given no SQL of its own; kLocations leaves it empty because its
    // query is built by locationsSql.
    const char *sql;
    const char *textColumn;
    const char *keyColumn;
    // Line shown under "<Add new>"; a reference to one of the header's constants, and kComments
    // uses the longer one.
    const QString &separator;
};

const KeyedBox kCustomerBox{"SELECT CustomerKey, FullName FROM Customer WHERE Hold = 0 ORDER BY FullName",
                          "FullName", "CustomerKey", kSeparator};
const KeyedBox kVendorBox{"SELECT VendorKey, FullName FROM Vendor WHERE Hold = 0 ORDER BY FullName", "FullName",
                        "VendorKey", kSeparator};
// Every location by the name it is shown by (the company's own by the
// company's name), sorted without regard to case, as the names compare.
const KeyedBox kLocations{"", "FullName", "PKey", kSeparator};

// Wraps LocationName's shown-name expression into a query. %2 adds a condition, e.g. " AND PKey <>
// ?" to leave one location out, or nothing to list them all. PKey > 0 drops keys of zero and
// below, and LOWER in the ORDER BY makes the sort ignore case.
QString locationsSql(const QString &condition)
{
    const QString shown = tiz::LocationName::shownSql();
    return QStringLiteral("SELECT PKey, %1 AS FullName FROM Warehouse WHERE Inactive = 0 AND PKey > 0%2"
                          " ORDER BY LOWER(%1)")
        .arg(shown, condition);
}

const KeyedBox kTerms{"SELECT PKey, PaymentTerm FROM PaymentTerms WHERE Inactive = 0 ORDER BY PaymentTerm",
                      "PaymentTerm", "PKey", kSeparator};
const KeyedBox kShipVia{"SELECT PKey, ShippingMethod FROM ShipMethod WHERE Inactive = 0 ORDER BY ShippingMethod",
                        "ShippingMethod", "PKey", kSeparator};
const KeyedBox kPaymentMethods{
    "SELECT PKey, PaymentMethod FROM PaymentMethod WHERE Inactive = 0 ORDER BY PaymentMethod", "PaymentMethod",
    "PKey", kSeparator};
const KeyedBox kTaxCodes{"SELECT PKey, TaxCode FROM SalesTaxCode WHERE Inactive = 0 ORDER BY TaxCode", "TaxCode",
                         "PKey", kSeparator};
const KeyedBox kComments{"SELECT PKey, Comments FROM Comments WHERE Inactive = 0 ORDER BY PKey", "Comments", "PKey",
                         kLongSeparator};
const KeyedBox kCustomerTypes{"SELECT PKey, FullName FROM CustomerType WHERE Inactive = 0 ORDER BY FullName",
                              "FullName", "PKey", kSeparator};
const KeyedBox kVendorTypes{"SELECT PKey, FullName FROM VendorType WHERE Inactive = 0 ORDER BY VendorType",
                            "FullName", "PKey", kSeparator};
const KeyedBox kJobTypes{"SELECT PKey, FullName FROM JobType WHERE Inactive = 0 ORDER BY JobType", "FullName",
                         "PKey", kSeparator};

QString fillerText(const tiz::Value &value)
{
    return FieldText(value).toText();
}

// Key as a 32-bit integer, after FieldNum and NumOrZero.
std::int32_t key(const tiz::Value &value)
{
    return std::int32_t(NumOrZero(FieldNum(value)));
}

// Reads every row of `sql`, hands each to `row`; false when the query fails.
bool forEachRow(tiz::db::Connection &connection, const QString &sql, const QList<tiz::Value> &values,
                const std::function<void(tiz::db::Recordset &)> &row)
{
    tiz::db::Recordset rows;
    if (!rows.open(connection, sql, values))
        return false;
    // Each row is visited once, from moveFirst until isEOF; the callback gets the recordset
    // positioned on that row.
    for (rows.moveFirst(); !rows.isEOF(); rows.moveNext())
        row(rows);
    return true;
}

enum class Heading { AddNew, None };

struct KeyedOptions
{
    Heading heading = Heading::AddNew;
    // 0 means no key is left out: the comparison below only runs for a non-zero key.
    std::int32_t excludedKey = 0;
    bool skipBlankText = false;
};

bool fillKeyed(tiz::db::Connection &connection, EntryBox box, const KeyedBox &kind,
               const KeyedOptions &options = {}, const QList<tiz::Value> &values = {},
               const QString &sql = {})
{
    tiz::db::Recordset rows;
    // The query is opened before clear(), so a failing query returns with the box's old entries
    // still in place.
    if (!rows.open(connection, sql.isEmpty() ? QString::fromLatin1(kind.sql) : sql, values))
        return false;
    box.clear();
    if (options.heading == Heading::AddNew) {
        box.add(kAddNew);
        box.add(kind.separator);
    }
    const QString textColumn = QString::fromLatin1(kind.textColumn);
    const QString keyColumn = QString::fromLatin1(kind.keyColumn);
    for (rows.moveFirst(); !rows.isEOF(); rows.moveNext()) {
        const std::int32_t rowKey = key(rows.value(keyColumn));
        const QString shown = fillerText(rows.value(textColumn));
        if (options.excludedKey != 0 && rowKey == options.excludedKey)
            continue;
        // A text of only spaces counts as blank.
        if (options.skipBlankText && shown.trimmed().isEmpty())
            continue;
        box.add(shown, rowKey);
    }
    return true;
}

QString padRight(const QString &name, int width, int blanksPerMissing)
{
    // Example: width 12 and "Bolt" (4 characters) leave 8 missing, giving 16 blanks with
    // blanksPerMissing 2 or 8 with 1; a name at or past the width gets none.
    const qsizetype missing = qMax<qsizetype>(0, width - name.size());
    return name + QString(missing * blanksPerMissing, QLatin1Char(' '));
}

// An item as the padded boxes show it.
struct ItemRow
{
    std::int32_t key = 0;
    QString name;
    QString description;
    double rate = 0;
};

bool readItems(tiz::db::Connection &connection, const QString &sql, const QList<tiz::Value> &values,
               QList<ItemRow> &items, int &width, bool nameFallsBackToItemName)
{
    // width restarts at 10 whatever the caller passed, so it ends as the longest name read or 10,
    // whichever is larger.
    width = 10;
    return forEachRow(connection, sql, values, [&](tiz::db::Recordset &row) {
        ItemRow item;
        item.key = key(row.value(QStringLiteral("ProductKey")));
        item.name = fillerText(row.value(QStringLiteral("FullName")));
        item.description = fillerText(row.value(QStringLiteral("InvDescription")));
        // With the fall-back, ProductName widens the column even when FullName is kept, and it
        // stands in for a blank FullName.
        if (nameFallsBackToItemName) {
            const QString itemName = fillerText(row.value(QStringLiteral("ProductName")));
            width = qMax(width, int(itemName.size()));
            if (item.name.trimmed().isEmpty())
                item.name = itemName;
        }
        // SalesPrice is read only when the query selects it; otherwise rate stays 0.
        if (row.fieldIndex(QStringLiteral("SalesPrice")) >= 0)
            item.rate = NumOrZero(FieldNum(row.value(QStringLiteral("SalesPrice"))));
        width = qMax(width, int(item.name.size()));
        items << item;
    });
}

void addHeading(EntryBox &box)
{
    box.clear();
    box.add(kAddNew);
    box.add(kSeparator);
}

// The distinct groups found by stepping through the column's index from one
// value to the next (in the column's own order, counted in Step): a handful
// of groups cost a handful of seeks, not a pass over every document of the
// company. Empty groups are skipped by the filler, so the Null group is left
// out here.
QString groupsSql(const QString &table, const QString &column)
{
    // %1 is the column and %2 the table, both put into the text. Example with codes A, A and B:
    // step 0 gives A, step 1 gives the smallest code above A, which is B, and step 2 gives NULL,
    // which ends the recursion and is filtered out, leaving A then B.
    return QStringLiteral("WITH RECURSIVE GroupStep (Code, Step) AS (SELECT MIN(%1), 0 FROM %2 "
                          "UNION ALL SELECT (SELECT MIN(%1) FROM %2 WHERE %1 > GroupStep.Code), GroupStep.Step + 1 "
                          "FROM GroupStep WHERE GroupStep.Code IS NOT NULL) "
                          "SELECT Code FROM GroupStep WHERE Code IS NOT NULL ORDER BY Step")
        .arg(column, table);
}

tiz::db::BatchStep keyedRead(const KeyedBox &kind)
{
    return { QString::fromLatin1(kind.sql), {} };
}

// Selects ProductCode but no ProductName, so readItems runs without the name fall-back on it.
const char *const kTaxItemsSql = "SELECT ProductKey, FullName, ProductCode, InvDescription, SalesPrice FROM Product "
                                 "WHERE ProdType = 10 AND HoldSales = 0";

QString statusSql()
{
    return QStringLiteral("SELECT StatusCode, StatusName FROM Status ORDER BY StatusCode");
}

bool fillGroups(tiz::db::Connection &connection, EntryBox box, const QString &table, const QString &column,
                const QString &firstEntry, bool alwaysFirst)
{
    // Only the table name is checked; a rejected one records an error on the connection and leaves
    // the box untouched.
    if (!tiz::db::Dialect::isPlainIdentifier(table)) {
        connection.setError(0, QStringLiteral("\"%1\" is not a table name.").arg(table));
        return false;
    }
    QStringList groups;
    // Groups are collected first, so the box is cleared only once the query has succeeded; blank
    // texts are dropped.
    if (!forEachRow(connection, groupsSql(table, column), {}, [&](tiz::db::Recordset &row) {
            const QString group = fillerText(row.value(0));
            if (!group.trimmed().isEmpty())
                groups << group;
        }))
        return false;
    box.clear();
    // A non-empty firstEntry is always added; an empty one only when alwaysFirst is set, which
    // gives FillGroupComboBlank and FillSalespersonCombo a blank first entry.
    if (alwaysFirst || !firstEntry.isEmpty())
        box.add(firstEntry);
    for (const QString &group : groups)
        box.add(group);
    return true;
}

}  // namespace

bool FillCustomerCombo(tiz::db::Connection &c, EntryBox box, std::int32_t excludedKey)
{
    KeyedOptions options;
    options.excludedKey = excludedKey;
    return fillKeyed(c, box, kCustomerBox, options);
}

bool FillCustomerList(tiz::db::Connection &c, EntryBox box) { return fillKeyed(c, box, kCustomerBox); }

bool FillVendorCombo(tiz::db::Connection &c, EntryBox box, std::int32_t excludedKey)
{
    KeyedOptions options;
    options.excludedKey = excludedKey;
    return fillKeyed(c, box, kVendorBox, options);
}

bool FillLocationCombo(tiz::db::Connection &c, EntryBox box, std::int32_t excludedKey, bool allLocations)
{
    // The query comes from LocationComboRead, so the database already leaves excludedKey out;
    // options.excludedKey stays 0.
    const tiz::db::BatchStep read = LocationComboRead(excludedKey);
    KeyedOptions options;
    // No heading when all locations are listed, so "<All locations>" can stand alone at the top.
    options.heading = allLocations ? Heading::None : Heading::AddNew;
    if (!fillKeyed(c, box, kLocations, options, read.values, read.sql))
        return false;
    if (allLocations) {
        // "<All locations>" stands first, alone.
        QList<QPair<QString, std::int32_t>> entries;
        // Entries are copied out and added back after "<All locations>", which is added without a
        // key.
        for (int i = 0; i < box.count(); ++i)
            entries.append({box.text(i), box.itemData(i)});
        box.clear();
        box.add(kAllLocations);
        for (const auto &entry : entries)
            box.add(entry.first, entry.second);
    }
    return true;
}

bool FillLocationList(tiz::db::Connection &c, EntryBox box)
{
    // Same query as LocationListRead, with the "<Add new>" heading and no key left out.
    return fillKeyed(c, box, kLocations, {}, {}, locationsSql(QString()));
}
bool FillTermsCombo(tiz::db::Connection &c, EntryBox box) { return fillKeyed(c, box, kTerms); }
bool FillShipViaCombo(tiz::db::Connection &c, EntryBox box) { return fillKeyed(c, box, kShipVia); }
bool FillPaymentMethodCombo(tiz::db::Connection &c, EntryBox box) { return fillKeyed(c, box, kPaymentMethods); }
bool FillTaxCodeCombo(tiz::db::Connection &c, EntryBox box) { return fillKeyed(c, box, kTaxCodes); }
bool FillCommentsCombo(tiz::db::Connection &c, EntryBox box) { return fillKeyed(c, box, kComments); }
bool FillJobTypeCombo(tiz::db::Connection &c, EntryBox box) { return fillKeyed(c, box, kJobTypes); }

bool FillCustomerTypeCombo(tiz::db::Connection &c, EntryBox box, bool noAdd)
{
    KeyedOptions options;
    options.heading = noAdd ? Heading::None : Heading::AddNew;
    options.skipBlankText = true;
    return fillKeyed(c, box, kCustomerTypes, options);
}

bool FillVendorTypeCombo(tiz::db::Connection &c, EntryBox box, bool noAdd)
{
    KeyedOptions options;
    options.heading = noAdd ? Heading::None : Heading::AddNew;
    options.skipBlankText = true;
    return fillKeyed(c, box, kVendorTypes, options);
}

bool FillItemCombo(tiz::db::Connection &connection, EntryBox box, std::int32_t excludedKey)
{
    QList<ItemRow> items;
    int width = 0;
    // Items are read in full before addHeading clears the box; a blank FullName falls back to
    // ProductName.
    if (!readItems(connection,
                   QStringLiteral("SELECT ProductKey, FullName, InvDescription, ProductName FROM Product ORDER BY FullName"),
                   {}, items, width, true))
        return false;
    addHeading(box);
    for (const ItemRow &item : items) {
        // excludedKey 0 leaves every item in.
        if (excludedKey == 0 || item.key != excludedKey)
            box.add(item.name, item.key);
    }
    return true;
}

bool FillItemComboPadded(tiz::db::Connection &connection, EntryBox box, int &width, std::int32_t itemKind,
                         std::int32_t excludedKey)
{
    QString sql = QStringLiteral("SELECT ProductKey, FullName, InvDescription, ProductName FROM Product");
    QList<tiz::Value> values;
    // A kind of 0 or below lists every kind; a positive one is bound as a parameter.
    if (itemKind > 0) {
        sql += QStringLiteral(" WHERE ProdType = ?");
        values << itemKind;
    }
    sql += QStringLiteral(" ORDER BY FullName");
    QList<ItemRow> items;
    if (!readItems(connection, sql, values, items, width, true))
        return false;
    addHeading(box);
    for (const ItemRow &item : items) {
        // Each missing name character counts as two blanks, then two spaces precede the
        // description: at width 12, "Bolt" gets 16 blanks plus 2.
        if (excludedKey == 0 || item.key != excludedKey)
            box.add(padRight(item.name, width, 2) + QStringLiteral("  ") + item.description, item.key);
    }
    return true;
}

bool FillItemList(tiz::db::Connection &connection, EntryBox box, int &width, std::int32_t itemKind)
{
    QString sql = QStringLiteral("SELECT ProductKey, ProductCode, InvDescription, FullName FROM Product");
    QList<tiz::Value> values;
    // Same kind filter as the padded combo.
    if (itemKind >= 1) {
        sql += QStringLiteral(" WHERE ProdType = ?");
        values << itemKind;
    }
    sql += QStringLiteral(" ORDER BY FullName");
    QList<ItemRow> items;
    // Without the fall-back, a blank FullName stays blank here.
    if (!readItems(connection, sql, values, items, width, false))
        return false;
    addHeading(box);
    // One blank per missing character, then one space: at width 12, "Bolt" gets 8 blanks plus 1.
    for (const ItemRow &item : items)
        box.add(padRight(item.name, width, 1) + QLatin1Char(' ') + item.description, item.key);
    return true;
}

bool FillTaxItemCombo(tiz::db::Connection &connection, EntryBox box, int &width)
{
    QList<ItemRow> items;
    if (!readItems(connection, QString::fromLatin1(kTaxItemsSql), {}, items, width, false))
        return false;
    const tiz::grid::NumberPattern rate(QStringLiteral("#0.#0"));
    addHeading(box);
    // The rate starts each entry and is also handed to add after the key.
    for (const ItemRow &item : items)
        box.add(rate.format(item.rate) + QStringLiteral("% ") + padRight(item.name, width, 2), item.key, item.rate);
    return true;
}

bool FillStatusCombo(tiz::db::Connection &connection, EntryBox box)
{
    QList<QPair<QString, std::int32_t>> entries;
    // Rows are gathered before clear(), so a failing query leaves the box as it was; this box has
    // no heading.
    if (!forEachRow(connection, statusSql(), {},
                    [&](tiz::db::Recordset &row) {
                        entries.append({fillerText(row.value(1)), key(row.value(0))});
                    }))
        return false;
    box.clear();
    for (const auto &entry : entries)
        box.add(entry.first, entry.second);
    return true;
}

bool FillItemTypeCombo(tiz::db::Connection &connection, EntryBox box)
{
    QList<QPair<QString, std::int32_t>> entries;
    if (!forEachRow(connection, QStringLiteral("SELECT PKey, iType FROM ItemType ORDER BY PKey"), {},
                    [&](tiz::db::Recordset &row) {
                        // Column 1 is the shown text and column 0 the key.
                        entries.append({fillerText(row.value(1)), key(row.value(0))});
                    }))
        return false;
    // Only an empty result falls back; a failed query has already returned false.
    if (entries.isEmpty())
        entries = {{QStringLiteral("Service"), 1}, {QStringLiteral("Inventory Part"), 2}};
    box.clear();
    for (const auto &entry : entries)
        box.add(entry.first, entry.second);
    return true;
}

tiz::db::BatchStep StatusComboRead()
{
    return { statusSql(), {} };
}

tiz::db::BatchStep GroupComboRead(const QString &table)
{
    return { groupsSql(table, QStringLiteral("KeyCode")), {} };
}

tiz::db::BatchStep LocationComboRead(std::int32_t excludedKey)
{
    // excludedKey is always bound; with 0 nothing extra is left out because PKey > 0 already
    // holds.
    return { locationsSql(QStringLiteral(" AND PKey <> ?")), { excludedKey } };
}

tiz::db::BatchStep LocationListRead() { return { locationsSql(QString()), {} }; }
tiz::db::BatchStep TermsComboRead() { return keyedRead(kTerms); }
tiz::db::BatchStep ShipViaComboRead() { return keyedRead(kShipVia); }
tiz::db::BatchStep PaymentMethodComboRead() { return keyedRead(kPaymentMethods); }
tiz::db::BatchStep TaxCodeComboRead() { return keyedRead(kTaxCodes); }
tiz::db::BatchStep CommentsComboRead() { return keyedRead(kComments); }
tiz::db::BatchStep TaxItemComboRead() { return { QString::fromLatin1(kTaxItemsSql), {} }; }

tiz::db::BatchStep SalespersonComboRead()
{
    // The same step through Invoice.Salesperson that FillSalespersonCombo runs.
    return { groupsSql(QStringLiteral("Invoice"), QStringLiteral("Salesperson")), {} };
}

bool FillGroupCombo(tiz::db::Connection &c, EntryBox box, const QString &table, const QString &firstEntry)
{
    return fillGroups(c, box, table, QStringLiteral("KeyCode"), firstEntry, false);
}

bool FillGroupList(tiz::db::Connection &c, EntryBox box, const QString &table, const QString &firstEntry)
{
    return fillGroups(c, box, table, QStringLiteral("KeyCode"), firstEntry, false);
}

bool FillGroupComboBlank(tiz::db::Connection &c, EntryBox box, const QString &table)
{
    return fillGroups(c, box, table, QStringLiteral("KeyCode"), QString(), true);
}

bool FillSalespersonCombo(tiz::db::Connection &c, EntryBox box)
{
    return fillGroups(c, box, QStringLiteral("Invoice"), QStringLiteral("Salesperson"), QString(), true);
}

void FillFileCombo(EntryBox box, const QString &extension)
{
    // Hidden and system files are listed too, sorted by name.
    const QDir folder(tiz::ApplicationFolder::path());
    const QStringList files =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // An empty folder returns before clear(), keeping the box's entries; a folder whose files all
    // lack the extension leaves the box empty.
    if (files.isEmpty())
        return;
    box.clear();
    for (const QString &file : files) {
        // size > 4 needs a name before the point. Example: "report.rpt" has '.' at index 6 and
        // ends in "rpt", giving "report", and "a.b.rpt" gives "a.b". The extension is compared
        // without regard to case.
        if (file.size() > 4 && file.at(file.size() - 4) == QLatin1Char('.')
            && file.right(3).compare(extension, Qt::CaseInsensitive) == 0)
            box.add(file.left(file.size() - 4));
    }
}

}  // namespace Module1
