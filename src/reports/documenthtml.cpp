/*
 * Renders the print-list HTML for one document kind. render finds the kind's descriptor, reads its
 * print section, prepares every query once and reads the company row once, then lets
 * HtmlPageFrame::documentsPage create a DocumentTableWriter over each page text it builds. Each
 * writer reads the document row and queues the party, line, payment, caption and recheck reads in
 * one connection batch. It then appends the table in a fixed order of company, party, field, item,
 * discount, total and payment rows. The prepared queries and the connection are shared by every
 * writer, and a failing query leaves its text in the writer's error.
 */
#include "reports/documenthtml.h"

#include "core/printsettings/documentprintsection.h"
#include "core/values/rowrecheck.h"
#include "platform/db/connection.h"
#include "templates/screen/screentemplatecaptions.h"
#include "core/printsettings/documenttitle.h"
#include "reports/documentkind.h"
#include "reports/html/htmlfonttext.h"
#include "reports/html/htmlpageframe.h"
#include "reports/pagequery.h"
#include "reports/pagevalues.h"
#include "reports/printswitchset.h"

namespace tiz::reports {

namespace {


// The captions of the section with the built-in ones for absent keys.
struct DocumentCaptions
{
    // Caption slots are the section's label numbers, and each default is what an unset label
    // prints; for example label 6 falls back to the kind's document title.
    explicit DocumentCaptions(const core::DocumentPrintSection &s, const QString &kind)
    {
        const bool receiver = kind == QLatin1String("Receiver");
        title = s.label(6, core::documentTitle(kind));
        date = s.label(3, "Date:");
        besideAddress4 = s.label(26, receiver ? "Purchase Order #:" : "Expected Date:");
        dateReceived = s.label(25, "Date Received:");
        vendor = s.label(0, "Vendor: ");
        shipTo = s.label(5, receiver ? "Vendor Invoice:" : "Ship to: ");
        terms = s.label(4, "Payment Terms: ");
        reference = s.label(9, "Reference:");
        salesperson = s.label(2, "Salesperson:");
        code = s.label(30, "Product Code:");
        description = s.label(31, "Description:");
        tax = s.label(32, "Tax:");
        quantity = s.label(33, "Quantity:");
        price = s.label(34, "Price:");
        extension = s.label(35, "Extention:");
        comments = s.label(20, "Comments:");
        discountPercent = s.label(11, "Discount %:");
        discount = s.label(12, "Discount:");
        subtotal = s.label(13, "Sub Total:");
        shipping = s.label(14, "Shipping:");
        taxRate = s.label(15, "Tax Rate %:");
        taxRate2 = s.label(24, "Tax2 Rate %:");
        tax2 = s.label(23, "Tax2:");
        total = s.label(17, "Total:");
        paid = s.label(19, "Paid Amount:");
        balance = s.label(18, "Balance Due:");
    }
    QString title, date, besideAddress4, dateReceived, vendor, shipTo, terms, reference, salesperson;
    QString code, description, tax, quantity, price, extension, comments, discountPercent, discount;
    QString subtotal, shipping, taxRate, taxRate2, tax2, total, paid, balance;
};

// Each switch that is set hides a column caption or a total row (see itemRows, totalRows and
// paymentRows); useComment instead swaps line descriptions for product comments.
struct DocumentSwitches
{
    explicit DocumentSwitches(const core::DocumentPrintSection &s)
        : code(PrintSwitchSet::isSet(s, "CODE")), tax(PrintSwitchSet::isSet(s, "TAX")),
          ext(PrintSwitchSet::isSet(s, "EXT")), ship(PrintSwitchSet::isSet(s, "SHIP")),
          tax1(PrintSwitchSet::isSet(s, "TAX1")), tax2(PrintSwitchSet::isSet(s, "TAX2")),
          total(PrintSwitchSet::isSet(s, "TOTAL")), paid(PrintSwitchSet::isSet(s, "PAID")),
          balance(PrintSwitchSet::isSet(s, "BALANCE")), useComment(s.check(10))
    {
    }
    bool code, tax, ext, ship, tax1, tax2, total, paid, balance, useComment;
};

// The queries of one page, prepared once for all its documents.
struct DocumentQueries
{
    // Vendor and customer parties are read under the same column names, with the vendor number
    // aliased to CustomNomer, so the blocks below read one layout. Receipts have no payment query;
    // "SELECT 0" gives their paid query a statement, and paymentRows never runs for them.
    DocumentQueries(db::Connection &c, const DocumentKind &kind)
        : connection(c),
          company(c, "SELECT CompanyName, BillingAddress1, BillingAddress2, BillingAddress3, "
                     "BillingAddress4, Phone1 FROM Company ORDER BY CompanyKey"),
          header(c, kind.headerSql()),
          party(c, kind.vendorParty
                       ? "SELECT VendorNomer AS CustomNomer, CompanyName, BillingAddress1, BillingAddress2, "
                         "BillingAddress3, BillingAddress4 FROM Vendor WHERE VendorKey = ?"
                       : "SELECT CustomNomer, CompanyName, BillingAddress1, BillingAddress2, "
                         "BillingAddress3, BillingAddress4 FROM Customer WHERE CustomerKey = ?"),
          lines(c, kind.linesSql),
          itemComment(c, "SELECT ProductKey, ProductCode, Comments FROM Product WHERE ProductCode = ?"),
          paid(c, kind.paidSql.isEmpty() ? QStringLiteral("SELECT 0") : kind.paidSql)
    {
    }
    db::Connection &connection;
    // Prepared once in render and shared by every writer of the page; header, party, lines, paid
    // and itemComment take one bound value, and company takes none.
    PageQuery company, header, party, lines, itemComment, paid;
};

// Writes the table of one document; false when a query failed.
class DocumentTableWriter
{
public:
    // captions starts from the raw section here and is rebuilt for each document from its screen
    // template in writeTable.
    DocumentTableWriter(QString &out, const DocumentKind &kind, const core::DocumentPrintSection &section,
                        DocumentQueries &queries)
        : out(out), kind(kind), section(section), fonts(section), captions(section, kind.kind), switches(section),
          q(queries)
    {
    }

    // Writes one document's table into out; Failed leaves the reason in error, while NotFound
    // leaves error untouched.
    TableWritten write(bool companyFound, std::int32_t key);
    QString error;

private:
    QString f(const QString &text, int font) const { return fonts.wrap(text, font); }
    // Leaves the value cell open; every caller appends the closing </TD>.
    QString datePair(const QString &caption, const QString &value) const
    {
        return "<TD  colspan=3 valign=center align=right><B>" + f(caption, 2)
               + "</B></TD><TD  valign=center align=right>" + f(value, 2);
    }
    // Always returns false, so a caller can end with return failed(query).
    bool failed(const PageQuery &query)
    {
        error = query.errorText();
        return false;
    }
    // The reads after the document row in one exchange, its row read again
    // after its lines among them.
    void readAhead(std::int32_t key, const core::RowRecheck &recheck);
    bool writeTable(bool companyFound, std::int32_t key);
    void companyBlock(const QString &number);
    void partyBlock();
    void fieldRows(const QString &partyNumber);
    bool itemRows();
    QString lineDescription(bool serialized, bool &ok);
    void discountRow();
    void totalRows();
    bool paymentRows(std::int32_t key);

    QString &out;
    const DocumentKind &kind;
    const core::DocumentPrintSection &section;
    HtmlFontText fonts;
    DocumentCaptions captions;
    DocumentSwitches switches;
    DocumentQueries &q;
    PageValues values;
    bool receiver() const { return kind.receipt; }
};

TableWritten DocumentTableWriter::write(bool companyFound, std::int32_t key)
{
    bool documentFound = false;
    // A failed query and a missing row differ: the first sets error, the second only reports
    // NotFound.
    if (!q.header.first({key}, documentFound)) {
        failed(q.header);
        return TableWritten::Failed;
    }
    if (!documentFound)
        return TableWritten::NotFound;
    // Takes a snapshot of the row's own columns before the batch below reads the row again.
    const core::RowRecheck recheck(kind.headerTable, kind.keyColumn);
    const std::vector<Value> before = recheck.ownValues(q.header.keptColumns(), q.header.keptRow());
    readAhead(key, recheck);
    if (!writeTable(companyFound, key)) {
        q.connection.readAhead({});
        return TableWritten::Failed;
    }
    // HtmlPageFrame decides the outcome from the recheck, the snapshot taken before and the
    // document number.
    return HtmlPageFrame::recheckedTable(q.connection, recheck, before, key, kind.kind,
                                         PageValues::text(q.header[kind.numberColumn]), error);
}

void DocumentTableWriter::readAhead(std::int32_t key, const core::RowRecheck &recheck)
{
    // Each step is bound to the same values writeTable uses later: the party by the header's
    // Vendor or Customer column, and the lines by the document number as text.
    std::vector<db::BatchStep> ahead{
        {q.party.sql(), {q.header[kind.vendorParty ? "Vendor" : "Customer"]}},
        {q.lines.sql(), {PageValues::text(q.header[kind.numberColumn])}},
    };
    // Receipts queue no payment read, matching writeTable, which skips paymentRows for them.
    if (!receiver())
        ahead.push_back({q.paid.sql(), {key}});
    // The captions of the document's screen template come in the same exchange.
    if (std::optional<db::BatchStep> captions
        = templates::ScreenTemplateCaptions::readStep(section.kind(), q.header["TemplateKey"]))
        ahead.push_back(std::move(*captions));
    // Queued after every other step, so the row is read again only after the lines.
    ahead.push_back(recheck.read(key));
    q.connection.readAhead(ahead);
}

bool DocumentTableWriter::writeTable(bool companyFound, std::int32_t key)
{
    // Each document prints the captions of its own screen template.
    try {
        // Any exception from applying the template's captions becomes the writer's error and ends
        // the table before any HTML is written.
        captions = DocumentCaptions(
            templates::ScreenTemplateCaptions::appliedTo(q.connection, section, q.header["TemplateKey"]), kind.kind);
    } catch (const std::exception &failure) {
        error = QString::fromUtf8(failure.what());
        return false;
    }
    out += HtmlPageFrame::tableOpen(PageFamily::Document);
    const QString number = PageValues::text(q.header[kind.numberColumn]);
    // Without a company row the table opens straight on the party block, and the title and number
    // cells are left out with it.
    if (companyFound)
        companyBlock(number);

    bool partyFound = false;
    if (!q.party.first({q.header[kind.vendorParty ? "Vendor" : "Customer"]}, partyFound))
        return failed(q.party);
    QString partyNumber;
    // A missing party leaves out its block and prints an empty account number.
    if (partyFound) {
        partyBlock();
        partyNumber = PageValues::text(q.party["CustomNomer"]);
    }
    fieldRows(partyNumber);
    if (!itemRows())
        return false;
    discountRow();
    totalRows();
    // Receipts end after the totals, with no paid or balance rows.
    if (!receiver() && !paymentRows(key))
        return false;
    out += HtmlPageFrame::tableClose(PageFamily::Document);
    return true;
}

void DocumentTableWriter::companyBlock(const QString &number)
{
    // Address lines are trimmed, while the company name is printed untrimmed.
    const auto line = [&](const char *column) { return f(PageValues::trimmed(q.company[column]), 2); };
    // The title and number cells span the first three rows, so the address rows below carry only
    // their own cell until the date row.
    out += "<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP><B>" + f(PageValues::text(q.company["CompanyName"]), 2)
           + "</B></TD>" + LB + "<TD rowspan=3 colspan=3 valign=center align=right>" + f(captions.title, 1)
           + "</TD><TD rowspan=3 valign=center align=right>" + f(number, 1) + "</TD></TR>" + LB;
    out += "<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>" + line("BillingAddress1") + "</TD></TR>" + LB;
    out += "<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>" + line("BillingAddress2") + "</TD></TR>" + LB;
    out += "<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>" + line("BillingAddress3") + "</TD>" + LB
           + datePair(captions.date, PageValues::date(q.header["Date"])) + "</TD></TR>" + LB;
    out += "<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>" + line("BillingAddress4") + "</TD>" + LB;
    if (kind.kind == QLatin1String("POrder"))
        out += datePair(captions.besideAddress4, PageValues::date(q.header["DateRequired"])) + "</TD>" + LB;
    else if (receiver())
        out += datePair(captions.besideAddress4, PageValues::text(q.header["POrdNomer"])) + "</TD>" + LB;
    out += "</TR>" + LB;
    out += "<TR><TD COLSPAN=3 NOWRAP VALIGN=TOP>"
           + f("Phone:  " + PageValues::trimmed(q.company["Phone1"]), 2) + "</TD>" + LB;
    // Only receipts print a received date beside the phone.
    if (receiver())
        out += datePair(captions.dateReceived, PageValues::text(q.header["DateReceived"])) + "</TD>" + LB;
    out += "</TR>" + HtmlPageFrame::plainRule() + LB;
}

void DocumentTableWriter::partyBlock()
{
    const QString company = PageValues::text(q.party["CompanyName"]);
    // Vendor kinds put the vendor caption before the name; customers print the bare company name.
    const QString name = kind.vendorParty ? captions.vendor + ' ' + company : company;
    const auto billTo = [&](int n) {
        return f(PageValues::trimmed(q.party["BillingAddress" + QString::number(n)]), 2);
    };
    out += "<TR><TD COLSPAN=3  VALIGN=TOP><B>" + f(name, 2) + "</B></TD>" + LB;
    // On receipts the vendor invoice number takes the place of the first ship-to line.
    const QString firstShipTo = PageValues::text(q.header[receiver() ? "VendorInv" : "ShipTo1"]);
    out += "<TR><TD COLSPAN=3  VALIGN=TOP><B>" + f("Bill to: ", 2) + "</B>" + billTo(1) + "</TD>" + LB
           + "<TD  colspan=4 valign=top align=left><B>" + f(captions.shipTo, 2) + "</B>" + f(firstShipTo, 2)
           + "</TD></TR>" + LB;
    for (int n = 2; n <= 4; ++n) {
        out += "<TR><TD COLSPAN=3  VALIGN=TOP>" + billTo(n) + "</TD>" + LB;
        // Receipts have one ship-to slot only, so rows 2 to 4 hold just the billing lines.
        if (receiver())
            out += "</TR>";
        else
            out += "<TD  colspan=4 valign=top align=left>"
                   + f(PageValues::text(q.header["ShipTo" + QString::number(n)]), 2) + "</TD></TR>" + LB;
    }
    out += HtmlPageFrame::plainRule() + LB;
}

void DocumentTableWriter::fieldRows(const QString &partyNumber)
{
    // partyNumber is empty when the party was not found.
    out += "<TR><TD COLSPAN=3  VALIGN=TOP><B>" + f(captions.terms, 2) + "</B>"
           + f(PageValues::trimmed(q.header["Terms"]), 2) + "</TD>" + LB
           + "<TD  colspan=4 valign=top align=left><B>" + f("Account Number:    ", 2) + "</B>" + f(partyNumber, 2)
           + "</TD></TR>" + LB;
    out += "<TR><TD COLSPAN=3  VALIGN=TOP><B>" + f(captions.reference, 2) + "</B>"
           + f(PageValues::trimmed(q.header["Notes"]), 2) + "</TD>" + LB
           + "<TD  colspan=4 valign=top align=left><B>" + f(captions.salesperson, 2) + "</B>"
           + f(PageValues::text(q.header["Salesperson"]), 2) + "</TD></TR>" + LB;
    out += HtmlPageFrame::spacedRule() + LB;
}

QString DocumentTableWriter::lineDescription(bool serialized, bool &ok)
{
    ok = true;
    // The column is chosen once per document in itemRows; every kind's line query returns both
    // Description and DescriptionS.
    QString description = PageValues::trimmed(q.lines[serialized ? "DescriptionS" : "Description"]);
    if (!switches.useComment)
        return description;
    // The product is looked up by the line's code for every line rather than read ahead. A comment
    // that is blank after trimming keeps the description; for example "  " prints the description.
    bool found = false;
    if (!q.itemComment.first({PageValues::text(q.lines["ProductCode"])}, found)) {
        // ok set to false tells itemRows to stop; error already holds the reason.
        ok = failed(q.itemComment);
        return description;
    }
    const QString comment = found ? PageValues::text(q.itemComment["Comments"]) : QString();
    return comment.trimmed().isEmpty() ? description : comment;
}

bool DocumentTableWriter::itemRows()
{
    // A set switch blanks the caption but still writes the cell, so the head row keeps its seven
    // columns.
    const auto head = [&](const QString &caption, bool hidden) {
        return f(hidden ? QString() : caption, 3);
    };
    out += "<TR><TD  valign=middle align=center>" + head(captions.code, switches.code) + "</TD>" + LB;
    out += "<TD colspan=2 valign=middle align=center>" + f(captions.description, 3) + "</TD>" + LB;
    out += "<TD  valign=middle align=center>" + head(captions.tax, switches.tax) + "</TD>" + LB;
    out += "<TD  valign=middle align=center>" + f(captions.quantity, 3) + "</TD>" + LB;
    out += "<TD  valign=middle align=center>" + f(captions.price, 3) + "</TD>" + LB;
    out += "<TD  valign=middle align=center>" + head(captions.extension, switches.ext) + "</TD></TR>" + LB;
    out += HtmlPageFrame::tableHeadRule() + LB;

    // Only kinds that read serialized lines look at the header's Serialized flag; purchase orders
    // never do.
    const bool serialized = kind.readsSerialized && q.header["Serialized"].toBool();
    if (!q.lines.exec({PageValues::text(q.header[kind.numberColumn])}))
        return failed(q.lines);
    while (q.lines.next()) {
        bool ok = true;
        const QString description = lineDescription(serialized, ok);
        if (!ok)
            return false;
        // With both the code and tax cells printed, the description spans two columns; in every
        // other case it spans three.
        QString opener = QStringLiteral("<TD colspan=3 align=left>");
        if (switches.code) {
            out += "<TR>";
        } else {
            out += "<TR><TD  align=left>" + f(PageValues::text(q.lines["ProductCode"]), 6) + "</TD>" + LB;
            if (!switches.tax)
                opener = QStringLiteral("<TD colspan=2 align=left>");
        }
        out += opener + f(description, 6) + "</TD>" + LB;
        // switches.tax hides the taxable cell on each line as well as its caption.
        if (!switches.tax)
            out += "<TD  align=center>" + f(PageValues::text(q.lines["Taxable"]), 6) + "</TD>" + LB;
        out += "<TD  align=right>" + f(PageValues::generalNumber(q.lines["Quantity"]), 6) + "</TD>" + LB;
        out += "<TD  align=right>" + f(values.price(q.lines["UnitPrice"]), 6) + "</TD>" + LB;
        // A hidden extension still writes a blank cell to close the row.
        out += "<TD  align=right>" + (switches.ext ? QStringLiteral(" ") : f(values.amount(q.lines["Extention"]), 6))
               + "</TD></TR>" + LB;
    }
    // Checked after the loop, since the loop stops only when next() returns false.
    if (q.lines.failed())
        return failed(q.lines);
    out += HtmlPageFrame::openRule() + LB;
    return true;
}

void DocumentTableWriter::discountRow()
{
    // The comments caption always prints; receipts stop the row there.
    out += "<TR ><TD align=left ><B>" + f(captions.comments, 4) + "</B></TD>" + LB;
    if (receiver()) {
        out += "</TR>";
        return;
    }
    const double percent = PageValues::number(q.header["DiscountProc"]);
    const double discount = PageValues::number(q.header["Discount"]);
    // A zero percent or amount blanks its caption and drops its value cell; for example percent 0
    // and discount 5 print an empty percent caption, then the discount caption and the amount.
    out += "<TD></TD><TD colspan=2 align=right><B>" + f(percent != 0 ? captions.discountPercent : QString(), 4)
           + "</B></TD>";
    if (percent != 0)
        out += "<TD  align=center>" + f(PageValues::generalNumber(percent), 4) + "</TD>";
    out += "<TD valign=top align=right><B>" + f(discount != 0 ? captions.discount : QString(), 4) + "</B></TD>";
    if (discount != 0)
        out += "<TD valign=top align=right>" + f(PageValues::generalNumber(discount), 4) + "</TD></TR>" + LB;
}

void DocumentTableWriter::totalRows()
{
    const auto money = [&](const char *column) { return f(values.amount(q.header[column]), 4); };
    const auto caption = [&](const QString &text, bool hidden) { return f(hidden ? QString() : text, 4); };
    // The header comments cell spans seven rows so that the totals sit beside it.
    out += "<TR><TD colspan=2 rowspan=7 valign=top>" + f(PageValues::text(q.header["Comments"]), 5) + "</TD>" + LB;
    if (receiver()) {
        out += "</TR>";
    } else {
        // Sales and purchase kinds print subtotal, shipping, both taxes and total; receipts print
        // only the total.
        out += "<TD></TD><TD></TD><TD></TD><TD valign=top align=right><B>" + f(captions.subtotal, 4)
               + "</B></TD><TD valign=top align=right>" + money("SubTotal") + "</TD></TR>" + LB;
        out += "<TR><TD></TD><TD></TD><TD></TD><TD valign=top align=right><B>"
               + caption(captions.shipping, switches.ship) + "</B></TD>";
        if (!switches.ship)
            out += "<TD valign=top align=right>" + money("Shipping") + "</TD></TR>" + LB;
        // The two tax rows share one layout. Each pairs a rate caption with an amount caption, and
        // its switch blanks both captions and drops both value cells. The first amount reuses the
        // item head's tax caption.
        const struct
        {
            const QString &rateCaption;
            const char *rate;
            const QString &amountCaption;
            const char *amount;
            bool hidden;
        } taxes[] = {{captions.taxRate, "TaxRate", captions.tax, "Tax", switches.tax1},
                     {captions.taxRate2, "TaxRate2", captions.tax2, "Tax2", switches.tax2}};
        for (const auto &tax : taxes) {
            out += "<TR><TD colspan=2 valign=top align=right><B>" + caption(tax.rateCaption, tax.hidden) + "</B></TD>";
            if (!tax.hidden)
                out += "<TD valign=top align=center>" + f(PageValues::taxRate(q.header[tax.rate]), 4) + "</TD>";
            out += "<TD  valign=top align=right><B>" + caption(tax.amountCaption, tax.hidden) + "</B></TD>";
            if (!tax.hidden)
                out += "<TD  valign=top align=right>" + money(tax.amount) + "</TD></TR>" + LB;
        }
    }
    // The total row prints for every kind, receipts included.
    out += "<TR><TD></TD><TD></TD><TD></TD><TD  valign=top align=right><B>" + caption(captions.total, switches.total)
           + "</B></TD>";
    if (!switches.total)
        out += "<TD  valign=top align=right>" + money("Total") + "</TD></TR>" + LB;
}

bool DocumentTableWriter::paymentRows(std::int32_t key)
{
    bool found = false;
    if (!q.paid.first({key}, found))
        return failed(q.paid);
    // No payment row counts as 0 paid; the balance comes from the header's BalanceDue, not from
    // this sum.
    const double paid = found ? PageValues::number(q.paid["Paid"]) : 0.0;
    const auto row = [&](const QString &caption, bool hidden, const QString &amount) {
        out += "<TR><TD></TD><TD></TD><TD colspan=2 valign=top align=right><B>" + f(hidden ? QString() : caption, 4)
               + "</B></TD>";
        if (!hidden)
            out += "<TD  valign=top align=right>" + f(amount, 4) + "</TD></TR>" + LB;
    };
    row(captions.paid, switches.paid, values.amount(paid));
    row(captions.balance, switches.balance, values.amount(q.header["BalanceDue"]));
    return true;
}

}  // namespace

DocumentHtml::DocumentHtml(db::Connection &connection, QString settingsPath)
    : m_connection(connection), m_settingsPath(std::move(settingsPath))
{
}

std::optional<QString> DocumentHtml::render(const QString &kind, const QList<std::int32_t> &keys)
{
    // Cleared on each call so that an earlier error does not outlive a good render.
    m_errorText.clear();
    const DocumentKind *descriptor = DocumentKind::find(kind);
    // An unknown kind yields the empty page rather than nullopt, and errorText stays empty.
    if (!descriptor)
        return QString();
    // The section is read from the settings file on every render.
    const core::DocumentPrintSection section = core::DocumentPrintSection::read(m_settingsPath, kind);
    DocumentQueries queries(m_connection, *descriptor);
    // One company row serves every document of the page.
    bool companyFound = false;
    // An empty key list skips the company read, which leaves companyFound false.
    if (!keys.isEmpty() && !queries.company.first({}, companyFound)) {
        m_errorText = queries.company.errorText();
        return std::nullopt;
    }

    // The factory makes a fresh writer on each call, each over the same section, descriptor and
    // prepared queries.
    return HtmlPageFrame::documentsPage(keys, companyFound, m_errorText,
        [&](QString &page) { return DocumentTableWriter(page, *descriptor, section, queries); });
}

}  // namespace tiz::reports
