/*
 * Turns a list's stored criteria into one SqlCondition. A table maps each criterion row and list
 * name to the column it compares, and build walks the criteria in a fixed order, adding one bound
 * fragment for each criterion that has a column, an operator and a readable value. Texts go
 * through the dialect's case-ignoring compares, amounts through readAmount and dates through
 * readStoredDate into a half-open day range. Everything is static and keeps no state between
 * calls.
 */
#include "lists/filter/filtercriteria.h"

#include "db/views/locationname.h"
#include "platform/db/dialect.h"
#include "platform/text/centurywindow.h"

#include <QRegularExpression>
#include <QStringList>

namespace tiz::lists {

namespace {

    // The criteria whose column depends on the list; date and status are left out because their
    // columns are fixed in the code below.
    enum class Row { Location, Number, Name, Total, Balance, Group };

    // One rule: a criterion row, the lists it covers and the column it compares there.
    struct FilterColumnRule
    {
        Row row;
        const char *lists; // list names separated by blanks
        const char *column;
    };

    // Only these lists take the Date criterion; for any other name a set chkDate adds nothing.
    const char *const kDocumentLists = "InvoiceList OrderList POrderList ReceiverList PaymentList "
                                       "PaymentVenList EstimateList SaleReceiptList WorkOrderList "
                                       "TransferList AdjustmentList";

    // Which column each criterion compares, per list.
    const FilterColumnRule kFilterColumnRules[] = {
        { Row::Location, "ProductList ProductListPOS ProductListReport ProductListL", "IType" },
        // The locations by the names they are shown by.
        { Row::Location, "TransferList", TIZ_LOCATION_SHOWN_SQL("Warehouse") },
        { Row::Number,
            "CustomerList CustomerListL VendorList VendorListL ProductList ProductListPOS "
            "ProductListReport ProductListL ProductWListL",
            "FullName" },
        { Row::Number,
            "InvoiceList OrderList EstimateList SaleReceiptList WorkOrderList TransferList "
            "POrderList ReceiverList",
            "InvNomer" },
        { Row::Number, "AdjustmentList", "ReceiverNomer" },
        { Row::Name,
            "InvoiceList OrderList POrderList ReceiverList PaymentList PaymentVenList EstimateList "
            "SaleReceiptList ProductList ProductListPOS ProductListReport ProductListL "
            "ProductWListL",
            "FullName" },
        { Row::Name, "CustomerList CustomerListL VendorList VendorListL", "CompanyName" },
        { Row::Name, "WorkOrderList", "ProductCode" },
        { Row::Name, "TransferList", TIZ_LOCATION_SHOWN_SQL("WarehouseN") },
        { Row::Name, "AdjustmentList", TIZ_LOCATION_SHOWN_SQL("Warehouse") },
        { Row::Total,
            "InvoiceList OrderList POrderList ReceiverList PaymentList PaymentVenList EstimateList "
            "SaleReceiptList TransferList AdjustmentList",
            "Total" },
        { Row::Total, "WorkOrderList", "ToDayReceiv" },
        { Row::Total, "ProductList ProductListPOS ProductListReport ProductListL ProductWListL",
            "On_Hand" },
        { Row::Balance, "CustomerList VendorList CustomerListL VendorListL", "BalanceDue" },
        { Row::Balance, "ProductList ProductListPOS ProductListReport ProductListL", "SalesPrice" },
        { Row::Balance, "ProductWListL", "YourCost" },
        { Row::Group,
            "OrderList POrderList ReceiverList PaymentList PaymentVenList AdjustmentList "
            "CustomerList VendorList CustomerListL VendorListL ProductList ProductListPOS "
            "ProductListReport ProductListL ProductWListL",
            "KeyCode" },
        { Row::Group, "InvoiceList SaleReceiptList WorkOrderList TransferList", "Invoice.KeyCode" },
        { Row::Group, "EstimateList", "Estimate.KeyCode" },
    };

    // Splits on single blanks and compares whole names exactly, so "ProductList" never matches
    // "ProductListPOS".
    bool listed(const char *lists, const QString &listName)
    {
        return QString::fromLatin1(lists).split(QLatin1Char(' ')).contains(listName);
    }

    // The first rule in table order that matches both the row and the list wins. A list no rule
    // names for that row gets an empty column, which the add helpers treat as no criterion; for
    // example, Row::Location for "InvoiceList" gives "" and the location check is dropped.
    QString columnOf(Row row, const QString &listName)
    {
        for (const FilterColumnRule &rule : kFilterColumnRules) {
            if (rule.row == row && listed(rule.lists, listName))
                return QString::fromLatin1(rule.column);
        }
        return {};
    }

    // "=" or "Like" on a text column; anything else adds nothing.
    void addTextCompare(SqlCondition &condition, const db::Dialect &dialect, const QString &column,
        const QString &op, const QString &text)
    {
        // A missing column, text or operator drops the criterion instead of adding a partial
        // fragment.
        if (column.isEmpty() || text.isEmpty() || op.isEmpty())
            return;
        // "=" must match exactly, while "Like" is matched without case and with the text wrapped
        // in '%', so "ab" is bound as "%ab%" and matches anywhere in the column.
        if (op == QLatin1String("="))
            condition.add(dialect.equalsIgnoringCase(column, QStringLiteral("?")), { Value(text) });
        else if (op.compare(QLatin1String("Like"), Qt::CaseInsensitive) == 0)
            condition.add(dialect.likeIgnoringCase(column, QStringLiteral("?")),
                { Value(QLatin1Char('%') + text + QLatin1Char('%')) });
    }

    void addAmountCompare(
        SqlCondition &condition, const QString &column, const QString &op, const QString &text)
    {
        // The operator goes into the SQL text itself, so only these four are accepted; the amount
        // is always bound.
        static const QStringList operators = { QStringLiteral(">"), QStringLiteral("<"),
            QStringLiteral("="), QStringLiteral("<>") };
        if (column.isEmpty() || !operators.contains(op))
            return;
        // An amount that cannot be read drops the whole criterion.
        const std::optional<double> amount = FilterCriteria::readAmount(text);
        if (!amount)
            return;
        // For example, column "Total", op ">" and text "1,234.50" give "Total > ?" with 1234.5
        // bound.
        condition.add(column + QLatin1Char(' ') + op + QStringLiteral(" ?"), { Value(*amount) });
    }

    // Each bound is optional, so an invalid from-date leaves only the upper limit, and two invalid
    // dates add nothing.
    void addDates(SqlCondition &condition, const QDate &from, const QDate &to)
    {
        if (from.isValid())
            condition.add(QStringLiteral("Date >= ?"), { Value(from) });
        // Up to the end of the last day, also for columns that keep a time.
        if (to.isValid())
            condition.add(QStringLiteral("Date < ?"), { Value(to.addDays(1)) });
    }

} // namespace

// Decided only by membership in kDocumentLists.
bool FilterCriteria::hasDateCriterion(const QString &listName)
{
    return listed(kDocumentLists, listName);
}

SqlCondition FilterCriteria::build(
    const QString &listName, const FilterValues &v, const db::Dialect &dialect)
{
    // Fragments are appended in this order (location, date, number, name, total, balance, group,
    // status), and their values are bound in the same order.
    SqlCondition condition;
    // Location needs its check, its text and its operator before the helper is even called.
    if (v.chkLocation != 0 && !v.txtLocation.isEmpty() && !v.cmbLocation.isEmpty())
        addTextCompare(
            condition, dialect, columnOf(Row::Location, listName), v.cmbLocation, v.txtLocation);
    // readStoredDate returns an invalid date for an empty or unreadable box, and addDates skips
    // it.
    if (v.chkDate != 0 && hasDateCriterion(listName))
        addDates(condition, readStoredDate(v.txtDateFrom), readStoredDate(v.txtDateTo));
    // The number criterion needs a lower bound; an upper bound alone is ignored.
    if (v.chkNumber != 0 && !v.txtNumberFrom.isEmpty()) {
        const QString column = columnOf(Row::Number, listName);
        // Without an upper bound the range is open: a fixed "highest
        // number" would sort before every name that starts with a letter.
        if (column.isEmpty()) {
        } else if (v.txtNumber.trimmed().isEmpty()) {
            // The bounds are bound as text, so on a name column this compares in text order, for
            // example every FullName from "M" on.
            condition.add(column + QStringLiteral(" >= ?"), { Value(v.txtNumberFrom) });
        } else {
            // BETWEEN includes both bounds.
            condition.add(column + QStringLiteral(" BETWEEN ? AND ?"),
                { Value(v.txtNumberFrom), Value(v.txtNumber) });
        }
    }
    // Name, total, balance and group check their own text inside the helpers.
    if (v.chkName != 0)
        addTextCompare(condition, dialect, columnOf(Row::Name, listName), v.cmbName, v.txtName);
    if (v.chkTotal != 0)
        addAmountCompare(condition, columnOf(Row::Total, listName), v.cmbTotal, v.txtTotal);
    if (v.chkBalance != 0)
        addAmountCompare(condition, columnOf(Row::Balance, listName), v.cmbBalance, v.txtBalance);
    if (v.chkGroup != 0)
        addTextCompare(condition, dialect, columnOf(Row::Group, listName), v.cmbGroup, v.txtGroup);
    // Status needs chkStatus to be exactly 1, a chosen index and a name, which the caller fills
    // because it is not stored.
    if (v.chkStatus == 1 && v.cmbStatus >= 0 && !v.statusName.isEmpty())
        condition.add(QStringLiteral("StatusName = ?"), { Value(v.statusName) });
    return condition;
}

// The same half-open range as build's date criterion, without the list check.
SqlCondition FilterCriteria::dateRange(const QDate &from, const QDate &to)
{
    SqlCondition condition;
    addDates(condition, from, to);
    return condition;
}

std::optional<double> FilterCriteria::readAmount(const QString &text)
{
    // Removing inner blanks lets "1 234,50" read as "1234,50".
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    // Allows an optional sign, then digits and separators with at least one digit; letters and
    // exponents fail here.
    static const QRegularExpression shape(QStringLiteral("^[+-]?[0-9.,]*[0-9][0-9.,]*$"));
    if (!shape.match(t).hasMatch())
        return std::nullopt;
    // With both kinds of separator the last one is the decimal one; a single
    // separator is decimal ("12,5"); one kind repeated groups thousands.
    const int lastPoint = int(t.lastIndexOf(QLatin1Char('.')));
    // The decimal candidate is the later of the last '.' and the last ','. With neither present
    // both are -1, so no decimal is chosen.
    const int lastComma = int(t.lastIndexOf(QLatin1Char(',')));
    int decimal = std::max(lastPoint, lastComma);
    // If only one kind of separator appears more than once, it groups thousands: "1,234,567" gets
    // no decimal, while "12,5" keeps its comma as the decimal.
    if (lastPoint < 0 || lastComma < 0) {
        const QChar only = lastPoint >= 0 ? QLatin1Char('.') : QLatin1Char(',');
        if (t.count(only) > 1)
            decimal = -1;
    }
    QString digits;
    // Drops every separator except the chosen decimal one and writes that one as '.'. For example,
    // "1.234,50" has its decimal at the comma and becomes "1234.50".
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('.') || c == QLatin1Char(','))
            digits += i == decimal ? QStringLiteral(".") : QString();
        else
            digits += c;
    }
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QDate FilterCriteria::readStoredDate(const QString &text)
{
    // An empty box gives an invalid date, which the date range skips.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // Tries the stored MM/dd/yy form first and falls back to yyyy-MM-dd only if that fails.
    const QDate date = CenturyWindow::readDate(t, QStringLiteral("MM/dd/yy"));
    if (date.isValid())
        return date;
    return CenturyWindow::readDate(t, QStringLiteral("yyyy-MM-dd"));
}

} // namespace tiz::lists
