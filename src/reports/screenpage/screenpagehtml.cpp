/*
 * Renders one sales or purchase document as an HTML page laid out by its screen template. render
 * reads the template once, builds the box flags and captions, and calls renderOnce again while the
 * recheck reports the row Changed, up to RowRecheck::kMostReads times. renderOnce reads the header
 * row and sends the company, lines, party, paid and recheck reads ahead in one exchange. It then
 * has ScreenPageWriter write the company, party, field rows, item head, item rows, discount row
 * and totals in page order. The writer holds the header query and boxes by reference, and a hidden
 * box prints an empty value cell.
 */
#include "reports/screenpage/screenpagehtml.h"

#include "core/printsettings/documentprintsection.h"
#include "core/values/fieldvalues.h"
#include "core/values/rowrecheck.h"
#include "platform/db/connection.h"
#include "reports/html/htmlfonttext.h"
#include "reports/html/htmlpageframe.h"
#include "reports/pagequery.h"
#include "reports/pagevalues.h"
#include "reports/screenpage/screenpageboxes.h"
#include "reports/screenpage/screenpagekind.h"
#include "reports/screenpage/screenpagelines.h"
#include "reports/screenpage/screentemplatefield.h"

namespace tiz::reports {

namespace screenpagehtml_detail {

// The two cells of a field row: a caption box and its value on the left,
// another on the right.
struct FieldRow
{
    // The box whose caption and value fill the left cell.
    PageBox left;
    PageBox right;
    // True for a row that purchase pages leave out.
    bool salesOnly;
};

// Only the first row is left out on purchase pages.
const FieldRow kFieldRows[] = {
    {PageBox::CustomerPO, PageBox::SalesOrder, true},
    {PageBox::Terms, PageBox::Fob, false},
    {PageBox::Reference, PageBox::Salesperson, false},
};

// The rows of the two taxes: caption, rate and amount.
struct TaxRow
{
    PageBox box;
    // The header columns read for the tax's rate and for its amount.
    const char *rate;
    const char *amount;
};

const TaxRow kTaxRows[] = {{PageBox::Tax, "TaxRate", "Tax"}, {PageBox::Tax2, "TaxRate2", "Tax2"}};

// Writes the blocks of one document's table in page order.
class ScreenPageWriter
{
public:
    ScreenPageWriter(QString &out, const ScreenPageKind &kind, const core::DocumentPrintSection &section,
                     const ScreenPageBoxes &boxes, const PageQuery &header)
        : out(out), kind(kind), fonts(section), boxes(boxes), header(header)
    {
    }

    void companyBlock(const PageQuery &company, const QString &number);
    void partyBlock(const PageQuery &party);
    void fieldRows();
    void itemHead();
    // False when reading the lines failed.
    bool itemRows(PageQuery &lines);
    void discountRow();
    void totalRows(const QString &paidCaption, const QString &paidAmount);

private:
    void font(const QString &text, int n) { fonts.append(out, text, n); }
    // Every header value goes through Module1::FieldText before it is trimmed.
    QString trimmed(const QString &column) const
    {
        return PageValues::trimmed(Module1::FieldText(header[column]));
    }
    // The trimmed value of a box's column; empty when the box is hidden.
    QString boxValue(PageBox box) const
    {
        // The callers here pass only boxes that have a column in kPageBoxes.
        return boxes.shown(box) ? trimmed(QLatin1String(ScreenPageBoxes::column(box))) : QString();
    }
    QString boxAmount(PageBox box) const
    {
        return boxes.shown(box) ? values.amount(header[ScreenPageBoxes::column(box)]) : QString();
    }
    void datePair(const QString &caption, const char *column);
    void companyLine(const QString &text);

    QString &out;
    const ScreenPageKind &kind;
    HtmlFontText fonts;
    const ScreenPageBoxes &boxes;
    const PageQuery &header;
    PageValues values;
};

// Leaves the value cell and the row open; each caller closes them with "</TD></TR>".
void ScreenPageWriter::datePair(const QString &caption, const char *column)
{
    out += QLatin1String("<TD  colspan=3 valign=center align=right><B>");
    font(caption, 2);
    out += QLatin1String("</B></TD><TD  valign=center align=right>");
    font(values.dateText(Module1::FieldDate(header[column])), 2);
}

// Leaves the row open, so the caller can add cells beside the line before closing it.
void ScreenPageWriter::companyLine(const QString &text)
{
    out += QLatin1String("<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>");
    font(text, 2);
    out += QLatin1String("</TD>");
}

void ScreenPageWriter::companyBlock(const PageQuery &company, const QString &number)
{
    const auto address = [&](int n) {
        return PageValues::trimmed(company[QStringLiteral("BillingAddress") + QString::number(n)]);
    };
    out += QLatin1String("<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP><B>");
    font(PageValues::text(company["CompanyName"]), 2);
    out += QLatin1String("</B></TD>") + LB + QLatin1String("<TD rowspan=2 colspan=3 valign=center align=right>");
    // The title and the date caption use storedCaption, so they print even when their boxes are
    // hidden.
    font(boxes.storedCaption(PageBox::Title), 1);
    out += QLatin1String("</TD><TD rowspan=2 valign=center align=right>");
    font(number, 1);
    out += QLatin1String("</TD></TR>") + LB;

    companyLine(address(1));
    out += QLatin1String("</TR>") + LB;
    companyLine(address(2));
    datePair(boxes.storedCaption(PageBox::Date), "Date");
    out += QLatin1String("</TD></TR>") + LB;
    // Beside the third and (sales only) fourth address line: the required
    // date and the ship date, each when its box is shown.
    const struct
    {
        int line;
        PageBox box;
        bool beside;
    } dated[] = {{3, PageBox::DateRequired, true}, {4, PageBox::DateShip, !kind.purchase}};
    for (const auto &row : dated) {
        companyLine(address(row.line));
        // The fourth line alone gets a line break before its cells.
        if (row.line == 4)
            out += LB;
        if (row.beside && boxes.shown(row.box)) {
            datePair(boxes.caption(row.box), ScreenPageBoxes::column(row.box));
            out += QLatin1String("</TD></TR>") + LB;
        } else {
            out += QLatin1String("</TR>") + LB;
        }
    }
    // A purchase page prints a fifth address line where a sales page prints the company phone.
    companyLine(kind.purchase ? address(5)
                              : QStringLiteral("Phone:  ") + PageValues::trimmed(company["Phone1"]));
    out += LB + QLatin1String("</TR>") + HtmlPageFrame::plainRule() + LB;
}

void ScreenPageWriter::partyBlock(const PageQuery &party)
{
    // On purchase pages the caption is followed by ": ", on sales pages by a single blank.
    const QString billTo = boxes.caption(PageBox::BillTo) + QLatin1String(kind.purchase ? ": " : " ");
    const auto address = [&](PageBox box, int n) {
        return boxes.shown(box) ? trimmed(QLatin1String(ScreenPageBoxes::column(box)) + QString::number(n))
                                : QString();
    };
    const auto leftCell = [&](bool bold) {
        out += QLatin1String(bold ? "<TR><TD COLSPAN=3  VALIGN=TOP><B>" : "<TR><TD COLSPAN=3  VALIGN=TOP>");
    };
    const auto rightCell = [&](bool bold) {
        out += LB
               + QLatin1String(bold ? "<TD  colspan=4 valign=top align=left><B>"
                                    : "<TD  colspan=4 valign=top align=left>");
    };

    leftCell(true);
    font(PageValues::text(Module1::FieldText(party["CompanyName"])), 2);
    out += QLatin1String("</B></TD>");
    rightCell(true);
    font(boxes.caption(PageBox::ShipVia) + QLatin1Char(' '), 2);
    out += QLatin1String("</B>");
    font(boxValue(PageBox::ShipVia), 2);
    out += QLatin1String("</TD></TR>") + LB;

    leftCell(true);
    font(billTo, 2);
    out += QLatin1String("</B>");
    font(address(PageBox::BillTo, 1), 2);
    out += QLatin1String("</TD>");
    rightCell(true);
    font(boxes.caption(PageBox::ShipTo) + QLatin1String(": "), 2);
    out += QLatin1String("</B>");
    font(address(PageBox::ShipTo, 1), 2);
    out += QLatin1String("</TD></TR>") + LB;

    for (int n = 2; n <= 5; ++n) {
        leftCell(false);
        font(address(PageBox::BillTo, n), 2);
        out += QLatin1String("</TD>");
        rightCell(false);
        font(address(PageBox::ShipTo, n), 2);
        out += QLatin1String("</TD></TR>") + LB;
    }
    out += HtmlPageFrame::plainRule() + LB;
}

void ScreenPageWriter::fieldRows()
{
    for (const FieldRow &row : kFieldRows) {
        // Purchase pages skip the customer order and sales order row.
        if (row.salesOnly && kind.purchase)
            continue;
        out += QLatin1String("<TR><TD COLSPAN=3  VALIGN=TOP><B>");
        font(boxes.caption(row.left) + QLatin1Char(' '), 2);
        out += QLatin1String("</B>");
        font(boxValue(row.left), 2);
        out += QLatin1String("</TD>") + LB + QLatin1String("<TD  colspan=4 valign=top align=left><B>");
        font(boxes.caption(row.right) + QLatin1Char(' '), 2);
        out += QLatin1String("</B>");
        font(boxValue(row.right), 2);
        out += QLatin1String("</TD></TR>") + LB;
    }
    out += HtmlPageFrame::spacedRule() + LB;
}

void ScreenPageWriter::itemHead()
{
    QString heading = boxes.caption(PageBox::Description);
    // A shown serial, location or warranty box is joined to the description heading. With a
    // Description of "Item" and a shown Serial captioned "Serial No", the heading reads "Item /
    // Serial No". Purchase pages never add the warranty.
    for (const PageBox box : {PageBox::Serial, PageBox::Location, PageBox::Warranty}) {
        if (boxes.shown(box) && (box != PageBox::Warranty || !kind.purchase))
            heading += QLatin1String(" / ") + boxes.caption(box);
    }
    out += QLatin1String("<TR><TD  valign=middle align=center>");
    font(boxes.caption(PageBox::ItemCode), 3);
    out += QLatin1String("</TD>") + LB + QLatin1String("<TD colspan=2 valign=middle align=center>");
    font(heading, 3);
    out += QLatin1String("</TD>") + LB;
    for (const PageBox box : {PageBox::Taxable, PageBox::Quantity, PageBox::Price}) {
        out += QLatin1String("<TD  valign=middle align=center>");
        font(boxes.caption(box), 3);
        out += QLatin1String("</TD>") + LB;
    }
    out += QLatin1String("<TD  valign=middle align=center>");
    font(boxes.caption(PageBox::Amount), 3);
    out += QLatin1String("</TD></TR>") + LB + HtmlPageFrame::tableHeadRule() + LB;
}

bool ScreenPageWriter::itemRows(PageQuery &lines)
{
    // The last argument is true for sales pages.
    const ScreenPageLines rows(boxes, fonts, values, !kind.purchase);
    if (!rows.write(lines, out))
        return false;
    out += HtmlPageFrame::openRule() + LB;
    return true;
}

void ScreenPageWriter::discountRow()
{
    const double percent = Module1::NumOrZero(Module1::FieldNum(header["DiscountProc"]));
    const double discount = Module1::NumOrZero(Module1::FieldNum(header["Discount"]));
    out += QLatin1String("<TR ><TD align=left ><B>");
    font(boxes.caption(PageBox::Comments), 4);
    out += QLatin1String("</B></TD>") + LB;
    // The percentage and the amount are written whether the box is shown
    // or not; its caption only beside a value that is not 0.
    QString caption = percent != 0 ? boxes.caption(PageBox::Discount) : QString();
    out += QLatin1String("<TD></TD><TD colspan=2 align=right><B>");
    font(caption, 4);
    out += QLatin1String("</B></TD>");
    if (percent != 0) {
        out += QLatin1String("<TD  align=center>");
        font(PageValues::generalNumber(percent) + QLatin1String(" %"), 4);
        out += QLatin1String("</TD>");
    }
    if (discount == 0)
        caption.clear();
    out += QLatin1String("<TD valign=top align=right><B>");
    font(caption, 4);
    out += QLatin1String("</B></TD>");
    if (discount != 0) {
        out += QLatin1String("<TD valign=top align=right>");
        font(PageValues::generalNumber(discount), 4);
        out += QLatin1String("</TD></TR>") + LB;
    }
}

void ScreenPageWriter::totalRows(const QString &paidCaption, const QString &paidAmount)
{
    const QLatin1String threeEmpty("<TD></TD><TD></TD><TD></TD>");
    const auto captionAndValue = [&](const char *captionCell, const QString &caption, const char *valueCell,
                                     const QString &value) {
        out += QLatin1String(captionCell);
        font(caption, 4);
        out += QLatin1String("</B></TD>") + QLatin1String(valueCell);
        font(value, 4);
        out += QLatin1String("</TD></TR>") + LB;
    };

    // The comments cell spans seven rows: subtotal, shipping, two taxes, total, paid and balance
    // due.
    out += QLatin1String("<TR><TD colspan=2 rowspan=7 valign=top>");
    font(boxes.shown(PageBox::Comments) ? PageValues::text(Module1::FieldText(header["Comments"])) : QString(), 5);
    out += QLatin1String("</TD>") + LB + threeEmpty;
    captionAndValue("<TD valign=top align=right><B>", boxes.caption(PageBox::Subtotal), "<TD valign=top align=right>",
                    boxAmount(PageBox::Subtotal));
    out += QLatin1String("<TR>") + threeEmpty;
    captionAndValue("<TD valign=top align=right><B>", boxes.caption(PageBox::Shipping), "<TD valign=top align=right>",
                    boxAmount(PageBox::Shipping));
    for (const TaxRow &tax : kTaxRows) {
        const bool shown = boxes.shown(tax.box);
        out += QLatin1String("<TR><TD colspan=2 valign=top align=right><B>");
        font(boxes.caption(tax.box), 4);
        out += QLatin1String("</B></TD><TD valign=top align=center>");
        // The rate and the amount are empty for a hidden tax. Its caption is empty too, since
        // caption() gives nothing for a hidden box.
        font(shown ? PageValues::taxRate(header[tax.rate]) : QString(), 4);
        out += QLatin1String("</TD>");
        captionAndValue("<TD  valign=top align=right><B>", QString(), "<TD  valign=top align=right>",
                        shown ? values.amount(header[tax.amount]) : QString());
    }
    out += QLatin1String("<TR>") + threeEmpty;
    captionAndValue("<TD  valign=top align=right><B>", boxes.caption(PageBox::Total), "<TD  valign=top align=right>",
                    boxAmount(PageBox::Total));
    out += QLatin1String("<TR><TD></TD><TD></TD>");
    captionAndValue("<TD colspan=2 valign=top align=right><B>", paidCaption, "<TD  valign=top align=right>",
                    paidAmount);
    out += QLatin1String("<TR><TD></TD><TD></TD>");
    captionAndValue("<TD colspan=2 valign=top align=right><B>", boxes.caption(PageBox::BalanceDue),
                    "<TD  valign=top align=right>", boxAmount(PageBox::BalanceDue));
}

}  // namespace screenpagehtml_detail

using screenpagehtml_detail::ScreenPageWriter;

ScreenPageHtml::ScreenPageHtml(db::Connection &connection, QString settingsPath)
    : m_connection(connection), m_settingsPath(std::move(settingsPath))
{
}

std::optional<QString> ScreenPageHtml::render(int templateKey, const ScreenPageKind &kind, std::int32_t key)
{
    m_errorText.clear();
    // A template key of 0 or less gives the empty page without any query.
    if (templateKey <= 0)
        return QString();
    PageQuery screen(m_connection, QStringLiteral("SELECT TemplateScreen FROM Template WHERE PKey = ?"));
    bool found = false;
    if (!screen.first({templateKey}, found)) {
        m_errorText = screen.errorText();
        return std::nullopt;
    }
    // A template row that is missing gives no lines, so every box is hidden.
    const ScreenPageBoxes boxes(
        ScreenTemplateField::lines(found ? PageValues::text(Module1::FieldText(screen["TemplateScreen"])) : QString()));

    QString page;
    TableWritten written = TableWritten::Changed;
    // A Changed result means the row moved while the page was written, so the page is built again.
    // A Written result stops the loop.
    for (int read = 0; read < core::RowRecheck::kMostReads && written == TableWritten::Changed; ++read)
        written = renderOnce(kind, boxes, key, page);
    if (written == TableWritten::Written)
        return page;
    if (written == TableWritten::NotFound)
        return QString();
    // Reached on Failed, or when the last permitted run still came back Changed.
    return std::nullopt;
}

TableWritten ScreenPageHtml::renderOnce(const ScreenPageKind &kind, const ScreenPageBoxes &boxes, std::int32_t key,
                                        QString &page)
{
    // A failure also drops what was sent ahead, so a later read does not meet unused results.
    const auto failed = [this](const PageQuery &query) {
        m_errorText = query.errorText();
        m_connection.readAhead({});  // what was sent ahead for the page is not used
        return TableWritten::Failed;
    };
    bool found = false;
    PageQuery header(m_connection, kind.headerSql());
    if (!header.first({key}, found))
        return failed(header);
    if (!found)
        return TableWritten::NotFound;
    const QString number = PageValues::text(Module1::FieldText(header[kind.numberColumn]));
    const core::RowRecheck recheck(QLatin1String(kind.headerTable), QLatin1String(kind.keyColumn));
    const std::vector<Value> before = recheck.ownValues(header.keptColumns(), header.keptRow());

    // The reads after the row go in one exchange, the row read again after
    // the lines among them; a document without a party reads no row.
    const Value party = header[kind.partyColumn];
    PageQuery company(m_connection, QStringLiteral("SELECT CompanyName, BillingAddress1, BillingAddress2, "
                                                   "BillingAddress3, BillingAddress4, BillingAddress5, Phone1 "
                                                   "FROM Company ORDER BY CompanyKey"));
    PageQuery partyRow(m_connection, kind.partySql());
    PageQuery lines(m_connection, kind.linesSql());
    const QString paidSql = kind.paidSql(m_connection.engine());
    // The lines step carries the document number text, the same value that lines.exec uses below.
    std::vector<db::BatchStep> ahead{{company.sql(), {}}, {lines.sql(), {number}}};
    if (!party.isEmptyOrNull())
        ahead.push_back({partyRow.sql(), {party}});
    if (!paidSql.isEmpty())
        ahead.push_back({paidSql, {key}});
    ahead.push_back(recheck.read(key));
    m_connection.readAhead(ahead);

    // The page is assigned rather than appended, so a rerun starts from an empty page.
    page = HtmlPageFrame::head() + HtmlPageFrame::tableOpen(PageFamily::Document);
    const core::DocumentPrintSection section
        = core::DocumentPrintSection::read(m_settingsPath, QString::fromLatin1(kind.kind));
    ScreenPageWriter writer(page, kind, section, boxes, header);

    if (!company.first({}, found))
        return failed(company);
    if (found)
        writer.companyBlock(company, number);

    // found still holds the company result here. Without this reset, a document with no party
    // would write a party block from a query that never ran.
    found = false;
    if (!party.isEmptyOrNull() && !partyRow.first({party}, found))
        return failed(partyRow);
    if (found)
        writer.partyBlock(partyRow);

    writer.fieldRows();
    writer.itemHead();
    // A failure in exec and a failure while writing the rows are both reported with the lines
    // query's error text.
    if (!lines.exec({number}) || !writer.itemRows(lines))
        return failed(lines);
    writer.discountRow();

    // The paid amount when the kind's balance view has the document and its
    // box is shown; an estimate has none.
    QString paidCaption;
    QString paidAmount;
    if (!paidSql.isEmpty()) {
        PageQuery paid(m_connection, paidSql);
        // A failed read is an error, but a missing row only leaves the paid caption and amount
        // empty.
        if (!paid.first({key}, found))
            return failed(paid);
        if (found && boxes.shown(PageBox::Paid)) {
            paidCaption = boxes.caption(PageBox::Paid);
            // A fresh PageValues formats this one amount with the program's amount format.
            paidAmount = PageValues().amount(Module1::FieldNum(paid["Paid"]));
        }
    }
    writer.totalRows(paidCaption, paidAmount);
    page += HtmlPageFrame::tableClose(PageFamily::Document) + HtmlPageFrame::tail();
    // The row is read again after everything sent ahead and compared with `before`. The result
    // decides whether render keeps this page or builds it again.
    return HtmlPageFrame::recheckedTable(m_connection, recheck, before, key, QString::fromLatin1(kind.kind), number,
                                         m_errorText);
}

}  // namespace tiz::reports
