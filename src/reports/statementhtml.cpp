/*
 * Renders customer or vendor statements for a date period as one HTML page. render() checks the
 * kind, parses both dates, reads the kind's print section and the company row, then has one
 * StatementTableWriter append a table per key. Each table holds the company block with the opening
 * and current balances that StatementBalance reads, the party block from the side's balance view,
 * the document rows with rows that complete the stated balance, and the payment rows. The four
 * queries are prepared once per render and run again for every key; the first failure ends the
 * page and its text becomes errorText().
 */
#include "reports/statementhtml.h"

#include "core/balances/statementbalance.h"
#include "core/printsettings/documentprintsection.h"
#include "core/values/decimals/money.h"
#include "db/views/viewsql.h"
#include "platform/db/connection.h"
#include "reports/html/htmlfonttext.h"
#include "reports/html/htmlpageframe.h"
#include "reports/pagequery.h"
#include "reports/pagevalues.h"
#include "reports/printswitchset.h"
#include "platform/text/centurywindow.h"

#include <QDate>

namespace tiz::reports {

namespace {

// A stored amount as the exact money it stands for.
core::Money money(const Value &value)
{
    // The stored value passes through a double before it becomes Money; sums and differences are
    // then kept in Money.
    return core::Money::fromDouble(PageValues::number(value));
}

// The customer and vendor sides differ only in their tables and columns.
struct StatementSide
{
    const char *documents;
    const char *party;
    const char *payments;
    const char *documentKey;
    const char *documentNumber;
    // Joined to the document through an InvKey column on both sides.
    const char *applications;
    // Read through a CustomerKey column on both sides.
    const char *balanceView;
};

const StatementSide kCustomerSide{"Invoice", "Customer", "Payment", "InvKey", "InvNomer", "PaymentDetaili",
                                  "CustomerBalance"};
const StatementSide kVendorSide{"Receiver", "Vendor", "PaymentVen", "ReceiverKey", "ReceiverNomer",
                                "PaymentDetailVenR", "VendorBalance"};

struct StatementQueries
{
    // The documents query groups the applications per document so Paid is their summed PaidAmount;
    // the payments query filters on a Customer column on both sides. Both take the key, the first
    // day and the day after the last.
    StatementQueries(db::Connection &c, const StatementSide &side)
        : company(c, "SELECT CompanyName, BillingAddress1, BillingAddress2, BillingAddress3, "
                     "BillingAddress4, Phone1 FROM Company ORDER BY CompanyKey"),
          party(c, QStringLiteral("SELECT * FROM %1 WHERE CustomerKey = ?").arg(side.balanceView)),
          documents(c, QStringLiteral("SELECT d.%2, d.Date, d.%3 AS InvNomer, d.Total, d.Notes, "
                                      "%6 AS Paid FROM %1 d LEFT JOIN %4 a ON a.InvKey = d.%2 "
                                      "WHERE d.%5 = ? AND d.Date >= ? AND d.Date < ? "
                                      "GROUP BY d.%2, d.Date, d.%5, d.%3, d.Total, d.Notes ORDER BY d.%2")
                           .arg(side.documents, side.documentKey, side.documentNumber, side.applications,
                                side.party, ViewSql(c.engine()).moneySum(QStringLiteral("a.PaidAmount")))),
          payments(c, QStringLiteral("SELECT * FROM %1 WHERE Customer = ? AND Date >= ? AND Date < ? "
                                     "ORDER BY PaymentKey")
                          .arg(side.payments))
    {
    }
    // Built once per render and executed again for each key, so each run replaces the rows of the
    // last.
    PageQuery company, party, documents, payments;
};

struct Period
{
    QDate from;
    QDate to;
    // What is dated before it is of the period: its last day whole.
    QDate dayAfter() const { return to.addDays(1); }
};

class StatementTableWriter
{
public:
    StatementTableWriter(QString &out, const core::DocumentPrintSection &section, StatementQueries &queries,
                         const Period &period, db::Connection &connection)
        : out(out), s(section), fonts(section), q(queries), period(period), connection(connection)
    {
    }
    bool write(std::int32_t key);
    QString error;

private:
    QString f(const QString &text, int font) const { return fonts.wrap(text, font); }
    QString caption(int n, const char *fallback) const { return s.label(n, QString::fromUtf8(fallback)); }
    bool isSet(const char *word) const { return PrintSwitchSet::isSet(s, QString::fromLatin1(word)); }
    // Keeps the query's error text and always returns false, so a caller can return its result
    // directly.
    bool failed(const PageQuery &query)
    {
        error = query.errorText();
        return false;
    }
    void companyBlock(core::Money opening, core::Money current);
    void partyBlock(bool found);
    void head(const int labels[6], const char *const fallbacks[6], const char *const words[6]);
    void totalsRow(double total, const QString &second, const QString &third);
    bool documentRows(std::int32_t key, const core::StatementBalance &balance);
    bool paymentRows(std::int32_t key);
    // One cell of a row: opening, the text in its font (nothing when the
    // column is switched off), closing and a line break.
    void cell(const char *opening, const QString &text, int font, bool hidden, const char *closing)
    {
        out += QLatin1String(opening);
        if (!hidden)
            fonts.append(out, text, font);
        out += QLatin1String(closing);
        out += LB;
    }

    QString &out;
    const core::DocumentPrintSection &s;
    HtmlFontText fonts;
    StatementQueries &q;
    const Period &period;
    db::Connection &connection;
    PageValues values;
};

// Order matters: the balances are read before any mark-up is appended, so a failed read leaves
// nothing of this key's table; a later failure leaves the table open in the discarded page. The
// balance error takes the connection's last error, or a fixed text when there is none.
bool StatementTableWriter::write(std::int32_t key)
{
    // The balances the printed statement states.
    const std::optional<core::StatementBalance> balance =
        core::StatementBalance::read(connection, s.kind() == QLatin1String("Vendor"), key, period.from, period.to);
    if (!balance) {
        error = connection.errors().isEmpty() ? QStringLiteral("The statement's balances were not read.")
                                              : connection.errors().back().description;
        return false;
    }
    out += HtmlPageFrame::tableOpen(PageFamily::Statement);
    companyBlock(balance->opening, balance->current);
    bool partyFound = false;
    // A missing party is not a failure: the block is written with empty values.
    if (!q.party.first({key}, partyFound))
        return failed(q.party);
    partyBlock(partyFound);

    // Captions 30 to 35 head the document columns, 20 to 25 the payment columns.
    static const int documentLabels[6] = {30, 31, 32, 33, 34, 35};
    // Absent captions print as the fixed statement prints them: the
    // customer texts for both kinds, with the vendor's own number heading.
    const char *const documentFallbacks[6] = {"Date", s.kind() == QLatin1String("Vendor") ? "Receipt #" : "Invoice #",
                                              "Comment", "Total", "Paid Amount", "Balance Due"};
    // A null word marks a column that no switch hides: the date and the total.
    static const char *const documentWords[6] = {nullptr, "INV#", "COMMENT", nullptr, "PAIDAMOUNT", "BALANCEDUE"};
    head(documentLabels, documentFallbacks, documentWords);
    if (!documentRows(key, *balance))
        return false;
    static const int paymentLabels[6] = {20, 21, 22, 23, 24, 25};
    static const char *const paymentFallbacks[6] = {"Date", "Payment #", "Comment", "Total", "Applay Paid",
                                                    "Deposit"};
    static const char *const paymentWords[6] = {nullptr, "PAY#", "COMMENTR", nullptr, "APPLAY", "DEPOSIT"};
    head(paymentLabels, paymentFallbacks, paymentWords);
    if (!paymentRows(key))
        return false;
    out += HtmlPageFrame::tableClose(PageFamily::Statement);
    return true;
}

// Reads the company row that render() fetched once and that stays current for every key.
void StatementTableWriter::companyBlock(core::Money opening, core::Money current)
{
    const auto line = [&](const char *column) { return f(PageValues::trimmed(q.company[column]), 2); };
    const auto balance = [&](int label, const char *fallback, core::Money amount) {
        return "<TD  colspan=2 valign=center align=left><B>" + f(caption(label, fallback), 2)
               + "</B></TD><TD  valign=center align=right>" + f(values.amount(amount.toDouble()), 2) + "</TD>" + LB;
    };
    out += "<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP><B>" + f(PageValues::text(q.company["CompanyName"]), 2)
           + "</B></TD>" + LB + "<TD rowspan=3 colspan=3 valign=center align=right>" + f(s.label(6, s.kind()), 1)
           + "</TD></TR>" + LB;
    out += "<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>" + line("BillingAddress1") + "</TD></TR>" + LB;
    out += "<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>" + line("BillingAddress2") + "</TD></TR>" + LB;
    out += "<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>" + line("BillingAddress3") + "</TD>" + LB
           + "<TD  colspan=1 valign=center align=left><B>" + f(caption(0, "Date from: "), 2)
           + "</B></TD><TD  valign=center align=right>" + f(PageValues::shortDate(period.from), 2) + "</TD>" + LB
           + "<TD  colspan=1 valign=center align=right>"
           + f(caption(1, " to: ") + ' ' + PageValues::shortDate(period.to), 2) + "</TD></TR>" + LB;
    out += "<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>" + line("BillingAddress4") + "</TD>" + LB
           + balance(2, "Begining balance:", opening) + "</TR>" + LB;
    out += "<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>" + f("Phone:  " + PageValues::trimmed(q.company["Phone1"]), 2)
           + "</TD>" + LB + balance(3, "Current balance:", current) + "</TR>";
    out += HtmlPageFrame::plainRule6() + LB;
}

void StatementTableWriter::partyBlock(bool found)
{
    // The balance views carry the party's number as its full name.
    const auto value = [&](const char *column) { return found ? PageValues::text(q.party[column]) : QString(); };
    // Without a caption of its own the party is named by the section's kind.
    out += "<TR><TD COLSPAN=1  VALIGN=TOP></TD><TD colspan=1><B>" + f(s.label(4, s.kind()), 2)
           + "</B></TD><TD colspan=4>" + f("  " + value("FullName") + ":  " + value("CompanyName"), 2) + "</TD></TR>"
           + LB;
    // Each address line and the phone get a row of their own, trimmed, and an empty one when the
    // party was not found.
    for (const char *column : {"BillingAddress1", "BillingAddress2", "BillingAddress3", "BillingAddress4", "Phone1"})
        out += "<TR><TD COLSPAN=2  VALIGN=TOP></TD><TD colspan=4>" + f(value(column).trimmed(), 2) + "</TD></TR>" + LB;
    out += HtmlPageFrame::plainRule6() + LB + HtmlPageFrame::spacedRule6() + LB;
}

void StatementTableWriter::head(const int labels[6], const char *const fallbacks[6], const char *const words[6])
{
    static const char *const openings[6] = {
        "<TR><TD  valign=middle align=center>", "<TD colspan=1 valign=middle align=center>",
        "<TD  valign=middle align=center>",     "<TD  valign=middle align=center>",
        "<TD  valign=middle align=center>",     "<TD  valign=middle align=center>"};
    for (int i = 0; i < 6; ++i) {
        // A switched-off column keeps its heading cell, written with empty text in font 3.
        const bool hidden = words[i] && isSet(words[i]);
        out += QLatin1String(openings[i]) + f(hidden ? QString() : caption(labels[i], fallbacks[i]), 3)
               + (i == 5 ? "</TD></TR>" : "</TD>") + LB;
    }
    out += HtmlPageFrame::tableHeadRule6() + LB;
}

// The total is always shown; the callers pass an empty text for a switched-off second or third
// column.
void StatementTableWriter::totalsRow(double total, const QString &second, const QString &third)
{
    out += HtmlPageFrame::openRule6() + LB;
    out += "<TR><TD colspan=2 align=right><B>Total:</B></TD><TD></TD>" + LB;
    out += "<TD align=right><B>" + values.amount(total) + "</B></TD>" + LB;
    out += "<TD align=right><B>" + second + "</B></TD>" + LB;
    out += "<TD align=right><B>" + third + "</B></TD></TR>" + LB;
}

bool StatementTableWriter::documentRows(std::int32_t key, const core::StatementBalance &stated)
{
    // The period is bound as from and the day after to, so documents dated on its last day are
    // included.
    if (!q.documents.exec({key, period.from, period.dayAfter()}))
        return failed(q.documents);
    const bool number = isSet("INV#"), comment = isSet("COMMENT"), paid = isSet("PAIDAMOUNT"),
               balance = isSet("BALANCEDUE");
    // Sums and balances of money, as the decimals they are.
    core::Money totals, paidTotals;
    PageQuery &row = q.documents;
    // Column indexes are looked up once; every row reads by them.
    const int dateColumn = row.indexOf("Date"), numberColumn = row.indexOf("InvNomer"),
              notesColumn = row.indexOf("Notes"), totalColumn = row.indexOf("Total"), paidColumn = row.indexOf("Paid");
    while (row.next()) {
        const core::Money total = money(row.value(totalColumn));
        const core::Money paidAmount = money(row.value(paidColumn));
        totals += total;
        paidTotals += paidAmount;
        cell("<TR><TD  align=center>", values.dateText(row.value(dateColumn)), 6, false, "</TD>");
        cell("<TD  align=left>", PageValues::text(row.value(numberColumn)), 6, number, "</TD>");
        cell("<TD  align=left>", PageValues::text(row.value(notesColumn)), 6, comment, "</TD>");
        cell("<TD  align=right>", values.amount(total.toDouble()), 6, false, "</TD>");
        cell("<TD  align=right>", values.amount(paidAmount.toDouble()), 6, paid, "</TD>");
        cell("<TD  align=right>", values.amount((total - paidAmount).toDouble()), 6, balance, "</TD></TR>");
    }
    // The failure check follows the loop, since a failed read ends it like the last row.
    if (q.documents.failed())
        return failed(q.documents);
    // What the rows leave out of the balance the head states gets rows of
    // its own, so the Total row states that balance too.
    const core::StatementBalance::Unlisted unlisted
        = core::StatementBalance::unlisted(stated.opening, stated.current, totals, paidTotals);
    // The forward amount is added as a total and the unlisted payments as paid, and both join the
    // sums, so the Total row covers them: listed totals 500 and paid 200 with a forward amount of
    // 100 give a Total of 600 and a balance of 400. A pair of zeros adds no row.
    const std::pair<QString, std::pair<core::Money, core::Money>> rest[] = {
        { core::StatementBalance::forwardCaption(), { unlisted.forward, core::Money() } },
        { core::StatementBalance::paymentsCaption(unlisted.payments), { core::Money(), unlisted.payments } },
    };
    for (const auto &[caption, amounts] : rest) {
        if (amounts.first.isZero() && amounts.second.isZero())
            continue;
        totals += amounts.first;
        paidTotals += amounts.second;
        cell("<TR><TD  align=center>", QString(), 6, false, "</TD>");
        cell("<TD  align=left>", QString(), 6, false, "</TD>");
        cell("<TD  align=left>", caption, 6, false, "</TD>");
        // A zero amount leaves its cell blank, while the balance cell always shows the first
        // amount minus the second.
        cell("<TD  align=right>", amounts.first.isZero() ? QString() : values.amount(amounts.first.toDouble()), 6, false,
             "</TD>");
        cell("<TD  align=right>", amounts.second.isZero() ? QString() : values.amount(amounts.second.toDouble()), 6,
             paid, "</TD>");
        cell("<TD  align=right>", values.amount((amounts.first - amounts.second).toDouble()), 6, balance, "</TD></TR>");
    }
    // The Total row's balance is the summed totals minus the summed paid amounts, listed and added
    // rows together.
    totalsRow(totals.toDouble(), paid ? QString() : values.amount(paidTotals.toDouble()),
              balance ? QString() : values.amount((totals - paidTotals).toDouble()));
    out += HtmlPageFrame::tableHeadRule6() + LB + HtmlPageFrame::tableHeadRule6() + LB;
    return true;
}

// Payments are written in font 5 and read by column name on every row, where documents use font 6
// and indexes.
bool StatementTableWriter::paymentRows(std::int32_t key)
{
    if (!q.payments.exec({key, period.from, period.dayAfter()}))
        return failed(q.payments);
    const bool number = isSet("PAY#"), comment = isSet("COMMENTR"), applied = isSet("APPLAY"),
               deposit = isSet("DEPOSIT");
    core::Money totals, appliedTotals, depositTotals;
    while (q.payments.next()) {
        const core::Money total = money(q.payments["Total"]);
        const core::Money appliedAmount = money(q.payments["PaidAmount"]);
        const core::Money depositAmount = money(q.payments["Deposit"]);
        totals += total;
        appliedTotals += appliedAmount;
        depositTotals += depositAmount;
        cell("<TR><TD  align=center>", values.dateText(q.payments["Date"]), 5, false, "</TD>");
        cell("<TD  align=left>", PageValues::text(q.payments["PaymentNomer"]), 5, number, "</TD>");
        cell("<TD  align=left>", PageValues::text(q.payments["Comments"]), 5, comment, "</TD>");
        cell("<TD  align=right>", values.amount(total.toDouble()), 5, false, "</TD>");
        cell("<TD  align=right>", values.amount(appliedAmount.toDouble()), 5, applied, "</TD>");
        cell("<TD  align=right>", values.amount(depositAmount.toDouble()), 5, deposit, "</TD></TR>");
    }
    if (q.payments.failed())
        return failed(q.payments);
    totalsRow(totals.toDouble(), applied ? QString() : values.amount(appliedTotals.toDouble()),
              deposit ? QString() : values.amount(depositTotals.toDouble()));
    out += HtmlPageFrame::tableHeadRule6() + LB;
    return true;
}

}  // namespace

StatementHtml::StatementHtml(db::Connection &connection, QString settingsPath)
    : m_connection(connection), m_settingsPath(std::move(settingsPath))
{
}

std::optional<QString> StatementHtml::render(const QString &kind, const QString &dateFrom, const QString &dateTo,
                                             const QList<std::int32_t> &keys)
{
    // Cleared first so a successful render leaves no error from an earlier one.
    m_errorText.clear();
    const bool vendor = kind == QLatin1String("Vendor");
    // A kind other than Customer or Vendor yields an empty page, not an error.
    if (!vendor && kind != QLatin1String("Customer"))
        return QString();
    Period period;
    for (const auto &[text, day] : {std::pair{dateFrom, &period.from}, std::pair{dateTo, &period.to}}) {
        // Both dates are trimmed and read as MM/dd/yy through the century window; the first that
        // fails, such as "13/01/24", ends the render with a message naming it.
        const QDate parsed = CenturyWindow::readDate(text.trimmed(), QStringLiteral("MM/dd/yy"));
        if (!parsed.isValid()) {
            m_errorText = QStringLiteral("The statement period needs two dates (mm/dd/yy): \"%1\" is not a date.")
                              .arg(text);
            return std::nullopt;
        }
        *day = parsed;
    }
    const core::DocumentPrintSection section = core::DocumentPrintSection::read(m_settingsPath, kind);
    StatementQueries queries(m_connection, vendor ? kVendorSide : kCustomerSide);
    bool companyFound = false;
    if (!queries.company.first({}, companyFound)) {
        m_errorText = queries.company.errorText();
        return std::nullopt;
    }
    // Without a company row there is nothing to head the statements with, so the page is empty;
    // with no keys the page is still the head and tail alone.
    if (!companyFound && !keys.isEmpty())
        return QString();
    QString page = HtmlPageFrame::head();
    // Room for 65536 characters is reserved up front.
    page.reserve(1 << 16);
    StatementTableWriter writer(page, section, queries, period, m_connection);
    // Tables follow in the order of the keys; the first key that fails discards the whole page.
    for (const std::int32_t key : keys) {
        if (!writer.write(key)) {
            m_errorText = writer.error;
            return std::nullopt;
        }
    }
    page += HtmlPageFrame::tail();
    return page;
}

}  // namespace tiz::reports
