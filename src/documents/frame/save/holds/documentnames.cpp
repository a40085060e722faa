#include "documents/frame/save/holds/documentnames.h"

#include "core/connection/companysettings.h"
#include "core/values/fieldvalues.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/documentkind.h"
#include "documents/frame/documenttraits.h"
#include "documents/frame/party/partyheader.h"
#include "documents/frame/save/linerewrite.h"
#include "documents/frame/save/prepaymentmove.h"
#include "platform/db/connection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <functional>
#include <iterator>

namespace tiz::documents {

namespace {

    std::int64_t namedKey(const tiz::Value &value)
    {
        return std::int64_t(Module1::NumOrZero(Module1::FieldNum(value)));
    }

    // The entry of `combo` that chooses `key`, as the clerk saw it.
    QString comboEntry(const QComboBox *combo, std::int64_t key)
    {
        const int entry = combo ? combo->findData(int(key)) : -1;
        const QString text = entry >= 0 ? combo->itemText(entry).trimmed() : QString();
        return text.isEmpty() ? QString::number(key) : text;
    }

    // The name the grid shows in `nameColumn` beside a line whose
    // `keyColumn` holds `key`, as the clerk saw it.
    QString gridEntry(const db::Recordset &rows, const char *keyColumn, const char *nameColumn, std::int64_t key)
    {
        const int keys = rows.fieldIndex(QLatin1String(keyColumn));
        const int names = rows.fieldIndex(QLatin1String(nameColumn));
        if (rows.isOpen() && keys >= 0 && names >= 0)
            for (int row = 0; row < rows.recordCount(); ++row)
                if (namedKey(rows.valueAt(row, keys)) == key)
                    if (const QString text = Module1::FieldText(rows.valueAt(row, names)).toText().trimmed();
                        !text.isEmpty())
                        return text;
        return QString::number(key);
    }

}  // namespace

DocumentNames::DocumentNames(const DocumentEditor &editor, const PrepaymentSource *source, const LineRewrite &lines,
                             const LinesAsRead &asRead)
    : m_editor(editor), m_source(source)
{
    core::AppliedDocuments order;
    if (m_source && changedOrNew(QString::fromLatin1(m_source->orderKeyColumn))) {
        const tiz::Value key = Module1::FieldNum(editor.header(QString::fromLatin1(m_source->orderKeyColumn)));
        order.add(QString::fromLatin1(m_source->fromKind), std::int64_t(Module1::NumOrZero(key)));
    }
    std::optional<core::NamedParty> party = editor.party() ? editor.party()->namedParty() : std::nullopt;
    if (party && !changedOrNew(party->table))
        party.reset();
    m_rows = core::NamedRows(std::move(order), std::move(party), namedRecords(lines, asRead));
    m_rows.amountsTakenAt(Module1::gAmountDecimals);
}

// The list rows the lines and the header name that the stored document did
// not: items and tax items, locations, the lines' vendors and customers,
// terms or a sales receipt's method, the shipping method.
std::vector<core::NamedRecords> DocumentNames::namedRecords(const LineRewrite &lines, const LinesAsRead &asRead)
{
    std::vector<core::NamedRecords> named = lineRecords(lines, asRead);
    std::vector<core::NamedRecords> header = headerRecords(named[0], named[1]);
    named.insert(named.end(), std::make_move_iterator(header.begin()), std::make_move_iterator(header.end()));
    return named;
}

// Items, locations, vendors and customers the lines name anew: a sales or
// stock line's vendor the goods came from, a purchase line's customer or
// job. The grid shows each party's name beside its key (the line query's
// Vendor, the purchase grids' FullName).
std::vector<core::NamedRecords> DocumentNames::lineRecords(const LineRewrite &lines, const LinesAsRead &asRead)
{
    const DocumentEditor &e = m_editor;
    core::NamedRecords items { QStringLiteral("Product"), QStringLiteral("ProductKey"), {} };
    core::NamedRecords locations { QStringLiteral("Warehouse"), QStringLiteral("PKey"), {} };
    core::NamedRecords vendors { QStringLiteral("Vendor"), QStringLiteral("VendorKey"), {} };
    core::NamedRecords customers { QStringLiteral("Customer"), QStringLiteral("CustomerKey"), {} };
    const int productCode = lines.columnOf("ProductCode");
    const struct
    {
        const char *column;
        core::NamedRecords &into;
        std::function<QString(const LineRewrite::Line &, std::int64_t)> noun;
    } lineNames[] = {
        { "ProductKey", items,
          [&](const LineRewrite::Line &line, std::int64_t key) {
              return QStringLiteral("item ")
                     + (productCode >= 0 ? Module1::FieldText(line[size_t(productCode)]).toText().trimmed()
                                         : QString::number(key));
          } },
        { "Warehouse", locations,
          [&](const LineRewrite::Line &, std::int64_t key) {
              return QStringLiteral("location ") + comboEntry(e.cmbWarehouse, key);
          } },
        { "VendorK", vendors,
          [&](const LineRewrite::Line &, std::int64_t key) {
              return QStringLiteral("vendor ") + gridEntry(e.rsD, "VendorK", "Vendor", key);
          } },
        { "Customer", customers,
          [&](const LineRewrite::Line &, std::int64_t key) {
              return QStringLiteral("customer ") + gridEntry(e.rsD, "Customer", "FullName", key);
          } },
    };
    for (const auto &named : lineNames) {
        const int column = lines.columnOf(named.column);
        if (column < 0)
            continue;
        const std::set<std::int64_t> stored = asRead.keysIn(column);
        for (const LineRewrite::Line &line : lines.lines())
            if (const std::int64_t key = namedKey(line[size_t(column)]); key > 0 && !stored.count(key))
                name(named.into, key, named.noun(line, key));
    }
    return { std::move(items), std::move(locations), std::move(vendors), std::move(customers) };
}

// The header columns that name a list row, each with the box that chose
// it. A work order's or transfer's TermPkey is its destination; a sales
// receipt's is its payment method. An invoice's customer tax code comes
// with the customer chosen (his own, or the one his taxability gives one
// QuickBooks does not hold yet): no customer need name it. Tax items go
// with `items`, locations with `locations`.
std::vector<core::NamedRecords> DocumentNames::headerRecords(core::NamedRecords &items,
                                                             core::NamedRecords &locations)
{
    const DocumentEditor &e = m_editor;
    core::NamedRecords terms { QStringLiteral("PaymentTerms"), QStringLiteral("PKey"), {} };
    core::NamedRecords methods { QStringLiteral("PaymentMethod"), QStringLiteral("PKey"), {} };
    core::NamedRecords shipMethods { QStringLiteral("ShipMethod"), QStringLiteral("PKey"), {} };
    core::NamedRecords taxCodes { QStringLiteral("SalesTaxCode"), QStringLiteral("PKey"), {} };
    const bool moves = e.traits().movesStock;
    const char *termsColumn = moves ? nullptr : e.traits().termsKeyColumn;
    const bool paidAtOnce = e.kind()->terms == TermsSource::PaymentMethods;
    const struct
    {
        const char *column;
        core::NamedRecords &into;
        const QComboBox *combo;
        const char *noun;
    } headerNames[] = {
        { "Warehouse", locations, e.cmbWarehouse, "location " },
        { moves ? "TermPkey" : nullptr, locations, e.cmbWarehouse, "location " },
        { moves ? nullptr : "TaxCode", items, e.cmbTax[1], "tax item " },
        { moves ? nullptr : "TaxCode2", items, e.cmbTax[2], "tax item " },
        { termsColumn, paidAtOnce ? methods : terms, e.cmbPaymentTerms,
          paidAtOnce ? "payment method " : "payment terms " },
        { moves ? nullptr : "ShipMethod", shipMethods, e.cmbShipVia, "shipping method " },
        { moves ? nullptr : "TaxCodeCust", taxCodes, e.cmbTaxCustomer, "sales tax code " },
    };
    for (const auto &named : headerNames)
        if (named.column)
            nameFromHeader(named.into, named.column, named.combo, QLatin1String(named.noun));
    return { std::move(terms), std::move(methods), std::move(shipMethods), std::move(taxCodes) };
}

void DocumentNames::nameFromHeader(core::NamedRecords &into, const char *column, const QComboBox *combo,
                                   const QString &noun)
{
    const DocumentEditor &e = m_editor;
    const QString header = QLatin1String(column);
    if (e.rs.fieldIndex(header) < 0 || !changedOrNew(header))
        return;
    const std::int64_t key = namedKey(e.header(header));
    if (key <= 0)
        return;
    // Each box shows the entry its list gives the key; a tax item's entry
    // begins with its rate ("7.00% State Tax").
    QString entry = comboEntry(combo, key);
    if (const qsizetype rateEnd = entry.indexOf(QLatin1String("% "));
        header.startsWith(QLatin1String("TaxCode")) && rateEnd >= 0)
        entry = entry.mid(rateEnd + 2).trimmed();
    name(into, key, noun + entry);
}

void DocumentNames::name(core::NamedRecords &into, std::int64_t key, const QString &noun)
{
    into.keys.insert(key);
    m_nouns.try_emplace(RecordKey(into.table, key), noun);
}

// The header column names a row the stored document did not name.
bool DocumentNames::changedOrNew(const QString &column) const
{
    if (m_editor.pbNew)
        return true;
    const int field = m_editor.rs.fieldIndex(column);
    if (field < 0)
        return false;
    const double now = Module1::NumOrZero(Module1::FieldNum(m_editor.rs.valueAt(m_editor.rs.currentRow(), field)));
    const double stored = Module1::NumOrZero(Module1::FieldNum(m_editor.rs.originalValue(field)));
    return now != stored;
}

void DocumentNames::sendWith(std::vector<db::BatchStep> &batch, db::Engine engine) const
{
    m_rows.sendAhead(batch, engine);
}

bool DocumentNames::allThere(db::Connection &connection) const
{
    return m_rows.allThere(connection, [this](const core::NamedRows::Missing &missing) { return refusal(missing); });
}

QString DocumentNames::refusal(const core::NamedRows::Missing &missing) const
{
    const DocumentEditor &e = m_editor;
    QStringList gone;
    if (missing.party) {
        const std::optional<core::NamedParty> party = e.party()->namedParty();
        QString named = party->table.toLower() + QLatin1Char(' ') + e.txtCustomNomer->text().trimmed();
        const QString name = e.txtCompanyName->text().trimmed();
        if (!name.isEmpty())
            named += QStringLiteral(" (") + name + QLatin1Char(')');
        gone << named;
    }
    for (const auto &[table, keys] : missing.records)
        for (const std::int64_t key : keys) {
            const auto noun = m_nouns.find(RecordKey(table, key));
            if (noun != m_nouns.end() && !gone.contains(noun->second))
                gone << noun->second;
        }
    if (!missing.documents.isEmpty() && m_source)
        gone << QString::fromLatin1(m_source->orderNoun) + QLatin1Char(' ')
                    + PrepaymentMove::lastOrderNumber(
                          Module1::FieldText(e.header(QString::fromLatin1(m_source->orderNumberColumn))).toText())
                          .trimmed();
    return refusalText(documentNoun(*e.kind()), gone);
}

QString DocumentNames::refusalText(const QString &documentNoun, const QStringList &gone)
{
    return QStringLiteral("The %1 could not be saved: %2 %3 been deleted by another user meanwhile. "
                          "Choose what it names again, then save again.")
        .arg(documentNoun, gone.join(QStringLiteral(" and ")),
             gone.size() > 1 ? QStringLiteral("have") : QStringLiteral("has"));
}

}  // namespace tiz::documents
