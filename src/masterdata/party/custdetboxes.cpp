/*
 * The table of the party editor's bound text boxes, in the order they are built and checked: each
 * entry pairs a control's objectName with its column, caption, section and whether it is a date
 * box with a calendar button. The list is built once, on the first call, and returned by
 * reference, so every caller sees the same entries in the same order. That order matters:
 * checkTypedValues walks it from the top and reports only the first bad box it meets.
 */
#include "masterdata/party/custdetboxes.h"

namespace tiz::masterdata {

const QList<CustDetBox> &custDetBoxes()
{
    using S = CustDetBox::Section;
    // A function-local static, so it is initialised on the first call and lives for the rest of
    // the program. Entries with an empty caption are the extra address lines. The last three name
    // both trailing flags (not multi-line, date); every other entry takes the defaults of false
    // and false. "txtName" alone has a null column, so checks that need a column skip it.
    static const QList<CustDetBox> boxes = {
        {"txtName", nullptr, "Customer Name", S::Main},
        {"txtCompanyName", "CompanyName", "Company Name", S::Main},
        {"txtFirstName", "FirstName", "First Name", S::Main},
        {"txtLastName", "LastName", "Last Name", S::Main},
        {"txtContact", "Contact", "Contact", S::Main},
        {"txtAltContact", "AltContact", "Alt. Contact", S::Main},
        {"txtFax", "Fax", "FAX", S::Main},
        {"txtEmail", "Email", "Email:", S::Main},
        {"txtWeb", "Web", "Web:", S::Main},
        {"txtAccountNumber", "AccountNumber", "Account No", S::Main},
        {"txtResaleNumber", "ResaleNumber", "Resale No.", S::Main},
        {"txtCreditLimit", "CreditLimit", "Credit Limit", S::Main},
        {"txtDiscount", "CurrBalance", "Discount:", S::Main},
        {"txtBillingAddress1", "BillingAddress1", "", S::Billing},
        {"txtBillingAddress2", "BillingAddress2", "", S::Billing},
        {"txtBillingAddress3", "BillingAddress3", "", S::Billing},
        {"txtBillingAddress4", "BillingAddress4", "", S::Billing},
        {"txtBillingCity", "BillingCity", "City:", S::Billing},
        {"txtBillingState", "BillingState", "State:", S::Billing},
        {"txtBillingCountry", "BillingCountry", "Country:", S::Billing},
        {"txtBillingPostalCode", "BillingPostalCode", "Zip:", S::Billing},
        {"txtPhone1", "Phone1", "Phone:", S::Billing},
        {"txtShippAddress1", "ShippAddress1", "", S::Shipping},
        {"txtShippAddress2", "ShippAddress2", "", S::Shipping},
        {"txtShippAddress3", "ShippAddress3", "", S::Shipping},
        {"txtShippAddress4", "ShippAddress4", "", S::Shipping},
        {"txtShippCity", "ShippCity", "City:", S::Shipping},
        {"txtShippState", "ShippState", "State:", S::Shipping},
        {"txtShippCountry", "ShippCountry", "Country:", S::Shipping},
        {"txtShippPostalCode", "ShippPostalCode", "Zip:", S::Shipping},
        {"txtPhone2", "Phone2", "Phone:", S::Shipping},
        {"txtJobDesc", "JobDesc", "Job Description", S::Job},
        {"txtJobStartDate", "JobStartDate", "Start Date", S::Job, false, true},
        {"txtJobProjectedEndDate", "JobProjectedEndDate", "Projected End", S::Job, false, true},
        {"txtJobEndDate", "JobEndDate", "End Date", S::Job, false, true},
    };
    return boxes;
}

}  // namespace tiz::masterdata
