/*
 * Renders customer or vendor payments as HTML tables, one per listed key. render reads the print
 * section and the company row once. It then gives HtmlPageFrame::documentsPage a factory that
 * builds a PaymentTableWriter over one shared PaymentQueries, so each query is prepared once for
 * the whole page. For each payment, the writer reads the payment row with first() and sends the
 * party, applications, template captions and a recheck read ahead in one exchange. It then writes
 * the company, party, reference, application rows and totals in that order.
 * HtmlPageFrame::recheckedTable finally compares the reread row with the values taken before
 * writing.
 */
#include "reports/paymenthtml.h"

#include "core/printsettings/documentprintsection.h"
#include "core/printsettings/paymentcaptions.h"
#include "core/values/rowrecheck.h"
#include "platform/db/connection.h"
#include "reports/html/htmlfonttext.h"
#include "reports/html/htmlpageframe.h"
#include "reports/pagequery.h"
#include "reports/pagevalues.h"
#include "templates/screen/screentemplatecaptions.h"

namespace tiz::reports {

namespace {


// Holds the four queries of a payment page for the chosen side. The vendor party query renames
// VendorNomer to CustomNomer, and the two application queries differ only in their table name.
// This lets every later lookup use the same column names for both sides. Both payment tables are
// read through their "Customer" column for the party key.
struct PaymentQueries
{
    PaymentQueries(db::Connection &c, bool vendor)
        : connection(c),
          toVendor(vendor),
          company(c, "SELECT CompanyName, BillingAddress1, BillingAddress2, BillingAddress3, "
                     "BillingAddress4, Phone1 FROM Company ORDER BY CompanyKey"),
          payment(c, vendor ? "SELECT * FROM PaymentVen WHERE PaymentKey = ?"
                            : "SELECT * FROM Payment WHERE PaymentKey = ?"),
          party(c, vendor ? "SELECT VendorNomer AS CustomNomer, CompanyName, BillingAddress1, BillingAddress2, "
                            "BillingAddress3, BillingAddress4, Phone1 FROM Vendor WHERE VendorKey = ?"
                          : "SELECT CustomNomer, CompanyName, BillingAddress1, BillingAddress2, "
                            "BillingAddress3, BillingAddress4, Phone1 FROM Customer WHERE CustomerKey = ?"),
          applications(c, QStringLiteral("SELECT PayDetKey, PaymentNomer, InvKey, Payment, InvNomer, Date, "
                                         "BalanceDue, PaidAmount, Notes, PaidAmount AS OldPaid FROM %1 "
                                         "WHERE PaymentNomer = ? ORDER BY PayDetKey")
                              .arg(vendor ? "PaymentDetailVen" : "PaymentDetail"))
    {
    }
    db::Connection &connection;
    bool toVendor;
    PageQuery company, payment, party, applications;
};

class PaymentTableWriter
{
public:
    // `given` keeps the section as it was read. `s` starts as a copy of it and is replaced in
    // writeTable by the section with the payment's screen template applied.
    PaymentTableWriter(QString &out, const core::DocumentPrintSection &section, PaymentQueries &queries)
        : out(out), given(section), s(section), fonts(section), q(queries)
    {
    }
    TableWritten write(bool companyFound, std::int32_t key);
    QString error;

private:
    QString f(const QString &text, int font) const { return fonts.wrap(text, font); }
    // Takes label n from the current section. When the section has none, it uses paymentCaption
    // for the section's kind, with the English text as the last resort.
    QString caption(int n, const char *fallback) const
    {
        return s.label(n, core::paymentCaption(s.kind(), n, QString::fromUtf8(fallback)));
    }
    // Keeps the query's error text and returns false, so callers can write `return failed(query)`.
    bool failed(const PageQuery &query)
    {
        error = query.errorText();
        return false;
    }
    bool writeTable(bool companyFound);
    void companyBlock(const QString &number);
    void partyBlock(const QString &number);
    void applicationHead();
    bool applicationRows();
    void totals();

    QString &out;
    const core::DocumentPrintSection &given;
    core::DocumentPrintSection s;  // with the payment's screen template
    HtmlFontText fonts;
    PaymentQueries &q;
    // One PageValues per writer, so its amount cache serves all rows of one table.
    PageValues values;
};

// The payment row is read again after its applications, in their
// exchange: a payment another clerk changed meanwhile is written again.
TableWritten PaymentTableWriter::write(bool companyFound, std::int32_t key)
{
    bool paymentFound = false;
    // A failed read is Failed with its text in `error`; a missing row is NotFound with no error.
    if (!q.payment.first({key}, paymentFound)) {
        failed(q.payment);
        return TableWritten::Failed;
    }
    if (!paymentFound)
        return TableWritten::NotFound;
    const core::RowRecheck recheck(q.toVendor ? QStringLiteral("PaymentVen") : QStringLiteral("Payment"),
                                   QStringLiteral("PaymentKey"));
    // The payment's own values as first read. recheckedTable compares them with the row read again
    // after the applications.
    const std::vector<Value> before = recheck.ownValues(q.payment.keptColumns(), q.payment.keptRow());
    // The captions of the payment's screen template come in the same exchange.
    std::vector<db::BatchStep> ahead{ { q.party.sql(), { q.payment["Customer"] } },
                                      { q.applications.sql(), { PageValues::text(q.payment["PaymentNomer"]) } } };
    if (std::optional<db::BatchStep> captions
        = templates::ScreenTemplateCaptions::readStep(given.kind(), q.payment["TemplateKey"]))
        ahead.push_back(std::move(*captions));
    // The recheck read is the last step, after the applications.
    ahead.push_back(recheck.read(key));
    q.connection.readAhead(ahead);
    if (!writeTable(companyFound)) {
        // An empty read-ahead drops whatever was sent ahead and not yet used.
        q.connection.readAhead({});
        return TableWritten::Failed;
    }
    return HtmlPageFrame::recheckedTable(q.connection, recheck, before, key, s.kind(),
                                         PageValues::text(q.payment["PaymentNomer"]), error);
}

bool PaymentTableWriter::writeTable(bool companyFound)
{
    try {
        // Applying the template can throw. Its message becomes the error and the table stops
        // before anything is written. Every caption after this line comes from the
        // template-applied section.
        s = templates::ScreenTemplateCaptions::appliedTo(q.connection, given, q.payment["TemplateKey"]);
    } catch (const std::exception &failure) {
        error = QString::fromUtf8(failure.what());
        return false;
    }
    out += HtmlPageFrame::tableOpen(PageFamily::Payment);
    // The payment number goes into the company block's title cell and also into the party block
    // beside "Account Number".
    const QString number = PageValues::text(q.payment["PaymentNomer"]);
    if (companyFound)
        companyBlock(number);
    bool partyFound = false;
    if (!q.party.first({q.payment["Customer"]}, partyFound))
        return failed(q.party);
    // A party row that is missing only leaves out its block; the table still goes on.
    if (partyFound)
        partyBlock(number);
    out += HtmlPageFrame::plainRule() + LB;
    // The reference row prints the payment's CreditCard column under caption 9.
    out += "<TR><TD COLSPAN=7  VALIGN=TOP><B>" + f(caption(9, "Reference:"), 2) + "</B>"
           + f(PageValues::trimmed(q.payment["CreditCard"]), 2) + "</TD></TR>" + LB;
    out += "<TR><TD COLSPAN=3  VALIGN=TOP><B>" + f("Payment Application:", 2) + "</TD></TR>" + LB;
    out += HtmlPageFrame::plainRule() + LB;
    applicationHead();
    if (!applicationRows())
        return false;
    totals();
    out += HtmlPageFrame::tableClose(PageFamily::Payment);
    return true;
}

void PaymentTableWriter::companyBlock(const QString &number)
{
    // Each address line is the trimmed value of one column of the company row that render kept.
    const auto line = [&](const char *column) { return f(PageValues::trimmed(q.company[column]), 2); };
    const auto dateCells = [&](int label, const char *fallback, const char *column) {
        return "<TD  colspan=3 valign=center align=right><B>" + f(caption(label, fallback), 2)
               + "</B></TD><TD  valign=center align=right>" + f(PageValues::date(q.payment[column]), 2);
    };
    // The title cell uses label 6, falling back to the section's kind. Together with the number,
    // it spans the three rows beside the name and the first two address lines.
    out += "<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP><B>" + f(PageValues::text(q.company["CompanyName"]), 2)
           + "</B></TD>" + LB + "<TD rowspan=3 colspan=3 valign=center align=right>" + f(s.label(6, s.kind()), 1)
           + "</TD><TD rowspan=3 valign=center align=right>" + f(number, 1) + "</TD></TR>" + LB;
    out += "<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>" + line("BillingAddress1") + "</TD></TR>" + LB;
    out += "<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>" + line("BillingAddress2") + "</TD></TR>" + LB;
    out += "<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>" + line("BillingAddress3") + "</TD>" + LB
           + dateCells(3, "Date:", "Date") + "</TD></TR>" + LB;
    out += "<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>" + line("BillingAddress4") + "</TD>" + LB
           + dateCells(2, "Date Paid:", "DatePaid") + "</TD>" + LB + "</TR>" + LB;
    out += "<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>" + f("Phone:  " + PageValues::trimmed(q.company["Phone1"]), 2)
           + "</TD>" + LB + "</TR>";
    out += HtmlPageFrame::plainRule() + LB;
}

void PaymentTableWriter::partyBlock(const QString &number)
{
    const auto line = [&](int n) { return f(PageValues::trimmed(q.party["BillingAddress" + QString::number(n)]), 2); };
    const QString blanks = QStringLiteral("   ");
    out += "<TR><TD COLSPAN=4  VALIGN=TOP><B>"
           + f(caption(0, "Customer: ") + ' ' + PageValues::text(q.party["CompanyName"]), 2) + "</B></TD>" + LB;
    out += "<TR><TD COLSPAN=4  VALIGN=TOP><B>" + f("Bill to: ", 2) + "</B>" + line(1) + "</TD>" + LB
           + "<TD  colspan=2 valign=top align=left><B>" + f(caption(5, "Account Number:"), 2) + "</B>"
           + f(blanks + number, 2) + "</TD></TR>" + LB;
    out += "<TR><TD COLSPAN=4  VALIGN=TOP>" + line(2) + "</TD>" + LB + "<TD  colspan=3 valign=top align=left><B>"
           + f(caption(4, "Kind of payment:"), 2) + "</B>"
           + f(blanks + PageValues::text(q.payment["PaymentKind"]), 2) + "</TD></TR>" + LB;
    out += "<TR><TD COLSPAN=4  VALIGN=TOP>" + line(3) + "</TD>" + LB + "<TD  colspan=3 valign=top align=left><B>"
           + f(caption(18, "Paid Amount:"), 2) + "</B>" + f(blanks + values.amount(q.payment["PaidAmount"]), 2)
           + "</TD></TR>" + LB;
    out += "<TR><TD COLSPAN=4  VALIGN=TOP>" + line(4) + "</TD></TR>" + LB;
    out += "<TR><TD COLSPAN=4  VALIGN=TOP>" + f("Phone:  " + PageValues::trimmed(q.party["Phone1"]), 2) + "</TD>"
           + LB;
}

void PaymentTableWriter::applicationHead()
{
    const auto head = [&](int n, const char *fallback, bool hidden) {
        return f(hidden ? QString() : caption(n, fallback), 3) + "</TD>" + LB;
    };
    // Switch 0 blanks both the document and number headings. The applied amount has no switch. A
    // blanked heading still writes its cell, so the columns keep their places.
    out += "<TR><TD  valign=middle align=center>" + head(30, "Document:", s.check(0));
    out += "<TD  valign=middle align=center>" + head(31, "Number:", s.check(0));
    out += "<TD  valign=middle align=center>" + head(32, "Date", s.check(4));
    out += "<TD  valign=middle align=center>" + head(33, "Balance Due:", s.check(1));
    out += "<TD  valign=middle align=center>" + head(34, "Applied Amount:", false);
    out += "<TD  colspan=2 valign=middle align=center>" + f(s.check(2) ? QString() : caption(35, "Notes:"), 3)
           + "</TD></TR>" + LB;
    out += HtmlPageFrame::tableHeadRule() + LB;
}

bool PaymentTableWriter::applicationRows()
{
    // Keyed by the text of PaymentNomer, as sent ahead in write().
    if (!q.applications.exec({PageValues::text(q.payment["PaymentNomer"])}))
        return failed(q.applications);
    const PageQuery &row = q.applications;
    const auto cell = [&](const char *opening, const QString &text) {
        return QLatin1String(opening) + f(text, 6) + "</TD>" + LB;
    };
    while (q.applications.next()) {
        // A hidden column writes an empty cell, so each row keeps the first five columns under the
        // head. Only the notes cell is left out when switch 2 is set.
        if (s.check(0))
            out += "<TR><TD ></TD><TD></TD>";
        else
            out += "<TR>" + cell("<TD  align=left>", PageValues::text(row["Payment"]))
                   + cell("<TD  align=right>", PageValues::text(row["InvNomer"]));
        out += s.check(4) ? QStringLiteral("<TD ></TD>") : cell("<TD  align=center>", PageValues::date(row["Date"]));
        out += s.check(1) ? QStringLiteral("<TD ></TD>")
                          : cell("<TD  align=right>", values.amount(row["BalanceDue"]));
        out += cell("<TD  align=right>", values.amount(row["PaidAmount"]));
        if (s.check(2))
            out += "</TR>";
        else
            out += "<TD colspan=2 align=left>" + f(PageValues::text(row["Notes"]), 6) + "</TD></TR>" + LB;
    }
    // next() returning false ends both a finished and a broken reading. failed() tells them apart,
    // so an error is not taken for the last row.
    if (q.applications.failed())
        return failed(q.applications);
    out += HtmlPageFrame::openRule() + LB;
    return true;
}

void PaymentTableWriter::totals()
{
    out += "<TR ><TD colspan=3 align=left ><B>" + f(caption(20, "Comments:"), 4) + "</B></TD>" + LB;
    out += "<TD align=right ><B>" + f(caption(17, "Total:"), 4) + "</B></TD>" + LB;
    out += "<TD valign=top align=right>" + f(values.amount(q.payment["Total"]), 4) + "</TD></TR>";
    // The comments cell spans five rows beside the total and deposit cells.
    out += "<TR><TD colspan=3 rowspan=5 valign=top>" + f(PageValues::text(q.payment["Comments"]), 5) + "</TD>" + LB;
    // Switch 3 leaves out the deposit, closing the row after the comments cell.
    if (s.check(3)) {
        out += "</TR>";
        return;
    }
    out += "<TD align=right ><B>" + f(caption(19, "Deposit:"), 4) + "</B></TD>" + LB;
    out += "<TD valign=top align=right>" + f(values.amount(q.payment["Deposit"]), 4) + "</TD></TR>";
}

}  // namespace

PaymentHtml::PaymentHtml(db::Connection &connection, QString settingsPath)
    : m_connection(connection), m_settingsPath(std::move(settingsPath))
{
}

std::optional<QString> PaymentHtml::render(const QString &kind, const QList<std::int32_t> &keys)
{
    m_errorText.clear();
    // Any other kind gives the empty page without reading anything.
    if (kind != QLatin1String("Payment") && kind != QLatin1String("PaymentVen"))
        return QString();
    const core::DocumentPrintSection section = core::DocumentPrintSection::read(m_settingsPath, kind);
    // "PaymentVen" selects the vendor tables; "Payment" selects the customer ones.
    PaymentQueries queries(m_connection, kind == QLatin1String("PaymentVen"));
    bool companyFound = false;
    // With no keys, no query runs and companyFound stays false.
    if (!keys.isEmpty() && !queries.company.first({}, companyFound)) {
        m_errorText = queries.company.errorText();
        return std::nullopt;
    }
    return HtmlPageFrame::documentsPage(keys, companyFound, m_errorText,
        [&](QString &page) { return PaymentTableWriter(page, section, queries); });
}

}  // namespace tiz::reports
