/*
 * Builds one grid column per field name, in the fields' order, for a document list in a given
 * mode. column() starts each column locked and captioned by its field name, then applies a fixed
 * sequence of rules, many matching substrings, where a later rule overwrites what an earlier one
 * set. positionRules then adjusts columns by index for the WorkOrder and POrder modes. Context
 * carries the mode word, the party word, the number formats and whether the AfterEdit set was
 * asked for.
 */
#include "lists/documents/documentcolumns.h"

#include "lists/documents/documentmode.h"

namespace tiz::lists {

namespace {

    constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

    struct Context
    {
        QString mode;
        QString party; // the party word
        const ColumnFormats &formats;
        bool afterEdit;
    };

    bool isOneOf(const QString &field, std::initializer_list<const char *> names)
    {
        for (const char *name : names) {
            if (field == QLatin1String(name))
                return true;
        }
        return false;
    }

    bool has(const QString &field, const char *part)
    {
        // The rules compare case-sensitively.
        return field.contains(QLatin1String(part), Qt::CaseSensitive);
    }

    void money(grid::GridColumn &column, int width, const QString &format)
    {
        column.widthTwips = width;
        column.alignment = kRight;
        column.numberFormat = format;
    }

    // CustomNomer names the vendor in POrder and Receiver modes and the customer otherwise. Other
    // number fields take the mode's own word, so WorkOrder gives "WorkOrder #".
    QString numberCaption(const QString &field, const Context &c)
    {
        if (field == QLatin1String("CustomNomer"))
            return c.mode == QLatin1String("POrder") || c.mode == QLatin1String("Receiver")
                ? QStringLiteral("Vendor")
                : QStringLiteral("Customer");
        if (field == QLatin1String("VendorNomer"))
            return QStringLiteral("Vendor");
        if (c.mode == QLatin1String("PaymentVen"))
            return QStringLiteral("Payment #");
        if (c.mode == QLatin1String("SaleReceipt") || c.mode == QLatin1String("Receiver"))
            return QStringLiteral("Receipt #");
        return c.mode + QStringLiteral(" #");
    }

    // Reached for any field containing Name or Descrip. It sets caption and width but never the
    // hidden flag, so UserName, hidden earlier, stays hidden.
    void nameRule(grid::GridColumn &column, const QString &field, const Context &c)
    {
        column.widthTwips = 1500;
        if (field == QLatin1String("FullName")) {
            column.caption = c.party;
        } else if (field == QLatin1String("CompanyName")) {
            column.caption = QStringLiteral("Company Name");
        } else if (field == QLatin1String("StatusName")) {
            column.widthTwips = 800;
            column.caption = QStringLiteral("Status");
        } else {
            column.caption = c.afterEdit ? c.party + QStringLiteral(" Description") : c.party;
        }
    }

    // DateEdit, hidden earlier, still gets its caption here. Before edit, both DateRequired and
    // DateReceived read "Date Re.".
    void dateRule(grid::GridColumn &column, const QString &field, const Context &c)
    {
        column.widthTwips = 900;
        if (c.afterEdit) {
            column.caption = field == QLatin1String("DateRequired") ? QStringLiteral("Date Req.")
                : field == QLatin1String("DatePaid")                ? QStringLiteral("DatePaid")
                                                                    : QStringLiteral("Date");
            return;
        }
        column.caption = isOneOf(field, { "DateRequired", "DateReceived" })
            ? QStringLiteral("Date Re.")
            : QStringLiteral("Date");
    }

    grid::GridColumn column(const QString &field, const Context &c)
    {
        grid::GridColumn col;
        col.locked = true;
        col.caption = field;
        // KeyCode stays visible here and is captioned Group further down; any other field
        // containing Key, such as OrdKey, is hidden.
        if (has(field, "Key") && field != QLatin1String("KeyCode")) {
            col.hidden = true;
            col.caption = QStringLiteral("Key");
        }
        if (has(field, "Tax")
            || isOneOf(field, { "Discount", "DateEdit", "UserName", "SubTotal", "Shipping",
                                  "Customer" }))
            col.hidden = true;
        if (has(field, "Nomer")) {
            col.widthTwips = 900;
            col.caption = numberCaption(field, c);
        }
        if (field == QLatin1String("TxnType"))
            col.hidden = true;
        // OrdNomer first gets a caption from the Nomer rule, which this rule then overwrites.
        if (field == QLatin1String("OrdNomer")) {
            col.widthTwips = 900;
            col.caption = QStringLiteral("Order #");
        }
        if (has(field, "Name") || has(field, "Descrip"))
            nameRule(col, field, c);
        if (!c.afterEdit && c.mode == QLatin1String("WorkOrder") && has(field, "Descrip"))
            col.caption = QStringLiteral("Description");
        if (has(field, "Date"))
            dateRule(col, field, c);
        if (has(field, "VendorInv")) {
            col.widthTwips = 1000;
            col.caption = QStringLiteral("Vend.Bill");
        }
        if (has(field, "Source")) {
            col.widthTwips = 1800;
            col.caption = QStringLiteral("From Location");
        }
        if (has(field, "Destination")) {
            col.widthTwips = 1800;
            col.caption = QStringLiteral("To Location");
        }
        if (has(field, "Price") || has(field, "Cost"))
            money(col, 900, c.formats.price);
        // Balance fields get the amount format here and their caption below the Total rule, so a
        // field containing both Balan and Total ends up captioned Balance.
        if (has(field, "Balan"))
            money(col, 1000, c.formats.amount);
        if (has(field, "Sum") || field == QLatin1String("On_Hand")) {
            col.widthTwips = 1000;
            col.alignment = kRight;
        }
        if (has(field, "KeyCode")) {
            col.widthTwips = 1100;
            col.caption = QStringLiteral("Group");
        }
        // Any field containing Total, such as SubTotal, gets the Total caption; SubTotal stays
        // hidden from the rule above.
        if (has(field, "Total")) {
            money(col, 1000, c.formats.amount);
            col.caption = QStringLiteral("Total");
        }
        // These are exact names only, so DatePaid and DateReceived keep the date rule's settings.
        if (isOneOf(field, { "Paid", "Shipped", "Received" }))
            money(col, 900, c.formats.amount);
        if (c.mode.contains(QLatin1String("Pay")) && has(field, "Apply")) {
            money(col, 1000, c.formats.amount);
            col.caption = QStringLiteral("Apply Paid");
        }
        if (has(field, "Balan")) {
            col.caption = QStringLiteral("Balance");
            col.widthTwips = 1000;
        }
        if (!c.afterEdit && has(field, "Salesperson")) {
            col.widthTwips = 1200;
            col.caption = QStringLiteral("Person");
        }
        if (field == QLatin1String("Deposit")) {
            money(col, 1000, c.formats.amount);
            // Any mode containing "Ven", such as PaymentVen, calls a deposit a credit.
            col.caption = c.mode.contains(QLatin1String("Ven")) ? QStringLiteral("Credit")
                                                                : QStringLiteral("Deposit");
        }
        if (field == QLatin1String("ProductCode")) {
            col.widthTwips = 1400;
            col.caption = QStringLiteral("Assembly");
        }
        // OrdKey is already hidden by the Key rule; Status is hidden only here.
        if (field == QLatin1String("Status") || field == QLatin1String("OrdKey"))
            col.hidden = true;
        if (field == QLatin1String("PaymentMethod")) {
            col.widthTwips = 1500;
            col.caption = QStringLiteral("Payment Method");
        }
        return col;
    }

    void positionRules(std::vector<grid::GridColumn> &columns, const QString &mode)
    {
        // Positions past the end answer null, so a shorter field list skips those adjustments.
        const auto at = [&columns](size_t i) -> grid::GridColumn * {
            return i < columns.size() ? &columns[i] : nullptr;
        };
        // For WorkOrder, positions 1, 5 and 6 take fixed captions whatever their fields,
        // overriding the name rules.
        if (mode == QLatin1String("WorkOrder")) {
            if (auto *c = at(1)) {
                c->caption = QStringLiteral("Order #");
                c->widthTwips = 1000;
            }
            if (auto *c = at(5)) {
                c->caption = QStringLiteral("Qty");
                c->widthTwips = 1000;
                c->alignment = kRight;
            }
            if (auto *c = at(6)) {
                c->caption = QStringLiteral("Amount");
                c->widthTwips = 1200;
            }
        } else if (mode == QLatin1String("POrder")) {
            // The shipping method, the payment terms and the vendor's company name.
            for (size_t i : { 18u, 19u, 20u }) {
                if (auto *c = at(i))
                    c->hidden = true;
            }
        }
    }

} // namespace

std::vector<grid::GridColumn> documentColumns(const QStringList &fieldNames,
    const DocumentMode &mode, const ColumnFormats &formats, ColumnSet set)
{
    // The Context holds the formats by reference and lives only for this call.
    const Context context { QString::fromLatin1(mode.regim), QString::fromLatin1(mode.partyWord),
        formats, set == ColumnSet::AfterEdit };
    std::vector<grid::GridColumn> columns;
    columns.reserve(size_t(fieldNames.size()));
    for (const QString &field : fieldNames)
        columns.push_back(column(field, context));
    // Runs after every field's rules, so the positional settings win.
    positionRules(columns, context.mode);
    return columns;
}

} // namespace tiz::lists
