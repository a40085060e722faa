/*
 * Works on the client-side rowsets that hold document lines or item components. It inserts blank
 * rows, resolves item names typed into rows to item keys (adding missing items to Product after
 * asking), sums one numeric column and scrolls a grid back. A MissingItemPass walks a rowset row
 * by row, and its LineFields layout says which fields hold the name, the key and the description.
 * AddMissingItems and AddMissingComponents only choose that layout and the price column. A pass
 * reports its first failure through the connection's error list and ShowErrorList, and it keeps
 * the user's "add the rest" choice only for its own run.
 */
#include "core/windows/detaillines.h"

#include "core/values/fieldvalues.h"
#include "core/windows/dialogs/dlgyesno.h"
#include "db/storednumber.h"
#include "core/windows/dialogs/messages.h"
#include "core/values/sqlquote.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogs.h"

#include <QScrollBar>
#include <QTableView>

namespace Module1 {

namespace {

using tiz::db::DataType;

// Every number type gives 0 and Boolean gives false; any other type gives Null.
tiz::Value blankFor(DataType type)
{
    switch (type) {
    case DataType::SmallInt:
    case DataType::Integer:
    case DataType::BigInt:
    case DataType::Single:
    case DataType::Double:
    case DataType::Currency:
    case DataType::Numeric:
        return tiz::Value(0);
    case DataType::Boolean:
        return tiz::Value(false);
    default:
        return tiz::Value::null();
    }
}

// Field 0 is skipped because it holds the row's key, which the new row keeps.
void blankRow(tiz::db::Recordset &rows, int row)
{
    for (int field = 1; field < rows.fieldCount(); ++field)
        rows.setValueAt(row, field, blankFor(rows.column(field).type));
}

// Where the typed name, the resolved key and the description of a row are.
struct LineFields
{
    QString name;
    QString key;
    QString description;
    bool copiesDescription;  // a found item gives its sales description
};

// Document lines: a found item leaves the line's own description as typed.
const LineFields kDocumentLine{QStringLiteral("ProductCode"), QStringLiteral("ProductKey"),
                               QStringLiteral("Description"), false};
// Components: a found item overwrites the row's description with its InvDescription.
const LineFields kComponent{QStringLiteral("FullName"), QStringLiteral("COMPONENT"),
                            QStringLiteral("InvDescription"), true};

// Holds references to its connection, rowset, layout and question, so all four must outlive the
// pass. The callers below keep a pass for one run() call only, so m_addAll starts false for each
// run.
class MissingItemPass
{
public:
    MissingItemPass(tiz::db::Connection &connection, tiz::db::Recordset &rows, const LineFields &fields,
                    const MissingItemQuestion &ask)
        : m_connection(connection), m_rows(rows), m_fields(fields), m_ask(ask)
    {
    }

    // `priceColumn` empty: new items get no price.
    void run(const QString &priceColumn, const QString &linePriceField)
    {
        // The price column is spliced into the INSERT's SQL text rather than bound, so it must be
        // a plain identifier. This is checked once before any row is touched.
        if (!priceColumn.isEmpty() && !tiz::db::Dialect::isPlainIdentifier(priceColumn)) {
            fail(QStringLiteral("\"%1\" is not a price column.").arg(priceColumn));
            return;
        }
        if (m_rows.recordCount() == 0)
            return;
        // After a full walk the rowset is left at EOF; after a failure it stays on the row that
        // failed. The caller's current row is not restored.
        for (m_rows.moveFirst(); !m_rows.isEOF(); m_rows.moveNext()) {
            // resolve() has already put the reason in the connection's errors. Rows before this
            // one keep their new keys, and items already inserted stay in Product.
            if (!resolve(priceColumn, linePriceField)) {
                ShowErrorList(m_connection.errors());
                return;
            }
        }
    }

private:
    // Records the message on the connection and shows the error list at once.
    bool fail(const QString &message)
    {
        m_connection.setError(0, message);
        ShowErrorList(m_connection.errors());
        return false;
    }

    bool resolve(const QString &priceColumn, const QString &linePriceField)
    {
        // A row is looked up only when its name is not blank and its key is not positive. For
        // example, name Bolt with key 0 is resolved, while key 17 is left as it is.
        const QString name = FieldText(m_rows.value(m_fields.name)).toText();
        if (name.trimmed().isEmpty() || NumOrZero(FieldNum(m_rows.value(m_fields.key))) > 0)
            return true;
        // Clears earlier errors so that a failure shows only this row's reason.
        m_connection.clearErrors();
        tiz::db::Recordset item;
        // The name is bound, not spliced, so the typed text is matched exactly against FullName.
        if (!item.open(m_connection,
                       QStringLiteral("SELECT ProductKey, InvDescription FROM Product WHERE FullName = ?"), {name}))
            return false;
        // No item has this full name, so the row is asked about and inserted. The same statement
        // is then requeried to read the new ProductKey.
        if (item.isEOF()) {
            // A No leaves this row unresolved, and the pass goes on with the next row.
            if (!mayAdd(name))
                return true;
            if (!insert(name, priceColumn, linePriceField) || !item.requery())
                return false;
            // The INSERT succeeded but the lookup still finds nothing; this is reported instead of
            // writing key 0.
            if (item.isEOF()) {
                m_connection.setError(0, QStringLiteral("The new item \"%1\" was not found again.").arg(name));
                return false;
            }
        } else if (m_fields.copiesDescription) {
            // Only for components. A newly added item already took its description from the row,
            // so this copy applies just to items that were found.
            m_rows.setValue(m_fields.description, FieldText(item.value(1)));
        }
        // If more than one Product row matches, the key of the first row returned is used.
        m_rows.setValue(m_fields.key, tiz::Value(std::int32_t(NumOrZero(FieldNum(item.value(0))))));
        return true;
    }

    bool mayAdd(const QString &name)
    {
        if (m_addAll)
            return true;
        const QString description = FieldText(m_rows.value(m_fields.description)).toText();
        const QString message = MissingItemQuestionText(name, description);
        const MissingItemAnswer answer = m_ask(message);
        // Only Yes together with the checked box stops further questions for this pass; a No never
        // sets m_addAll, even when the box is checked.
        if (answer.yes && answer.addRestWithoutAsking)
            m_addAll = true;
        return answer.yes;
    }

    bool insert(const QString &name, const QString &priceColumn, const QString &linePriceField)
    {
        // For components priceColumn is empty, so an empty Value is passed and InsertTypedItem
        // adds no price column.
        const tiz::Value description = FieldText(m_rows.value(m_fields.description));
        const tiz::Value price = priceColumn.isEmpty() ? tiz::Value() : m_rows.value(linePriceField);
        return InsertTypedItem(m_connection, name, description, priceColumn, price);
    }

    tiz::db::Connection &m_connection;
    tiz::db::Recordset &m_rows;
    const LineFields &m_fields;
    const MissingItemQuestion &m_ask;
    bool m_addAll = false;
};

}  // namespace

QString MissingItemQuestionText(const QString &name, const tiz::Value &description)
{
    // The parts are separated by carriage returns. For example, name Bolt and description M6 give
    // "The Item:   Bolt", then "Description - M6;", then the absent line and the question.
    return QStringLiteral("The Item:   ") + name + QLatin1Char('\r') + QStringLiteral("Description - ")
           + FieldText(description).toText() + QStringLiteral(";\r") + QStringLiteral("  is absent in the Item list\r")
           + QStringLiteral("Are you sure you want to add this record to the Item list?");
}

bool InsertTypedItem(tiz::db::Connection &connection, const QString &name, const tiz::Value &description,
                     const QString &priceColumn, const tiz::Value &price)
{
    const tiz::Value text = FieldText(description);
    // The name is bound twice (ProductName, FullName) and the description twice (InvDescription,
    // PODescription). ProdType is written as a literal in marks and is not bound.
    QList<tiz::Value> values{name, name, text, text};
    QString columns = QStringLiteral("ProdType, ProductName, FullName, InvDescription, PODescription");
    QString marks = QStringLiteral("2, ?, ?, ?, ?");
    // A price adds one column, one placeholder and one value, so the three lists stay in step: 5
    // columns with 4 bound values become 6 columns with 5.
    if (!priceColumn.isEmpty()) {
        if (!tiz::db::Dialect::isPlainIdentifier(priceColumn)) {
            connection.setError(0, QStringLiteral("\"%1\" is not a price column.").arg(priceColumn));
            return false;
        }
        // A price typed as text is read in the user's locale (1,5 is 1.5
        // where the comma is the decimal separator).
        if (price.isEmptyOrNull() || (price.isText() && price.toText().trimmed().isEmpty()) || !IsNumeric(price)) {
            // An empty, Null, blank or non-numeric price stops the insert before any SQL runs.
            connection.setError(0, QStringLiteral("The price of the item \"%1\" is not a number.").arg(name));
            return false;
        }
        columns += QStringLiteral(", ") + priceColumn;
        marks += QStringLiteral(", ?");
        // NumOrZero turns the checked price into a number before StoredNumber::bound prepares it
        // for the named Product column.
        values << tiz::schema::StoredNumber::bound(QStringLiteral("Product"), priceColumn, tiz::Value(NumOrZero(price)));
    }
    // Without a price this runs INSERT INTO Product (ProdType, ProductName, FullName,
    // InvDescription, PODescription) VALUES (2, ?, ?, ?, ?).
    return connection.execute(QStringLiteral("INSERT INTO Product (%1) VALUES (%2)").arg(columns, marks), values);
}

bool InsertDetailLines(tiz::db::Recordset &lines, int count, bool below)
{
    if (count <= 0)
        return false;
    // An empty rowset or one past its end gets the rows appended. For example, 3 rows and count 2
    // give new rows 3 and 4, and the rowset is left on row 4.
    if (lines.isEOF() || lines.recordCount() == 0) {
        for (int i = 0; i < count; ++i) {
            lines.insertNew(lines.recordCount());
            blankRow(lines, lines.recordCount() - 1);
        }
        lines.setCurrentRow(lines.recordCount() - 1);
        return true;
    }
    // Rows keep their own keys: new rows go in between, the rows from the
    // target on move down.
    const int current = lines.isBOF() ? 0 : lines.currentRow();
    const int target = below ? current + 1 : current;
    for (int i = 0; i < count; ++i) {
        lines.insertNew(target);
        blankRow(lines, target);
    }
    // Example: current row 2, below, count 3 give target 3, so rows 3 to 5 are new. The old row 3
    // is now row 6, where the rowset is left; with no following row it stays on the last new row.
    if (target + count < lines.recordCount())
        lines.setCurrentRow(target + count);
    else
        lines.setCurrentRow(lines.recordCount() - 1);
    return false;
}

MissingItemAnswer AskMissingItemInYesNoDialog(const QString &message)
{
    // A fresh dialog for each question. The box counts only with Yes, because only the Yes button
    // sets cNotAsk.
    dlgYesNo question;
    MissingItemAnswer answer;
    answer.yes = question.ask(message);
    answer.addRestWithoutAsking = answer.yes && question.cNotAsk == 1;
    return answer;
}

void AddMissingItems(tiz::db::Connection &connection, tiz::db::Recordset &lines, const QString &priceColumn,
                     const QString &linePriceField, const MissingItemQuestion &ask)
{
    // Document lines must carry a price column, so a call without one is refused before any row is
    // looked at.
    if (priceColumn.isEmpty()) {
        connection.setError(0, QStringLiteral("No price column was given."));
        ShowErrorList(connection.errors());
        return;
    }
    MissingItemPass(connection, lines, kDocumentLine, ask).run(priceColumn, linePriceField);
}

void AddMissingComponents(tiz::db::Connection &connection, tiz::db::Recordset &components,
                          const MissingItemQuestion &ask)
{
    // Components pass empty price names, so run() skips the column check and new items get no
    // price.
    MissingItemPass(connection, components, kComponent, ask).run(QString(), QString());
}

tiz::core::DecimalSum SumColumn(tiz::db::Recordset *rows, int fieldIndex)
{
    tiz::core::DecimalSum sum;
    if (!rows || rows->recordCount() < 1)
        return sum;
    // A rowset before the first or past the last row is first moved onto a row so that a bookmark
    // can be taken. This move itself is not undone.
    if (rows->isBOF())
        rows->moveFirst();
    else if (rows->isEOF())
        rows->moveLast();
    if (rows->isBOF() || rows->isEOF())
        return sum;
    const tiz::db::Bookmark here = rows->bookmark();
    // valueAt reads by row index, so the loop does not move the current row; the bookmark is put
    // back afterwards.
    for (int row = 0; row < rows->recordCount(); ++row)
        sum.add(rows->valueAt(row, fieldIndex));
    rows->setBookmark(here);
    return sum;
}

// Scrolls up one step at a time, which moves the current row down, while the row's top is still
// above y and the scroll bar can still go up.
void ScrollGridTo(QTableView *grid, double y)
{
    if (!grid->currentIndex().isValid())
        return;
    // The number of steps is capped at the current row + 2, so the loop ends even when a step does
    // not move the row.
    for (int step = 0; step < grid->currentIndex().row() + 2; ++step) {
        const int row = grid->currentIndex().row();
        QScrollBar *bar = grid->verticalScrollBar();
        if (!(y > grid->rowViewportPosition(row)) || bar->value() <= bar->minimum())
            return;
        // In per-item mode the scroll bar counts rows, so one step is 1. In per-pixel mode a step
        // is the height of the top visible row, or of row 0 when rowAt gives -1.
        const int oneRow = grid->verticalScrollMode() == QAbstractItemView::ScrollPerItem
                               ? 1
                               : grid->rowHeight(qMax(0, grid->rowAt(0)));
        bar->setValue(bar->value() - oneRow);
    }
}

}  // namespace Module1
