/*
 * Describes as data the rows a new company database starts with: one DefaultRowSet per table,
 * naming its columns, its rows of values and the mode that decides how these rows meet rows
 * already present. Three small helpers turn lists of texts into rows of one, two or three values,
 * and describe() assembles the sets in the order they are written. lookups() builds that list once
 * and returns the same list on every call, and DatabaseBuilder passes it to DefaultRowWriter.
 */
#include "db/defaults/defaultrows.h"

#include "db/views/locationname.h"

namespace tiz::schema {

namespace {

    using Mode = DefaultRowSet::Mode;
    using tiz::Value;

    // Each text becomes a one-value row, for a set that names a single column, such as
    // PaymentMethod or ShipMethod.
    QList<QList<Value>> single(std::initializer_list<const char *> texts)
    {
        QList<QList<Value>> rows;
        for (const char *text : texts)
            rows << QList<Value> { Value(text) };
        return rows;
    }

    // Each text fills two columns, so "Commercial" goes into both CustomerType and FullName.
    QList<QList<Value>> doubled(std::initializer_list<const char *> texts)
    {
        QList<QList<Value>> rows;
        for (const char *text : texts)
            rows << QList<Value> { Value(text), Value(text) };
        return rows;
    }

    // Numbers the texts from first, in list order. withKind repeats the number as a second value.
    // ItemType, with first 1 and withKind, gives {1,1,"Service"} through {12,12,"Inventory
    // Assembly"}. Status, with first 0 and no kind, gives {0,"Approved"} through {4,"Cancel"}.
    QList<QList<Value>> numbered(
        std::initializer_list<const char *> texts, int first, bool withKind)
    {
        QList<QList<Value>> rows;
        int number = first;
        for (const char *text : texts) {
            QList<Value> row { Value(number) };
            if (withKind)
                row << Value(number);
            row << Value(text);
            rows << row;
            ++number;
        }
        return rows;
    }

    // Each row lists its values in the order of its set's columns. PaymentTerms names due days
    // before the discount percent and the discount days, so {"1% 10 Net 30", 30, 1, 10} is due in
    // 30 days with 1% off within 10. ItemType and Status are ByKey, so on a database that already
    // holds those keys their texts are rewritten to these. JobStatus and Warehouse are MissingKey,
    // so existing rows keep their texts. Append sets insert their rows every time they are
    // written.
    QList<DefaultRowSet> describe()
    {
        // The views join item kinds by key, customers store job states by key,
        // and every document falls back to location 1: those keys are fixed.
        return {
            { QStringLiteral("ItemType"),
                { QStringLiteral("PKey"), QStringLiteral("ItemKey"), QStringLiteral("iType") },
                numbered({ "Service", "Inventory Part", "Non-Inventory Part", "Fixed Asset",
                             "Other Charge", "Subtotal", "Group", "Discount", "Payment",
                             "Sales Tax Item", "Sales Tax Group", "Inventory Assembly" },
                    1, true),
                Mode::ByKey },
            { QStringLiteral("Comments"), { QStringLiteral("Comments") },
                single({ "All work is complete!", "It's been a pleasure working with you!",
                    "Please remit to above address.", "Thank you for your business.",
                    "We appreciate your prompt payment.",
                    "Please sign this estimate to indicate your approval." }),
                Mode::Append },
            { QStringLiteral("CustomerType"),
                { QStringLiteral("CustomerType"), QStringLiteral("FullName") },
                doubled({ "Commercial", "NonProfit", "Residential" }), Mode::Append },
            { QStringLiteral("JobStatus"), { QStringLiteral("PKey"), QStringLiteral("JobStatus") },
                numbered({ "None", "Pending", "Awarded", "In progress", "Closed", "Not awarded" },
                    1, false),
                Mode::MissingKey },
            { QStringLiteral("JobType"), { QStringLiteral("JobType"), QStringLiteral("FullName") },
                doubled({ "Extension", "New Construction", "Remodel", "Repairs" }), Mode::Append },
            { QStringLiteral("PaymentMethod"), { QStringLiteral("PaymentMethod") },
                single({ "American Express", "Cash", "Check", "Discover", "MasterCard", "Visa" }),
                Mode::Append },
            { QStringLiteral("PaymentTerms"),
                { QStringLiteral("PaymentTerm"), QStringLiteral("StdDueDays"),
                    QStringLiteral("DiscountPct"), QStringLiteral("StdDiscountDays") },
                {
                    { Value("1% 10 Net 30"), Value(30), Value(1), Value(10) },
                    { Value("2% 10 Net 30"), Value(30), Value(2), Value(10) },
                    { Value("Due on receipt"), Value(0), Value(0), Value(0) },
                    { Value("Net 15"), Value(15), Value(0), Value(0) },
                    { Value("Net 30"), Value(30), Value(0), Value(0) },
                    { Value("Net 60"), Value(60), Value(0), Value(0) },
                },
                Mode::Append },
            { QStringLiteral("SalesTaxCode"),
                { QStringLiteral("TaxCode"), QStringLiteral("Taxable") },
                { { Value("Tax"), Value(1) }, { Value("Non"), Value(0) } }, Mode::Append },
            { QStringLiteral("ShipMethod"), { QStringLiteral("ShippingMethod") },
                single({ "Airborne", "DHL", "Federal Express", "UPS", "US Mail" }), Mode::Append },
            { QStringLiteral("Status"),
                { QStringLiteral("StatusCode"), QStringLiteral("StatusName") },
                numbered({ "Approved", "Rental", "Returned", "Waiting", "Cancel" }, 0, false),
                Mode::ByKey },
            { QStringLiteral("Warehouse"), { QStringLiteral("PKey"), QStringLiteral("FullName") },
                { { Value(LocationName::kCompanyLocation), Value(LocationName::internalName()) } }, Mode::MissingKey },
            // The number generators need the one row of last numbers.
            { QStringLiteral("LastNum"), { QStringLiteral("InvNomer") }, { { Value::null() } },
                Mode::WhenEmpty },
        };
    }

} // namespace

// The list is built on the first call and kept for the rest of the program. A function-local
// static is initialised exactly once, even when several threads make the first call together.
const QList<DefaultRowSet> &DefaultRows::lookups()
{
    static const QList<DefaultRowSet> rows = describe();
    return rows;
}

} // namespace tiz::schema
