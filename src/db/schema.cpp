/*
 * Holds the one description of every base table of a company database, written as compact rows
 * that table() turns into ColumnDef and TableDef values. Column groups that several tables share
 * are built by small functions and concatenated, so a change to one group changes every table
 * built from it. describeTables() joins the groups of tables in creation order. Schema::instance()
 * builds that description once and installs the stored-places rule that writers of rows use, and
 * Schema::table() finds a table by name without regard to case.
 */
#include "db/schema.h"

#include "db/storednumber.h"
#include "platform/db/rows/storedplaces.h"

#include <initializer_list>

namespace tiz::schema {

namespace {

    using enum ColumnType;

    // Names the fifth field of a Col row, so a NOT NULL column reads as Required rather than a
    // bare true, as on ReceiverDetail's Transfer.
    constexpr bool Required = true;

    // One row of the description below. Numeric columns default to 0 unless the
    // row names another default; Booleans and keys are never Null.
    struct Col
    {
        // Rows are aggregates filled by position: name, type, size, default, required. A row that
        // sets the default must therefore also give a size, as in { "BarCode", Integer, 0, 2 }.
        QString name;
        ColumnType type;
        // Characters of a Text column. table() drops it for every other type, so only Text rows
        // give one.
        int size = 0;
        // Used only for numeric columns that are not keys. The other columns get no stored
        // default, so text and dates default to Null.
        double defaultNumber = 0;
        // Keys and Booleans are made required whatever this field says.
        bool required = false;
    };

    using Cols = QList<Col>;

    // Converts the rows into ColumnDefs and wraps them with the table name and its indexes. Each
    // QStringList in indexes is one index, with its columns in that order: { "Customer",
    // "TxnType", "Status", "Total" } is one four-column index, not four indexes.
    TableDef table(
        const char *name, const Cols &cols, std::initializer_list<QStringList> indexes = {})
    {
        QList<ColumnDef> columns;
        columns.reserve(cols.size());
        for (const Col &col : cols) {
            ColumnDef column;
            column.name = col.name;
            column.type = col.type;
            column.size = col.type == Text ? col.size : 0;
            // Keys get no default because the database or the writer supplies their values. The
            // optional stays empty for types that are not numeric.
            if (column.isNumeric() && !column.isPrimaryKey())
                column.defaultNumber = col.defaultNumber;
            // Forcing required on keys and Booleans is what keeps them from ever holding Null,
            // whatever a row says.
            column.required = col.required || column.isPrimaryKey() || col.type == Boolean;
            columns << column;
        }
        return TableDef(QString::fromLatin1(name), columns, QList<QStringList>(indexes));
    }

    // The column groups several tables share, each in the order the tables
    // hold it.

    // Address lines Prefix1 .. PrefixN.
    Cols addressLines(const char *prefix, int count)
    {
        // addressLines("ShipTo", 5) gives ShipTo1 through ShipTo5, each a text of 255 characters.
        Cols cols;
        for (int line = 1; line <= count; ++line)
            cols.append({ QString::fromLatin1(prefix) + QString::number(line), Text, 255 });
        return cols;
    }

    // The city, state, country and postal code that follow the address lines.
    Cols placeColumns(const char *prefix)
    {
        // placeColumns("Bill") gives BillCity, BillState, BillCountry and BillPostalCode, 50
        // characters each. Customers and vendors use the prefix "Billing" while invoices use
        // "Bill", so the names differ between those tables.
        const QString name = QString::fromLatin1(prefix);
        return {
            { name + QStringLiteral("City"), Text, 50 },
            { name + QStringLiteral("State"), Text, 50 },
            { name + QStringLiteral("Country"), Text, 50 },
            { name + QStringLiteral("PostalCode"), Text, 50 },
        };
    }

    // Who changed the row last, and when.
    Cols editedColumns()
    {
        // UserKey and DateEdit end many tables. Several of those tables also index UserKey.
        return {
            { "UserKey", Integer },
            { "DateEdit", DateTime },
        };
    }

    // A customer or a vendor after its key and its number.
    Cols partyColumns()
    {
        // Shared whole by Customer and Vendor, so a column added here is added to both tables, in
        // the same place. Address lines come in fours here, with place columns such as BillingCity
        // and ShippCity. UserKey and DateEdit close the group.
        return Cols {
                   { "FullName", Text, 100 },
                   { "CompanyName", Text, 100 },
                   { "ShortName", Text, 50 },
                   { "FirstName", Text, 50 },
                   { "LastName", Text, 50 },
                   { "Contact", Text, 50 },
                   { "AltContact", Text, 50 },
                   { "Phone1", Text, 50 },
                   { "Phone2", Text, 50 },
                   { "Fax", Text, 50 },
                   { "Email", Text, 100 },
                   { "Web", Text, 100 },
                   { "AccountNumber", Text, 50 },
                   { "ResaleNumber", Text, 50 },
               }
            + addressLines("BillingAddress", 4) + placeColumns("Billing")
            + addressLines("ShippAddress", 4) + placeColumns("Shipp")
            + Cols {
                  { "CreditLimit", Money },
                  { "CurrBalance", Real },
                  { "DiscountProc", Real },
                  { "Comments", Memo },
                  { "PrintNotesInv", Boolean },
                  { "PrintNotesSt", Boolean },
                  { "Hold", Boolean },
                  { "CustomerType", Integer },
                  { "Type", Text, 50 },
                  { "KeyCode", Text, 50 },
                  { "Salesperson", Text, 50 },
                  { "PaymentTerm", Text, 50 },
                  { "Terms", Integer },
                  { "SalesTaxCode", Integer },
                  { "ItemSalesTax", Integer },
                  { "Parent", Integer },
                  { "Sublevel", Integer },
                  { "JobStatus", Integer },
                  { "JobType", Integer },
                  { "JobDesc", Text, 255 },
                  { "JobStartDate", Date },
                  { "JobProjectedEndDate", Date },
                  { "JobEndDate", Date },
                  { "Eligible1099", Boolean },
                  { "TemplateKey", Integer },
                  { "ListID", Text, 40 },
              }
            + editedColumns();
    }

    // A list of kinds (customer, vendor and job types) that nest by Parent.
    TableDef kindTable(const char *name)
    {
        // The second column takes the table's own name, so kindTable("JobType") has a JobType
        // column. The CustomerType and JobType default rows fill that column and FullName. Each
        // kind table gets three single-column indexes: on its name, on FullName and on ListID.
        const QString kind = QString::fromLatin1(name);
        return table(name,
            {
                { "PKey", Key },
                { kind, Text, 50 },
                { "FullName", Text, 100 },
                { "Parent", Integer },
                { "Inactive", Boolean },
                { "ListID", Text, 40 },
            },
            { { kind }, { "FullName" }, { "ListID" } });
    }

    // The remarks of a document header.
    Cols remarkColumns()
    {
        // Shared by every sales and purchase header, after their dates and terms.
        return {
            { "Comments", Memo },
            { "Statement", Memo },
            { "KeyCode", Text, 50 },
        };
    }

    // The amounts of a document header before its taxes.
    Cols subtotalColumns()
    {
        // Shared by every sales, purchase order and receiver header, in this order. Each is a
        // numeric column that defaults to 0.
        return {
            { "DiscountProc", Real },
            { "Discount", Money },
            { "SubTotal", Money },
            { "Shipping", Money },
        };
    }

    // Whether each of the two taxes is charged, and on the shipping too.
    Cols taxChoiceColumns()
    {
        // Four Booleans, so in every header that holds them all four are required and start at 0.
        return {
            { "CalcTax", Boolean },
            { "TaxShipping", Boolean },
            { "CalcTax2", Boolean },
            { "TaxShipping2", Boolean },
        };
    }

    // An invoice, sales order or estimate header after its key and number.
    Cols salesHeaderColumns()
    {
        // Shared by Invoice, SOrder and Estimate, so their headers hold the same columns in the
        // same order after their own first columns. Bill and ship addresses have five lines here.
        // Date is a DateTime, while the other dates of the header are plain Date.
        return Cols {
                   { "Customer", Integer },
                   { "Date", DateTime },
                   { "DateRequired", Date },
                   { "DateShip", Date },
                   { "Salesperson", Text, 50 },
                   { "Terms", Text, 50 },
                   { "TermPkey", Integer },
                   { "ShipMethod", Integer },
                   { "FOB", Text, 50 },
                   { "POrder", Text, 50 },
               }
            + addressLines("BillAddress", 5) + addressLines("ShipTo", 5)
            + Cols { { "Notes", Text, 255 } } + remarkColumns()
            + Cols {
                  { "OrdNomer", Memo },
                  { "OrdKey", Integer },
                  { "Warehouse", Integer },
              }
            + subtotalColumns()
            + Cols {
                  { "TaxRate", Real },
                  { "TaxRate2", Real },
                  { "Tax", Money },
                  { "Tax2", Money },
                  { "Total", Money },
                  { "BalanceDue", Money },
                  { "PaidAmount", Money },
              }
            + taxChoiceColumns()
            + Cols {
                  { "Serialized", Boolean },
                  { "ItemLocation", Boolean },
                  { "TOBEPRINTED", Boolean },
                  { "Tobeemailed", Boolean },
                  { "Payment", Text, 1 },
                  { "TaxCode", Integer },
                  { "TaxCode2", Integer },
                  { "TaxCodeCust", Integer },
                  { "Status", Integer },
                  { "TemplateKey", Integer },
                  { "signature", Memo },
              };
    }

    // The end of a purchase order or receiver header.
    Cols purchaseStateColumns()
    {
        // Ends both POrder and Receiver, and closes with UserKey and DateEdit from editedColumns.
        return Cols {
            { "Status", Integer },
            { "TemplateKey", Integer },
            { "TxnID", Text, 40 },
            { "signature", Memo },
            { "Payment", Text, 50 },
            { "ReceivedOn", Text, 50 },
        }
        + editedColumns();
    }

    // The product a document line is for.
    Cols lineProductColumns()
    {
        // Shared by sales, purchase order and receiver lines. Taxable here is a one-character
        // text, unlike the Boolean Taxable of SalesTaxCode.
        return {
            { "ProductKey", Integer },
            { "ProductCode", Text, 50 },
            { "Description", Text, 250 },
            { "Taxable", Text, 1 },
        };
    }

    // How many of the product, at what price, and what that comes to. The
    // price is a rate: it keeps the places QuickBooks keeps.
    Cols linePriceColumns()
    {
        // Quantity and UnitPrice are Real, stored to five places, while Extention is Money, stored
        // to four.
        return {
            { "Quantity", Real },
            { "UnitPrice", Real },
            { "Extention", Money },
        };
    }

    // A line of an invoice, sales order or estimate.
    Cols salesLineColumns()
    {
        // InvDetKey numbers the line. InvKey and InvNomer tie the line to its header, and InvNomer
        // is a text of 20 on both sides so that the two join. Shared by invoice, sales order and
        // estimate lines.
        return Cols {
            { "InvDetKey", Key },
            { "InvKey", Integer },
            { "InvNomer", Text, 20 },
        }
        + lineProductColumns() + linePriceColumns()
            + Cols {
                  { "Serial", Text, 50 },
                  { "OrdDetKey", Integer },
                  { "Warehouse", Integer },
                  { "VendorK", Integer },
                  { "ItemType", Integer },
                  { "PrintItemsGroup", Boolean },
                  { "Warranty", Date },
                  { "Status", Integer },
              };
    }

    // A payment received from a customer or made to a vendor.
    Cols paymentColumns()
    {
        // Shared by Payment and PaymentVen, so the party column is named Customer in the vendor
        // table too.
        return Cols {
            { "PaymentKey", Key },
            { "PaymentNomer", Text, 20 },
            { "Date", Date },
            { "DatePaid", Date },
            { "Customer", Integer },
            { "PaymentMethod", Integer },
            { "PaymentKind", Text, 50 },
            { "CreditCard", Text, 50 },
            { "Comments", Memo },
            { "KeyCode", Text, 50 },
            { "Total", Money },
            { "Deposit", Money },
            { "PaidAmount", Money },
            { "Status", Integer },
            { "TemplateKey", Integer },
            { "cc", Text, 50 },
        }
        + editedColumns();
    }

    // The part of a payment that goes to one document.
    Cols paymentLineColumns()
    {
        // Shared by PaymentDetail and PaymentDetailVen. Each line names a document by both InvKey
        // and InvNomer.
        return {
            { "PayDetKey", Key },
            { "PaymentNomer", Text, 20 },
            { "Payment", Text, 10 },
            { "InvKey", Integer },
            { "InvNomer", Text, 20 },
            { "Date", Date },
            { "BalanceDue", Money },
            { "PaidAmount", Money },
            { "Notes", Text, 255 },
            { "Status", Integer },
        };
    }

    // The company row, users, the last numbers used and the templates.
    QList<TableDef> companyTables()
    {
        QList<TableDef> tables;
        // BarCode and DataProvider default to 2; every other numeric default in this description
        // is 0. QbShippingItem and QbDiscountItem are also in ColumnUpdater's list, so a new
        // database has them from the start and an older one gains them through ColumnUpdater.
        tables << table("Company",
            Cols {
                { "CompanyKey", Key },
                { "CompanyNomer", Text, 50 },
                { "CompanyName", Text, 100 },
                { "ShortName", Text, 50 },
            } + addressLines("BillingAddress", 5)
                + addressLines("ShippAddress", 5)
                + Cols {
                    { "Phone1", Text, 50 },
                    { "Phone2", Text, 50 },
                    { "Email", Text, 100 },
                    { "SMTP", Text, 100 },
                    { "DefaultEmail", Boolean },
                    { "PaymentTerm", Text, 100 },
                    { "Type", Text, 255 },
                    { "Comments", Memo },
                    { "BarCode", Integer, 0, 2 },
                    { "DataProvider", Integer, 0, 2 },
                    { "TaxInv", Boolean },
                    { "TaxPO", Boolean },
                    { "TaxHead", Text, 50 },
                    { "AdminName", Text, 50 },
                    { "AdminPwd", Text, 255 },
                    { "PrintNotesInv", Boolean },
                    { "PrintNotesSt", Boolean },
                    { "Salesperson", Text, 50 },
                    { "TaxRate", Real },
                    { "FileOpen", Text, 255 },
                    { "ServerName", Text, 255 },
                    { "DateEdit", DateTime },
                    // The QuickBooks items (their ListID) that carry an
                    // invoice's shipping and header discount, chosen once
                    // by the user for the company (see ColumnUpdater:
                    // added after the first release).
                    { "QbShippingItem", Text, 40 },
                    { "QbDiscountItem", Text, 40 },
                });
        // A name and password, then one Boolean per permission. Every Boolean is required, so a
        // new user row starts with each permission at 0. Indexed by UserName.
        tables << table("Users",
            {
                { "UserKey", Key },
                { "UserName", Text, 50 },
                { "UserPwd", Text, 255 },
                { "Company", Boolean },
                { "VendorList", Boolean },
                { "ReceiveList", Boolean },
                { "CustomerList", Boolean },
                { "InvoiceList", Boolean },
                { "Report", Boolean },
                { "ProductList", Boolean },
                { "TransferList", Boolean },
                { "VendorNew", Boolean },
                { "ReceiveNew", Boolean },
                { "CustomerNew", Boolean },
                { "InvoiceNew", Boolean },
                { "ProductNew", Boolean },
                { "SalesReceiptNew", Boolean },
                { "TransferNew", Boolean },
                { "DbBackup", Boolean },
                { "DbRestore", Boolean },
                { "EstimateList", Boolean },
                { "EstimateNew", Boolean },
                { "POrderList", Boolean },
                { "PayList", Boolean },
                { "OrderList", Boolean },
                { "PaymentList", Boolean },
                { "POrderNew", Boolean },
                { "PayNew", Boolean },
                { "OrderNew", Boolean },
                { "PaymentNew", Boolean },
                { "WorkOrderNew", Boolean },
                { "WorkOrderList", Boolean },
                { "SalesReceiptList", Boolean },
                { "AdjustingList", Boolean },
                { "AdjustingNew", Boolean },
            },
            { { "UserName" } });
        // One text column per numbering, with the key PKey last and no indexes. DefaultRows writes
        // exactly one row here, with InvNomer Null and the other texts unset, and only while the
        // table is empty.
        tables << table("LastNum",
            {
                { "InvNomer", Text, 20 },
                { "SOrdNomer", Text, 20 },
                { "EstimateNomer", Text, 20 },
                { "POrdNomer", Text, 20 },
                { "ReceiverNomer", Text, 20 },
                { "PaymentNomer", Text, 20 },
                { "PayVenNomer", Text, 20 },
                { "Transfer", Text, 20 },
                { "WorkOrder", Text, 20 },
                { "CustomNomer", Text, 20 },
                { "VendorNomer", Text, 20 },
                { "ProductCode", Text, 20 },
                { "PKey", Key },
            });
        // Templates are indexed separately by form and by name, and keep their print and screen
        // layouts as memos.
        tables << table("Template",
            {
                { "PKey", Key },
                { "FormName", Text, 30 },
                { "TemplateName", Text, 50 },
                { "TemplatePrint", Memo },
                { "TemplateScreen", Memo },
                { "Inactive", Boolean },
            },
            { { "FormName" }, { "TemplateName" } });
        return tables;
    }

    // The lookup lists the editors of kinds, terms and methods keep.
    QList<TableDef> lookupListTables()
    {
        QList<TableDef> tables;
        // StatusCode is a Code key, so the database does not number it. The default rows write
        // codes 0 to 4 explicitly.
        tables << table("Status",
            {
                { "StatusCode", Code },
                { "StatusName", Text, 50 },
            });
        // PKey is numbered by the database, yet the default rows write 1 to 12 explicitly with
        // ItemKey equal to each key. That is why DefaultRowWriter then moves the numbering past
        // them.
        tables << table("ItemType",
            {
                { "PKey", Key },
                { "ItemKey", Integer },
                { "iType", Text, 50 },
            });
        // Location rows. The default rows add the company's own location under its fixed key when
        // that key is missing.
        tables << table("Warehouse",
            Cols {
                { "PKey", Key },
                { "WarehouseName", Text, 50 },
                { "FullName", Text, 100 },
            }
                + addressLines("Address", 4)
                + Cols {
                    { "Phone", Text, 50 },
                    { "Comments", Memo },
                    { "InActive", Boolean },
                    { "Parent", Integer },
                    { "ListID", Text, 40 },
                },
            { { "FullName" }, { "ListID" } });
        // CustomerType, VendorType and JobType share one shape through kindTable.
        tables << kindTable("CustomerType");
        tables << kindTable("VendorType");
        tables << kindTable("JobType");
        // The default rows add job states 1 to 6 when their keys are missing; a state the user
        // renamed keeps its text.
        tables << table("JobStatus",
            {
                { "PKey", Key },
                { "JobStatus", Text, 50 },
            },
            { { "JobStatus" } });
        // Due days, discount days and the discount percent describe each term. The four columns
        // after DiscountPct receive no default row values, so they start at their column defaults.
        tables << table("PaymentTerms",
            {
                { "PKey", Key },
                { "PaymentTerm", Text, 50 },
                { "StdDueDays", Integer },
                { "StdDiscountDays", Integer },
                { "DiscountPct", Real },
                { "DueNextMonthDays", Integer },
                { "DayOfMonthDue", Integer },
                { "DiscountDayOfMonth", Integer },
                { "DateDriven", Boolean },
                { "InActive", Boolean },
                { "ListID", Text, 40 },
            },
            { { "PaymentTerm" }, { "ListID" } });
        // PaymentType is a short text beside the method's name. Both the name and ListID are
        // indexed.
        tables << table("PaymentMethod",
            {
                { "PKey", Key },
                { "PaymentMethod", Text, 50 },
                { "PaymentType", Text, 20 },
                { "Inactive", Boolean },
                { "ListID", Text, 40 },
            },
            { { "PaymentMethod" }, { "ListID" } });
        tables << table("ShipMethod",
            {
                { "PKey", Key },
                { "ShippingMethod", Text, 50 },
                { "Inactive", Boolean },
                { "ListID", Text, 40 },
            },
            { { "ShippingMethod" }, { "ListID" } });
        // TaxCode holds at most three characters; the default rows write "Tax" and "Non".
        tables << table("SalesTaxCode",
            {
                { "PKey", Key },
                { "TaxCode", Text, 3 },
                { "Description", Text, 50 },
                { "Taxable", Boolean },
                { "InActive", Boolean },
                { "ListID", Text, 40 },
            },
            { { "TaxCode" }, { "ListID" } });
        // Comments are memos, so the only index is on ListID.
        tables << table("Comments",
            {
                { "PKey", Key },
                { "Comments", Memo },
                { "Inactive", Boolean },
                { "ListID", Text, 40 },
            },
            { { "ListID" } });
        return tables;
    }

    // Customers, vendors, products with their sets and pictures.
    QList<TableDef> masterDataTables()
    {
        QList<TableDef> tables;
        // The key and number come first, then partyColumns. The UserKey index refers to the column
        // that editedColumns adds at the end of partyColumns.
        tables << table("Customer",
            Cols {
                { "CustomerKey", Key },
                { "CustomNomer", Text, 100 },
            } + partyColumns(),
            { { "FullName" }, { "CustomNomer" }, { "ListID" }, { "UserKey" } });
        // The same shape and the same indexes as Customer, with the vendor's own key and number.
        tables << table("Vendor",
            Cols {
                { "VendorKey", Key },
                { "VendorNomer", Text, 100 },
            } + partyColumns(),
            { { "FullName" }, { "VendorNomer" }, { "ListID" }, { "UserKey" } });
        // Costs and prices are Real, stored to five places. The table has seven single-column
        // indexes, ending with ProdType.
        tables << table("Product",
            {
                { "ProductKey", Key },
                { "ProductName", Text, 50 },
                { "FullName", Text, 100 },
                { "ProductCode", Text, 50 },
                { "InvDescription", Text, 250 },
                { "PODescription", Text, 250 },
                { "ProdType", Integer },
                { "Parent", Integer },
                { "Sublevel", Integer },
                { "KeyCode", Text, 50 },
                { "Adjust", Text, 50 },
                { "StorageLoc", Text, 50 },
                { "BarCode", Text, 50 },
                { "Serial", Text, 50 },
                // The cost is a landed unit cost: it keeps a price's places.
                { "YourCost", Real },
                { "ListPrice", Real },
                { "SalesPrice", Real },
                { "MethodList", Text, 20 },
                { "MethodSales", Text, 20 },
                { "PercentList", Real },
                { "PercentSales", Real },
                { "MinQuantity", Real },
                { "MaxQuantity", Real },
                { "TargetQuantity", Real },
                { "Weight", Real },
                { "Comments", Memo },
                { "HoldSales", Boolean },
                { "NonStock", Boolean },
                { "NonDepleting", Boolean },
                { "TaxInv", Boolean },
                { "TaxPO", Boolean },
                { "PrintItemsGroup", Boolean },
                { "TaxCode", Integer },
                { "PaymentMethod", Integer },
                { "TaxAgency", Integer },
                { "PrefVendorKey", Integer },
                { "PrefVendor", Text, 50 },
                { "TemplateKey", Integer },
                { "Stock", Real },
                { "ListID", Text, 40 },
                { "UserKey", Integer },
                { "DateEdit", DateTime },
            },
            { { "FullName" }, { "ProductCode" }, { "ProductName" }, { "ListID" }, { "UserKey" }, { "KeyCode" },
                { "ProdType" } });
        // Each row gives the Quantity of one Component product within a ProductGroup. The group is
        // indexed, so the components of one group are found together.
        tables << table("ProductSet",
            {
                { "Pkey", Key },
                { "ProductGroup", Integer },
                { "Component", Integer },
                { "Quantity", Real },
            },
            { { "ProductGroup" } });
        // Pictures are blobs tied to a product by ProductKey, which is indexed.
        tables << table("ImageP",
            {
                { "PKey", Key },
                { "ProductKey", Integer },
                { "ImageI", Blob },
            },
            { { "ProductKey" } });
        return tables;
    }

    // Invoices, sales orders and estimates with their lines.
    QList<TableDef> salesDocumentTables()
    {
        QList<TableDef> tables;
        // The invoice's own key, number and TxnType come before the shared header. TxnID, the Bill
        // and Ship place columns, UserKey and DateEdit follow it, then QbCopy and TillRounding
        // last.
        tables << table("Invoice",
            Cols {
                { "InvKey", Key },
                { "InvNomer", Text, 20 },
                { "TxnType", Integer },
            } + salesHeaderColumns()
                + Cols { { "TxnID", Text, 40 } } + placeColumns("Bill") + placeColumns("Ship")
                + editedColumns()
                // What the last exchange with QuickBooks says it holds of the
                // invoice (see ColumnUpdater: added after the first release).
                + Cols { { "QbCopy", Memo } }
                // What the register took under what the prices make (prices
                // that hold the tax, no net amount of which makes them to
                // the cent): its receipt prints it, every time (added
                // after the first release).
                + Cols { { "TillRounding", Money } },
            // The balance lists sum each customer's and each order's invoices
            // from these two indexes alone: the invoices themselves are too
            // wide to stay in a server's cache at a shop's size. The group
            // and salesperson boxes step through KeyCode and Salesperson.
            { { "InvNomer" }, { "TxnType" }, { "Customer", "TxnType", "Status", "Total" },
                { "OrdKey", "Status", "Total" }, { "TxnID" }, { "Date" }, { "UserKey" }, { "KeyCode" },
                { "Salesperson" } });
        // Unlike the invoice, a sales order has no TxnType, TxnID or place columns, and it indexes
        // Customer on its own.
        tables << table("SOrder",
            Cols {
                { "InvKey", Key },
                { "InvNomer", Text, 20 },
            } + salesHeaderColumns()
                + editedColumns(),
            { { "InvNomer" }, { "Customer" }, { "Date" }, { "UserKey" }, { "KeyCode" } });
        // The same shape as SOrder, without a UserKey index.
        tables << table("Estimate",
            Cols {
                { "InvKey", Key },
                { "InvNomer", Text, 20 },
            } + salesHeaderColumns()
                + editedColumns(),
            { { "InvNomer" }, { "Customer" }, { "Date" }, { "KeyCode" } });
        // A line's role (LineRole: ordinary, the shipping line, a header
        // discount's line; see ColumnUpdater: added after the first release).
        tables << table("InvoiceDetail",
            salesLineColumns() + Cols { { "TxnLineID", Text, 40 }, { "LineRole", Integer } },
            // The per-item sums (stock, sold) and the order-line cover read
            // only these indexes, in key order, never the 2 million rows.
            { { "InvNomer" },
                { "ProductKey", "Warehouse", "Status", "InvKey", "Quantity", "UnitPrice", "InvNomer" },
                { "OrdDetKey", "Status", "Quantity" } });
        // The items' open order lines (allocated stock) read from the index
        // alone, item by item.
        tables << table("OrderDetail", salesLineColumns(),
            { { "InvNomer" }, { "ProductKey", "Status", "Quantity", "UnitPrice", "InvDetKey" } });
        // Estimate lines are found only through their InvNomer index.
        tables << table("EstimateDetail", salesLineColumns(), { { "InvNomer" } });
        return tables;
    }

    // Purchase orders and receivers with their lines.
    QList<TableDef> purchaseDocumentTables()
    {
        QList<TableDef> tables;
        // The ShipTo lines come before the BillAddress lines here, the reverse of the sales
        // headers. Totals, tax choices and purchaseStateColumns follow.
        tables << table("POrder",
            Cols {
                { "POrdKey", Key },
                { "POrdNomer", Text, 20 },
                { "Vendor", Integer },
                { "Date", Date },
                { "DateRequired", Date },
                { "DateReceived", Date },
                { "Salesperson", Text, 50 },
                { "FOB", Text, 50 },
                { "Notes", Text, 255 },
                { "Terms", Text, 50 },
            }
                + remarkColumns() + addressLines("ShipTo", 5) + addressLines("BillAddress", 5)
                + Cols {
                    { "TermPkey", Integer },
                    { "ShipMethod", Integer },
                    { "Warehouse", Integer },
                }
                + subtotalColumns()
                + Cols {
                    { "Tax", Money },
                    { "Tax2", Money },
                    { "Total", Money },
                    { "BalanceDue", Money },
                    { "TaxRate", Real },
                    { "TaxRate2", Real },
                    { "PaidAmount", Money },
                }
                + taxChoiceColumns()
                + Cols {
                    { "ItemLocation", Boolean },
                    { "TaxCode", Integer },
                    { "TaxCode2", Integer },
                }
                + purchaseStateColumns(),
            { { "POrdNomer" }, { "Vendor" }, { "TxnID" }, { "Date" }, { "UserKey" }, { "KeyCode" } });
        // POrdKey and POrdNomer tie a line to its order; Received is a Real beside Quantity.
        tables << table("POrderDetail",
            Cols {
                { "POrdDetKey", Key },
                { "POrdKey", Integer },
                { "POrdNomer", Text, 20 },
            }
                + lineProductColumns() + linePriceColumns()
                + Cols {
                    { "ItemType", Integer },
                    { "PrintItemsGroup", Boolean },
                    { "Warehouse", Integer },
                    { "Customer", Integer },
                    { "Status", Integer },
                    { "Received", Real },
                    { "Serial", Text, 50 },
                    { "Warranty", Date },
                    { "TxnLineID", Text, 40 },
                },
            { { "POrdNomer" }, { "ProductKey" } });
        // The receiver names its purchase order by both POrdKey and POrdNomer, and indexes each.
        // Of the ship-to lines it holds ShipTo4 alone.
        tables << table("Receiver",
            Cols {
                { "ReceiverKey", Key },
                { "ReceiverNomer", Text, 20 },
                { "TxnType", Integer },
                { "Vendor", Integer },
                { "Date", Date },
                { "DateReceived", Date },
                { "DateRequired", Date },
                { "VendorInv", Text, 50 },
                { "POrdKey", Integer },
                { "POrdNomer", Text, 20 },
                { "Salesperson", Text, 50 },
                { "Terms", Text, 50 },
                { "TermsKey", Integer },
                { "Notes", Text, 255 },
            }
                + remarkColumns() + Cols { { "ShipTo4", Text, 255 } } + addressLines("BillAddress", 5)
                + Cols { { "Warehouse", Integer } } + subtotalColumns()
                + Cols {
                    { "Tax", Money },
                    { "Total", Money },
                    { "BalanceDue", Money },
                    { "TaxRate", Real },
                    { "TaxRate2", Real },
                    { "Tax2", Money },
                    { "PaidAmount", Money },
                }
                + taxChoiceColumns()
                + Cols {
                    { "Serialized", Boolean },
                    { "ItemLocation", Boolean },
                }
                + purchaseStateColumns(),
            { { "ReceiverNomer" }, { "Vendor" }, { "POrdKey" }, { "POrdNomer" }, { "TxnID" },
                { "TxnType" }, { "Date" }, { "UserKey" } });
        // Built into a variable instead of being appended at once, because its Transfer index
        // needs a condition that can only be set after table() returns.
        TableDef receiptLines = table("ReceiverDetail",
            Cols {
                { "RecDetKey", Key },
                { "ReceiverNomer", Text, 20 },
            }
                + lineProductColumns()
                + Cols {
                    { "ToDayReceiv", Real },
                    { "ReceivPrice", Real },
                    { "Quantity", Real },
                    { "Received", Real },
                    { "POrdKey", Integer },
                    { "POrdDetKey", Integer },
                    // Unit prices and landed unit costs keep a price's five
                    // places, so that quantity x cost gives back the amount
                    // and a transfer's arriving side keeps its leaving price.
                    { "UnitPrice", Real },
                    { "Costs", Real },
                    { "Extention", Money },
                    { "Serial", Text, 50 },
                    { "ItemType", Integer },
                    { "PrintItemsGroup", Boolean },
                    { "Warehouse", Integer },
                    { "Customer", Integer },
                    { "Warranty", Date },
                    { "Status", Integer },
                    { "Transfer", Integer, 0, 0, Required },
                    { "TxnLineID", Text, 40 },
                },
            // Covering as on the invoice lines. Transfer is 0 on nearly every
            // line: a whole index on it only misled the planner, so it holds
            // the arriving rows of transfers alone, and the reads of one
            // transfer's rows state "Transfer <> 0" to be offered it.
            { { "ReceiverNomer" }, { "POrdDetKey", "Status", "ToDayReceiv" },
                { "ProductKey", "Warehouse", "Status", "Transfer", "ToDayReceiv", "Costs" }, { "Transfer" } });
        // Makes the single-column Transfer index partial, matched by its column list; the three
        // multi-column indexes stay whole. DdlWriter::createIndex then writes this condition into
        // that index's statement.
        receiptLines.setIndexCondition({ QStringLiteral("Transfer") }, QStringLiteral("Transfer <> 0"));
        tables << receiptLines;
        return tables;
    }

    // Payments received and made, with the documents they pay.
    QList<TableDef> paymentTables()
    {
        QList<TableDef> tables;
        // Payments received and payments made share one set of columns and the same five indexes.
        tables << table("Payment", paymentColumns(),
            { { "PaymentNomer" }, { "Customer" }, { "Date" }, { "UserKey" }, { "KeyCode" } });
        tables << table("PaymentVen", paymentColumns(),
            { { "PaymentNomer" }, { "Customer" }, { "Date" }, { "UserKey" }, { "KeyCode" } });
        // A two-column index on Payment then InvKey, beside the one on PaymentNomer.
        tables << table(
            "PaymentDetail", paymentLineColumns(), { { "PaymentNomer" }, { "Payment", "InvKey" } });
        tables << table("PaymentDetailVen", paymentLineColumns(),
            { { "PaymentNomer" }, { "Payment", "InvKey" } });
        return tables;
    }

    // Every base table of a company database, in creation order. Headers and
    // their lines join on the document-number texts, so those columns have the
    // same size on both sides and an index on each.
    QList<TableDef> describeTables()
    {
        QList<TableDef> tables;
        // The concatenation order is the creation order: company, lookup lists, master data,
        // sales, purchases, payments.
        tables << companyTables() << lookupListTables() << masterDataTables()
               << salesDocumentTables() << purchaseDocumentTables() << paymentTables();
        return tables;
    }

} // namespace

// Both statics are initialised on the first call only, the schema first, and every later call
// returns the same object. Pointers that table() returns therefore stay valid for the life of the
// program.
const Schema &Schema::instance()
{
    static const Schema schema(describeTables());
    // Every writer of rows keeps each column's places as described here.
    static const bool placesInstalled = [] {
        // The places hook is installed once, together with the first use of the schema, so writers
        // that reach the schema through instance() store each column to its places.
        db::StoredPlaces::install(&StoredNumber::placesOf);
        return true;
    }();
    (void)placesInstalled;
    return schema;
}

Schema::Schema(const QList<TableDef> &tables)
    : m_tables(tables)
{
}

// Searches the tables in creation order and returns the first whose name matches without regard to
// case, so "invoice" finds Invoice. It returns the address of the entry in m_tables, or nullptr
// when no table has the name.
const TableDef *Schema::table(const QString &name) const
{
    for (const TableDef &table : m_tables)
        if (table.name().compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

} // namespace tiz::schema
