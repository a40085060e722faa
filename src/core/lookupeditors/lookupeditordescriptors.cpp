/*
 * Builds the fixed table of lookup editor descriptors, one for each list: customer, vendor and job
 * types, locations, payment terms, comments, sales tax codes, payment methods and ship-via
 * methods. Each descriptor names its form, table, unique name column, bound controls and message
 * texts. The builders below fill a LookupEditorDescriptor field by field, and the three type lists
 * share typeEditor. build() gathers them in a fixed order, and lookupEditorDescriptors() keeps
 * that list in a function-local static made on the first call. findLookupEditor can therefore hand
 * out pointers into it that stay valid for the rest of the program.
 */
#include "core/lookupeditors/lookupeditordescriptors.h"

namespace tiz::core {

namespace {

using Kind = LookupField::Kind;

// The bound column is Inactive whatever the control or caption; only payment terms and sales tax
// codes pass their own caption or control.
LookupField inactive(const QString &control = QStringLiteral("Check1"),
                     const QString &caption = QStringLiteral("Inactive"))
{
    return {control, QStringLiteral("Inactive"), Kind::Check, caption};
}

// Starts with a space because it follows the \r that ends the first sentence of each duplicate
// message.
const QString kTextInUse = QStringLiteral(" Please use another text.");

// The customer, vendor and job types share one shape.
LookupEditorDescriptor typeEditor(const QString &formName, const QString &caption, const QString &table,
                                  ParentRule::Filler filler)
{
    LookupEditorDescriptor d;
    d.formName = formName;
    d.caption = caption;
    d.table = table;
    d.nameColumn = QStringLiteral("FullName");
    d.nameControl = QStringLiteral("Text1");
    d.compare = NameCompare::FullName;
    // The name box is bound to the column named like the table (CustomerType, VendorType,
    // JobType), while uniqueness is checked on FullName; LookupRecord::ownNameColumn finds this
    // bound column through nameControl.
    d.fields = {{QStringLiteral("Text1"), table, Kind::Line, caption + QLatin1Char(':')}, inactive()};
    d.hasParent = true;
    // The filler picks which list offers the possible parents; only the check box caption differs
    // from the location rule.
    d.parent = {filler, QStringLiteral("Subtype of")};
    d.zeroColumns = {QStringLiteral("Inactive")};
    d.emptyText = QStringLiteral("Please enter text");
    d.emptyTitle = caption;
    d.duplicateText = QStringLiteral("This  type is already in use.\r") + kTextInUse;
    d.duplicateTitle = caption;
    return d;
}

LookupEditorDescriptor location()
{
    LookupEditorDescriptor d;
    d.formName = QStringLiteral("frmWarehouse");
    d.caption = QStringLiteral("Location");
    d.table = QStringLiteral("Warehouse");
    // Uniqueness is on the full name while the name box is WarehouseName, so two locations with
    // the same name under different parents have different full names and pass the check.
    d.nameColumn = QStringLiteral("FullName");
    d.nameControl = QStringLiteral("Text1(0)");
    d.compare = NameCompare::FullName;
    // Address2 to Address4 have empty captions and sit as unlabelled lines under Address:. The
    // loop numbers the controls Text1(0) to Text1(5) in this order, so Text1(0), the name box,
    // maps to WarehouseName.
    const char *const columns[][2] = {{"WarehouseName", "Name:"}, {"Address1", "Address:"}, {"Address2", ""},
                                      {"Address3", ""}, {"Address4", ""}, {"Phone", "Phone:"}};
    for (int i = 0; i < 6; ++i)
        d.fields << LookupField{QStringLiteral("Text1(%1)").arg(i), QString::fromLatin1(columns[i][0]), Kind::Line,
                                QString::fromLatin1(columns[i][1])};
    // The comments box takes the next index, Text1(6); Inactive keeps the default Check1.
    d.fields << LookupField{QStringLiteral("Text1(6)"), QStringLiteral("Comments"), Kind::MultiLine,
                            QStringLiteral("Comments:")}
             << inactive();
    d.hasParent = true;
    d.parent = {ParentRule::Filler::Locations, QStringLiteral("Sublocation of")};
    // The location combos list only rows with InActive 0, never Null.
    d.zeroColumns = {QStringLiteral("InActive")};
    d.emptyText = QStringLiteral("Please enter name");
    d.emptyTitle = QStringLiteral("Warehouse");
    d.duplicateText = QStringLiteral("This name is already in use.\r Please use another name.");
    d.duplicateTitle = QStringLiteral("Warehouse");
    d.companyLocationHint
        = QStringLiteral("The company's own location is named as the company is, in Our Company.");
    return d;
}

LookupEditorDescriptor paymentTerms()
{
    LookupEditorDescriptor d;
    d.formName = QStringLiteral("frmPaymentTerms");
    d.caption = QStringLiteral("Payment Terms");
    d.table = QStringLiteral("PaymentTerms");
    d.nameColumn = QStringLiteral("PaymentTerm");
    // compare keeps its Trimmed default, so the trimmed name box is what gets compared with the
    // other rows.
    d.nameControl = QStringLiteral("Text1(0)");
    // DiscountPct appears at positions 2 and 6: Text1(2) and Text1(6) show the same column, once
    // in each terms group of PaymentTermsLayout.
    const char *const columns[] = {"PaymentTerm",      "StdDueDays",    "DiscountPct", "StdDiscountDays",
                                   "DueNextMonthDays", "DayOfMonthDue", "DiscountPct", "DiscountDayOfMonth"};
    // Only Text1(0), the name, is a line with its own caption; the other seven are Number boxes
    // whose captions come from PaymentTermsLayout, because paymentTermsLayout is set below.
    for (int i = 0; i < 8; ++i)
        d.fields << LookupField{QStringLiteral("Text1(%1)").arg(i), QString::fromLatin1(columns[i]),
                                i == 0 ? Kind::Line : Kind::Number,
                                i == 0 ? QStringLiteral("Payment Terms") : QString()};
    d.fields << inactive(QStringLiteral("Check1"), QStringLiteral("Term is inactive"));
    // No zeroColumns list: zeroAllNumbers makes LookupRecord::open put 0 or false into every
    // number and yes/no column after the first of a new row.
    d.zeroAllNumbers = true;
    d.paymentTermsLayout = true;
    d.emptyText = QStringLiteral("Please enter name");
    d.emptyTitle = QStringLiteral("Payment Terms");
    d.duplicateText = QStringLiteral("This  name is already in use.\r Please use another name.");
    d.duplicateTitle = QStringLiteral("Payment Terms");
    return d;
}

LookupEditorDescriptor comments()
{
    LookupEditorDescriptor d;
    d.formName = QStringLiteral("frmComments");
    d.caption = QStringLiteral("Comments");
    d.table = QStringLiteral("Comments");
    d.nameColumn = QStringLiteral("Comments");
    d.nameControl = QStringLiteral("Text1");
    // The Comments column is long text, so LookupRecord::nameInUse reads the other rows and
    // compares their trimmed text in code rather than in SQL. There is no parent, so a changed
    // text renames nothing below.
    d.compare = NameCompare::InCode;
    d.fields = {{QStringLiteral("Text1"), QStringLiteral("Comments"), Kind::MultiLine, QStringLiteral("Comments:")},
                inactive()};
    d.zeroColumns = {QStringLiteral("Inactive")};
    d.emptyText = QStringLiteral("Please enter text");
    d.emptyTitle = QStringLiteral("Comments");
    d.duplicateText = QStringLiteral("This  text is already in use.\r") + kTextInUse;
    d.duplicateTitle = QStringLiteral("Comments");
    return d;
}

LookupEditorDescriptor salesTaxCode()
{
    LookupEditorDescriptor d;
    d.formName = QStringLiteral("frmSalesTaxCode");
    d.caption = QStringLiteral("Sales Tax Code");
    d.table = QStringLiteral("SalesTaxCode");
    d.nameColumn = QStringLiteral("TaxCode");
    d.nameControl = QStringLiteral("Text1");
    // Tax Code takes at most 3 characters, centred, and Description at most 50. Check1 is taken by
    // Taxable, which moves Inactive to Check2.
    d.fields = {{QStringLiteral("Text1"), QStringLiteral("TaxCode"), Kind::Line, QStringLiteral("Tax Code:"), 3, true},
                {QStringLiteral("Text2"), QStringLiteral("Description"), Kind::Line, QStringLiteral("Description:"),
                 50},
                {QStringLiteral("Check1"), QStringLiteral("Taxable"), Kind::Check, QStringLiteral("Taxable")},
                inactive(QStringLiteral("Check2"))};
    // A new code starts with both flags cleared, 0 or false by column type.
    d.zeroColumns = {QStringLiteral("InActive"), QStringLiteral("Taxable")};
    d.emptyText = QStringLiteral("Please enter Tax Code");
    d.emptyTitle = QStringLiteral("Tax Code");
    d.duplicateText = QStringLiteral("This  code is already in use.\r") + kTextInUse;
    d.duplicateTitle = QStringLiteral("Tax Code");
    return d;
}

LookupEditorDescriptor paymentMethod()
{
    LookupEditorDescriptor d;
    d.formName = QStringLiteral("frmPaymentMethod");
    d.caption = QStringLiteral("Payment Method");
    d.table = QStringLiteral("PaymentMethod");
    d.nameColumn = QStringLiteral("PaymentMethod");
    d.nameControl = QStringLiteral("Text1");
    // Payment Type is a Choice box offering seven fixed entries; maxLength 0 and centred false are
    // passed only to reach the choices parameter.
    d.fields = {{QStringLiteral("Text1"), QStringLiteral("PaymentMethod"), Kind::Line,
                 QStringLiteral("Payment Method:")},
                {QStringLiteral("Combo1"), QStringLiteral("PaymentType"), Kind::Choice,
                 QStringLiteral("Payment Type:"), 0, false,
                 {QStringLiteral("Cash"), QStringLiteral("Check"), QStringLiteral("American Express"),
                  QStringLiteral("Discover"), QStringLiteral("Master Card"), QStringLiteral("Visa"),
                  QStringLiteral("Other")}},
                inactive()};
    d.zeroColumns = {QStringLiteral("Inactive")};
    d.emptyText = QStringLiteral("Please enter text");
    d.emptyTitle = QStringLiteral("Payment Method");
    d.duplicateText = QStringLiteral("This  Payment Method is already in use.\r") + kTextInUse;
    d.duplicateTitle = QStringLiteral("Payment Method");
    return d;
}

LookupEditorDescriptor shipVia()
{
    LookupEditorDescriptor d;
    d.formName = QStringLiteral("frmShipVia");
    d.caption = QStringLiteral("Ship Via");
    // The table ShipMethod and the column ShippingMethod are named differently from the form, and
    // the duplicate message is titled Shipping Method.
    d.table = QStringLiteral("ShipMethod");
    d.nameColumn = QStringLiteral("ShippingMethod");
    d.nameControl = QStringLiteral("Text1");
    d.fields = {{QStringLiteral("Text1"), QStringLiteral("ShippingMethod"), Kind::Line, QStringLiteral("Ship Via:")},
                inactive()};
    d.zeroColumns = {QStringLiteral("Inactive")};
    d.emptyText = QStringLiteral("Please enter text");
    d.emptyTitle = QStringLiteral("Ship Via");
    d.duplicateText = QStringLiteral("This  Shipping Method is already in use.\r") + kTextInUse;
    d.duplicateTitle = QStringLiteral("Shipping Method");
    return d;
}

QList<LookupEditorDescriptor> build()
{
    // Only customer types open a new row when asked for a key that has no row. The order of this
    // list is the order lookupEditorDescriptors and installLookupEditors go through.
    LookupEditorDescriptor customerType = typeEditor(QStringLiteral("frmCustomerType"), QStringLiteral("Customer Type"),
                                                     QStringLiteral("CustomerType"), ParentRule::Filler::CustomerTypes);
    customerType.newRowForMissingKey = true;
    return {customerType,
            typeEditor(QStringLiteral("frmVendorType"), QStringLiteral("Vendor Type"), QStringLiteral("VendorType"),
                       ParentRule::Filler::VendorTypes),
            typeEditor(QStringLiteral("frmJobType"), QStringLiteral("Job Type"), QStringLiteral("JobType"),
                       ParentRule::Filler::JobTypes),
            location(),
            paymentTerms(),
            comments(),
            salesTaxCode(),
            paymentMethod(),
            shipVia()};
}

}  // namespace

const QList<LookupEditorDescriptor> &lookupEditorDescriptors()
{
    // Built on the first call only: C++ runs this initialisation once even when first calls come
    // at the same time. The list lives until the program ends, so the references and pointers
    // handed out stay valid.
    static const QList<LookupEditorDescriptor> all = build();
    return all;
}

const LookupEditorDescriptor *findLookupEditor(const QString &formName)
{
    // A linear scan of the nine entries; form names are compared exactly, case included, and the
    // first match is returned as a pointer into the static list.
    for (const LookupEditorDescriptor &d : lookupEditorDescriptors()) {
        if (d.formName == formName)
            return &d;
    }
    return nullptr;
}

}  // namespace tiz::core
