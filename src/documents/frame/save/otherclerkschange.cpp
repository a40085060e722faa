/*
 * Re-reads a document that another clerk saved while this window had it open, lists in words what
 * changed in its header and its lines, and makes the stored rows what the window counts as read,
 * keeping what the clerk typed. takeOver() reads the header by the editor's key and the line rows
 * by the stored number, compares both with what the window read, then takes the stored values into
 * the recordset and rebases the read lines. Each change becomes one line of m_changes, which
 * message() joins, so takeOver() must run before message(); unreadMessage() gives the text for
 * when the re-read fails.
 */
#include "documents/frame/save/otherclerkschange.h"

#include "core/connection/companysettings.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/figureatownplaces.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/documentkind.h"
#include "documents/frame/save/linematch.h"
#include "documents/frame/save/linerewrite.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/db/rows/storedvalue.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <algorithm>
#include <iterator>

namespace tiz::documents {

namespace {

    // Written by every save or by the program's own keepers, never typed:
    // no change of the clerk's to tell.
    const char *const kStamps[] = { "DateEdit", "UserKey", "BalanceDue" };
    // Never typed here: the window takes what is stored (a balance its
    // keeper wrote, what links the document to QuickBooks), so that the
    // next save leaves it as it stands.
    const char *const kTakenAsStored[] = { "BalanceDue", "TxnID", "EditSequence", "QbCopy", "QbAddPending" };
    // Keys of other tables: told as changed, without the keys themselves.
    const char *const kReferences[] = { "Customer", "Vendor", "Warehouse", "Status", "ShipMethod", "TaxCode",
                                        "TaxCode2", "TaxCodeCust", "TermPkey", "TemplateKey", "OrdKey", "POrdKey",
                                        "Salesperson", "PaymentMethod", "Groups" };
    // Header columns no box captions.
    const struct
    {
        // Matched case-insensitively by headerCaption(), and only when no labelled box of the
        // window is bound to the column.
        const char *column, *caption;
    } kHeaderCaptions[] = {
        { "Customer", "Customer" },  { "Vendor", "Vendor" },     { "Warehouse", "Location" },
        { "Status", "Status" },      { "SubTotal", "Subtotal" }, { "Tax", "Tax" },
        { "Tax2", "Tax 2" },         { "Total", "Total" },       { "TemplateKey", "Template" },
        { "ShipMethod", "Ship Via" }, { "TermPkey", "Terms" },   { "TaxCode", "Tax item" },
    };
    // The line columns a clerk sees, with the captions told; the others
    // (the line's number, status, item key, QuickBooks' id) follow them.
    const struct
    {
        const char *column, *caption;
        // True for a column whose change is told at no fewer than gAmountDecimals places; the
        // others are told at their own places, from zero.
        bool money;
    } kLineCaptions[] = {
        { "ProductCode", "Item", false },      { "Description", "Description", false },
        { "Quantity", "Qty", false },          { "UnitPrice", "Price", false },
        { "ToDayReceiv", "Received", false },  { "ReceivPrice", "Receiving Price", false },
        { "Costs", "Cost", false },            { "Extention", "Amount", true },
        { "Taxable", "Tax", false },           { "Serial", "Serial", false },
        { "Warehouse", "Location", false },    { "Warranty", "Warranty", false },
    };

    // Case-insensitive lookup of a column in one of the name arrays above, given as a begin/end
    // pointer range.
    bool listed(const char *const *begin, const char *const *end, const QString &column)
    {
        return std::any_of(begin, end, [&column](const char *name) {
            return column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        });
    }

    // Two numbers compare through NumOrZero whatever their kinds, so an integer and a double of
    // one value match; values of one kind compare directly; any other mix compares by its trimmed
    // text.
    bool same(const tiz::Value &a, const tiz::Value &b)
    {
        if (a.isNumber() && b.isNumber())
            return Module1::NumOrZero(a) == Module1::NumOrZero(b);
        if (a.kind() == b.kind())
            return a == b;
        return Module1::FieldText(a).toText().trimmed() == Module1::FieldText(b).toText().trimmed();
    }

    // A value as the message tells it: a figure at its own places, a day
    // as a day, a blank as "(blank)".
    QString told(const tiz::Value &value, int minimumPlaces)
    {
        if (value.isNumber())
            return core::figureAtOwnPlaces(Module1::NumOrZero(value), minimumPlaces);
        if (value.isDateTime()) {
            const QDateTime when = value.toDateTime();
            const QString day = QLocale::c().toString(when.date(), QStringLiteral("dd MMM yyyy"));
            // A time of exactly 00:00 is told as the day alone, and any other time adds HH:mm:ss;
            // QLocale::c() keeps the month's short name the same whatever the system's language.
            return when.time() == QTime(0, 0) ? day
                                               : day + QLatin1Char(' ') + when.time().toString(QStringLiteral("HH:mm:ss"));
        }
        const QString text = Module1::FieldText(value).toText().trimmed();
        return text.isEmpty() ? QStringLiteral("(blank)") : text;
    }

    // One change as the clerk reads it, e.g. "Reference: (blank) when you opened it, A-7 now".
    QString changeText(const QString &caption, const tiz::Value &read, const tiz::Value &now, int minimumPlaces)
    {
        return QStringLiteral("%1: %2 when you opened it, %3 now")
            .arg(caption, told(read, minimumPlaces), told(now, minimumPlaces));
    }

    // Cleans a label's text into a caption: "&Ship Date:" gives "Ship Date". Every ampersand goes,
    // then the trailing colons and the blanks around them.
    QString cleanCaption(QString caption)
    {
        caption.remove(QLatin1Char('&'));
        caption = caption.trimmed();
        while (caption.endsWith(QLatin1Char(':')))
            caption.chop(1);
        return caption.trimmed();
    }

}  // namespace

OtherClerksChange::OtherClerksChange(DocumentEditor &editor) : m_editor(editor) {}

// False when the header cannot be read, has no row under the key or lacks the number column, when
// the line rows cannot be read, or when a value cannot be taken; in that last case the changes
// already listed stay in m_changes.
bool OtherClerksChange::takeOver(LinesAsRead &linesAsRead)
{
    DocumentEditor &e = m_editor;
    db::Connection &connection = e.connection();
    // Cleared first, so that message() tells only this take's changes.
    m_changes.clear();
    const std::int64_t key = e.documentKey();
    const db::BatchStep read = e.headerRead(key);
    db::Statement header = connection.prepare(read.sql, db::Connection::StatementUse::Once);
    if (!header.isValid() || !header.exec(read.values))
        return false;
    if (!header.next())
        return false;
    std::vector<std::pair<QString, tiz::Value>> stored;
    // Only the recordset's own columns are kept, each read from the header row by name, in field
    // order.
    for (int field = 0; field < e.rs.fieldCount(); ++field) {
        const QString column = e.rs.column(field).name;
        stored.emplace_back(column, header.value(column));
    }
    header = db::Statement();
    const auto numberEntry = std::find_if(stored.begin(), stored.end(), [&e](const auto &entry) {
        return entry.first.compare(e.numberColumn(), Qt::CaseInsensitive) == 0;
    });
    if (numberEntry == stored.end())
        return false;
    const QString number = Module1::FieldText(numberEntry->second).toText().trimmed();
    // The lines are found by the stored number, not by the one the window shows.
    const std::optional<std::vector<LinesAsRead::Row>> lines
        = LineRewrite::storedRows(connection, QString::fromLatin1(e.kind()->lineTable), number, e.lineColumns());
    if (!lines)
        return false;
    // Compared before the loop below, while the recordset's original values are still what the
    // window read.
    compareHeader(stored);
    // Lines are compared only when the editor kept what it read of them; otherwise only header
    // changes are told.
    if (linesAsRead.isKnown())
        compareLines(linesAsRead, *lines);
    // What the window holds stays; the stored document is what it read.
    for (const auto &[column, value] : stored) {
        if (column.compare(e.keyColumn(), Qt::CaseInsensitive) == 0)
            continue;
        const bool taken = listed(std::begin(kTakenAsStored), std::end(kTakenAsStored), column);
        if (!(taken ? db::takeStoredValue(e.rs, column, value) : db::takeAsRead(e.rs, column, value)))
            return false;
    }
    if (linesAsRead.isKnown())
        linesAsRead = linesAsRead.rebasedOn(*lines);
    e.pbInvNomer = number;
    return true;
}

void OtherClerksChange::compareHeader(const std::vector<std::pair<QString, tiz::Value>> &stored)
{
    const db::Recordset &rows = m_editor.rs;
    for (const auto &[column, now] : stored) {
        // Stored columns the recordset lacks, and the stamps that every save writes, are not
        // compared.
        const int field = rows.fieldIndex(column);
        if (field < 0 || listed(std::begin(kStamps), std::end(kStamps), column))
            continue;
        const tiz::Value read = rows.originalValue(field);
        if (same(read, now))
            continue;
        const QString caption = headerCaption(column);
        // A reference column's values are keys, so it is told only as changed, e.g. "Customer:
        // changed".
        if (listed(std::begin(kReferences), std::end(kReferences), column))
            m_changes << QStringLiteral("%1: changed").arg(caption);
        else
            m_changes << changeText(caption, read, now, read.kind() == tiz::Value::Kind::Double || now.kind() == tiz::Value::Kind::Double ? Module1::gAmountDecimals : 0);
    }
}

// A caption comes first from the label of a box bound to the column, then from kHeaderCaptions,
// and otherwise is the column name itself; a label that cleans to nothing is passed over.
QString OtherClerksChange::headerCaption(const QString &column) const
{
    const DocumentEditor &e = m_editor;
    for (auto it = e.txtFields.cbegin(); it != e.txtFields.cend(); ++it)
        if (e.headerColumnOfBox(it.key()).compare(column, Qt::CaseInsensitive) == 0)
            if (const QLabel *label = e.label(it.key()); label && !cleanCaption(label->text()).isEmpty())
                return cleanCaption(label->text());
    for (const auto &known : kHeaderCaptions)
        if (column.compare(QLatin1String(known.column), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(known.caption);
    return column;
}

void OtherClerksChange::compareLines(const LinesAsRead &read, const std::vector<LinesAsRead::Row> &stored)
{
    const LineColumns &columns = m_editor.lineColumns();
    const std::vector<int> &compared = read.compared();
    // A line column's index in lineColumns, found by case-insensitive name, or -1 when the table
    // has no such column.
    const auto columnOf = [&columns](const char *name) {
        for (int c = 0; c < columns.columns.size(); ++c)
            if (qstricmp(columns.columns[c], name) == 0)
                return c;
        return -1;
    };
    // A read line's value of a column; none when the editor did not read it.
    const auto readValue = [&compared](const LinesAsRead::Row &line, int column) -> tiz::Value {
        // compared lists the line-column indexes the editor read, in the order of a read row's
        // values; a column absent from it, or -1, gives an empty value.
        const auto place = std::find(compared.begin(), compared.end(), column);
        return column < 0 || place == compared.end() ? tiz::Value() : line.values[size_t(place - compared.begin())];
    };
    const int codeColumn = columnOf("ProductCode");
    const int descriptionColumn = columnOf("Description");
    // A line is told by its item, or its description when it has none.
    const auto itemOf = [&](const tiz::Value &code, const tiz::Value &description) {
        QString item = Module1::FieldText(code).toText().trimmed();
        return item.isEmpty() ? Module1::FieldText(description).toText().trimmed() : item;
    };
    const std::vector<LinesAsRead::Row> &before = read.rows();
    std::vector<QString> readItems, storedItems;
    // Items are paired case-folded, so "AB-1" as read and "ab-1" as stored count as one item; the
    // names told below keep their case.
    for (const LinesAsRead::Row &line : before)
        readItems.push_back(itemOf(readValue(line, codeColumn), readValue(line, descriptionColumn)).toCaseFolded());
    for (const LinesAsRead::Row &row : stored)
        storedItems.push_back(itemOf(codeColumn < 0 ? tiz::Value() : row.values[size_t(codeColumn)],
                                     descriptionColumn < 0 ? tiz::Value() : row.values[size_t(descriptionColumn)])
                                  .toCaseFolded());
    // How alike two lines of one item are: their row, and each column read.
    const LineMatch match(readItems, storedItems, [&](size_t r, size_t s) {
        // Alike runs from 0 to 1: the same row key counts one, each equal compared column one
        // more, divided by the compared columns plus one; e.g. 4 columns, the same key and 2 equal
        // gives 3/5 = 0.6.
        double alike = before[r].key == stored[s].key ? 1 : 0;
        for (size_t place = 0; place < compared.size(); ++place)
            alike += same(before[r].values[place], stored[s].values[size_t(compared[place])]) ? 1 : 0;
        return alike / double(compared.size() + 1);
    });
    for (size_t i = 0; i < before.size(); ++i) {
        const LinesAsRead::Row &line = before[i];
        const QString item = itemOf(readValue(line, codeColumn), readValue(line, descriptionColumn));
        const QString name = item.isEmpty() ? QStringLiteral("Line %1").arg(i + 1)
                                            : QStringLiteral("Line %1 (%2)").arg(i + 1).arg(item);
        const std::optional<size_t> now = match.storedOf(i);
        // No stored line was paired with this read line, so it is told as taken off.
        if (!now) {
            m_changes << QStringLiteral("%1: taken off").arg(name);
            continue;
        }
        for (const auto &known : kLineCaptions) {
            const int column = columnOf(known.column);
            // Only columns the editor read are compared; a captioned column that the line table
            // lacks is passed over.
            const auto place = std::find(compared.begin(), compared.end(), column);
            if (column < 0 || place == compared.end())
                continue;
            const tiz::Value &was = line.values[size_t(place - compared.begin())];
            const tiz::Value &is = stored[*now].values[size_t(column)];
            if (!same(was, is))
                m_changes << QStringLiteral("%1, %2")
                                 .arg(name, changeText(QString::fromLatin1(known.caption), was, is,
                                                       known.money ? Module1::gAmountDecimals : 0));
        }
    }
    // A stored line that no read line was paired with is told as added.
    for (size_t s = 0; s < stored.size(); ++s) {
        if (match.wasRead(s))
            continue;
        const LinesAsRead::Row &row = stored[s];
        const QString item = itemOf(codeColumn < 0 ? tiz::Value() : row.values[size_t(codeColumn)],
                                    descriptionColumn < 0 ? tiz::Value() : row.values[size_t(descriptionColumn)]);
        m_changes << (item.isEmpty() ? QStringLiteral("A line added") : QStringLiteral("A line added: %1").arg(item));
    }
}

QString OtherClerksChange::message() const
{
    // An empty noun is told as "document", and an empty list of changes as "(nothing shown here)".
    const QString noun = documentNoun(*m_editor.kind());
    return QStringLiteral("Another user saved this %1 after you opened it:\n%2\n\nNothing was saved. What you typed is "
                          "kept: press Save to store it over these changes.")
        .arg(noun.isEmpty() ? QStringLiteral("document") : noun,
             m_changes.isEmpty() ? QStringLiteral("(nothing shown here)") : m_changes.join(QLatin1Char('\n')));
}

// Takes the noun as given, with no fallback when it is empty.
QString OtherClerksChange::unreadMessage(const QString &noun)
{
    return QStringLiteral("Another user saved this %1 after you opened it, and it could not be read again. Nothing was "
                          "saved; what you typed is kept.")
        .arg(noun);
}

}  // namespace tiz::documents
