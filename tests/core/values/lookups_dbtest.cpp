/*
 * Tests the product, customer, vendor, location and terms lookups and find-or-add helpers against
 * the database that CoreDatabaseTest provides. Each test inserts rows with run(), calls the
 * helpers, and then checks their return values and reads the tables back with scalar(), count()
 * and column(). The cases cover names with apostrophes, blank and missing text, keys of zero or
 * below, and trimming of padded input. They also cover statements that fail on a dropped table,
 * where a lookup must give no value and leave a reason in db().errors() instead of a default
 * result.
 */
#include "core/values/findoradd.h"
#include "core/values/lookups.h"

#include "core/coretestdatabase.h"
#include "support/scriptedresponder.h"

#include <functional>

using namespace Module1;

namespace {

// Fixture that adds one product-insert helper to the shared database test base.
class LookupsTest : public tiz::test::CoreDatabaseTest
{
protected:
    // ProductName and FullName get the same text, and InvDescription gets the name plus " desc",
    // so description lookups can be checked against a known string; taxPO is stored as 1 or 0.
    std::int32_t addProduct(const QString &fullName, const QString &code, double price, bool taxPO)
    {
        run("INSERT INTO Product (ProductName, FullName, ProductCode, InvDescription, SalesPrice, TaxPO) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {fullName, fullName, code, fullName + " desc", price, taxPO ? 1 : 0});
        // The key is read back by FullName, so every product added in one test needs a distinct
        // name.
        return std::int32_t(scalar("SELECT ProductKey FROM Product WHERE FullName = ?", {fullName}).toInteger());
    }
};

}  // namespace

TEST_F(LookupsTest, NamesByKey)
{
    // The apostrophe in the name checks that text with a quote mark is found and returned
    // unchanged.
    const std::int32_t bolt = addProduct("O'Brien bolt", "123", 2.5, true);
    const std::int32_t nut = addProduct("Nut", "456", 0, false);
    EXPECT_EQ(GetProductName(db(), bolt), "O'Brien bolt");
    EXPECT_EQ(GetProductCode(db(), bolt), "123");
    EXPECT_EQ(GetProductDescription(db(), bolt), "O'Brien bolt desc");
    EXPECT_DOUBLE_EQ(GetSalesPrice(db(), bolt).value(), 2.5);
    // Key 0 gives a present price of 0, not an empty result.
    EXPECT_DOUBLE_EQ(GetSalesPrice(db(), 0).value(), 0);
    EXPECT_EQ(GetProductTaxPO(db(), bolt), "Y");
    EXPECT_EQ(GetProductTaxPO(db(), nut), "N");
    // An unknown positive key reads as "N", while key 0 gives empty text, as the next check
    // expects.
    EXPECT_EQ(GetProductTaxPO(db(), 9999), "N");
    EXPECT_EQ(GetProductTaxPO(db(), 0), "");
    // Location 1 already exists as "Our Company" before the test adds anything.
    EXPECT_EQ(GetLocationName(db(), 1), "Our Company");
    // Keys of 0 and below give empty text, and so does an unknown customer key.
    EXPECT_EQ(GetProductName(db(), 0), "");
    EXPECT_EQ(GetProductName(db(), -1), "");
    EXPECT_EQ(GetCustomerName(db(), 77), "");
}

TEST_F(LookupsTest, KeysByText)
{
    const std::int32_t bolt = addProduct("O'Brien bolt", "123", 0, false);
    EXPECT_EQ(GetProductKey(db(), "O'Brien bolt"), bolt);
    // Blank text gives key 0, the same as text that matches nothing.
    EXPECT_EQ(GetProductKey(db(), "   "), 0);
    EXPECT_EQ(GetProductKey(db(), "missing"), 0);
    EXPECT_EQ(GetLocationKey(db(), "_Company"), 1);
    // Customers are looked up by their number column, not by FullName.
    run("INSERT INTO Customer (CustomNomer, FullName) VALUES ('C-1', 'Ann')");
    EXPECT_GT(GetCustomerKeyByNumber(db(), "C-1"), 0);

    QString description;
    // Starts at -5 so the test can tell whether the lookup wrote the key.
    std::int32_t key = -5;
    EXPECT_EQ(FindProductByCode(db(), "123", description, key), "O'Brien bolt");
    EXPECT_EQ(key, bolt);
    EXPECT_EQ(description, "O'Brien bolt desc");
    // On no match the result is empty and the description keeps what the caller put in it.
    description = "kept";
    EXPECT_EQ(FindProductByCode(db(), "999", description, key), "");
    EXPECT_EQ(description, "kept");
}

TEST_F(LookupsTest, DocumentParty)
{
    run("INSERT INTO Invoice (InvNomer, Customer) VALUES ('1', 42)");
    run("INSERT INTO POrder (POrdNomer, Vendor) VALUES ('1', 7)");
    run("INSERT INTO Payment (Customer) VALUES (NULL)");
    const std::int32_t invoice = std::int32_t(scalar("SELECT InvKey FROM Invoice").toInteger());
    const std::int32_t order = std::int32_t(scalar("SELECT POrdKey FROM POrder").toInteger());
    const std::int32_t payment = std::int32_t(scalar("SELECT PaymentKey FROM Payment").toInteger());
    // The party comes from Customer for invoices and from Vendor for purchase orders, as inserted
    // above.
    EXPECT_EQ(GetDocumentParty(db(), "Invoice", invoice), 42);
    EXPECT_EQ(GetDocumentParty(db(), "POrder", order), 7);
    // -1 means no party: a Null party, a document type that is not handled, and a key with no row
    // all give it.
    EXPECT_EQ(GetDocumentParty(db(), "Payment", payment), -1);
    EXPECT_EQ(GetDocumentParty(db(), "Estimate", invoice), -1);
    EXPECT_EQ(GetDocumentParty(db(), "Invoice", 9999), -1);
}

TEST_F(LookupsTest, UniqueCodeAndPrices)
{
    const std::int32_t key = addProduct("A", "X", 0, false);
    addProduct("B", "X1", 0, false);
    // With X and X1 taken, the next free code is X2; a code not in use comes back as given.
    EXPECT_EQ(UniqueProductCode(db(), "X"), "X2");
    EXPECT_EQ(UniqueProductCode(db(), "Y"), "Y");

    // With an empty description only the prices change; the last number given is the one stored in
    // SalesPrice.
    EXPECT_TRUE(UpdateProductPrices(db(), key, 1.25, 3, 2.75, ""));
    EXPECT_DOUBLE_EQ(scalar("SELECT SalesPrice FROM Product WHERE ProductKey = ?", {key}).toDouble(), 2.75);
    EXPECT_EQ(scalar("SELECT InvDescription FROM Product WHERE ProductKey = ?", {key}).toText(), "A desc");
    // A non-empty description replaces InvDescription.
    EXPECT_TRUE(UpdateProductPrices(db(), key, 1, 1, 1, "new"));
    EXPECT_EQ(scalar("SELECT InvDescription FROM Product WHERE ProductKey = ?", {key}).toText(), "new");
    // Returns false when no product has the key.
    EXPECT_FALSE(UpdateProductPrices(db(), 9999, 1, 1, 1, ""));
}

TEST_F(LookupsTest, FindOrAddAddsOnceUnderTheTrimmedName)
{
    // Each case pairs a table with its find-or-add helper, so one loop checks all three in the
    // same way.
    struct Case
    {
        const char *table;
        std::function<std::int32_t(const QString &)> findOrAdd;
    } cases[] = {
        {"Vendor", [this](const QString &n) { return GetOrAddVendor(db(), n); }},
        {"Customer", [this](const QString &n) { return GetOrAddCustomer(db(), n); }},
        {"Warehouse", [this](const QString &n) { return GetOrAddLocation(db(), n); }},
    };
    for (const Case &c : cases) {
        const int before = count(c.table);
        // The padded name is trimmed before it is stored or matched, so the call with the bare
        // name finds the same row and the count rises by one only.
        const std::int32_t key = c.findOrAdd("  O'Hara Ltd  ");
        EXPECT_GT(key, 0) << c.table;
        EXPECT_EQ(c.findOrAdd("O'Hara Ltd"), key) << c.table;
        EXPECT_EQ(count(c.table), before + 1) << c.table;
        // The doubled apostrophe is SQL quoting inside the literal; exactly one row holds the
        // trimmed name.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FullName = 'O''Hara Ltd'").arg(c.table)).toInteger(), 1);
    }
    // The vendor number is filled from the same trimmed name.
    EXPECT_EQ(scalar("SELECT VendorNomer FROM Vendor").toText(), "O'Hara Ltd");
    // PKey > 1 skips the location that exists beforehand, leaving only the new warehouse.
    EXPECT_EQ(column("SELECT WarehouseName FROM Warehouse WHERE PKey > 1"), QStringList{"O'Hara Ltd"});
}

TEST_F(LookupsTest, FindOrAddProductStoresTheCostAsANumber)
{
    // The code is trimmed, the name goes to PODescription, 12.5 to YourCost and 12 to ProdType, as
    // the checks below read back.
    const std::int32_t key = GetOrAddProduct(db(), " W-1 ", "Widget", 12.5, 12);
    EXPECT_GT(key, 0);
    // The same trimmed code returns the existing key and leaves the first call's values in place.
    EXPECT_EQ(GetOrAddProduct(db(), "W-1", "Other", 1, 0), key);
    EXPECT_EQ(count("Product"), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT YourCost FROM Product").toDouble(), 12.5);
    EXPECT_EQ(scalar("SELECT ProdType FROM Product").toInteger(), 12);
    EXPECT_EQ(scalar("SELECT PODescription FROM Product").toText(), "Widget");
}

TEST_F(LookupsTest, FindOrAddTermsTrimsTheCallersText)
{
    QString blank = "   ";
    // Blank terms give key 0.
    EXPECT_EQ(GetOrAddTerms(db(), blank), 0);
    // A term added by hand with its own due day must be found, not added again with other values.
    run("INSERT INTO PaymentTerms (PaymentTerm, DayOfMonthDue) VALUES ('Net 33 special', 30)");
    const int before = count("PaymentTerms");
    QString typed = "  Net 33 special ";
    const std::int32_t key = GetOrAddTerms(db(), typed);
    // The helper takes the text by reference and trims it in place, so the caller sees the cleaned
    // value.
    EXPECT_EQ(typed, "Net 33 special");
    EXPECT_EQ(key, std::int32_t(scalar("SELECT PKey FROM PaymentTerms WHERE PaymentTerm = 'Net 33 special'").toInteger()));
    EXPECT_EQ(scalar("SELECT DayOfMonthDue FROM PaymentTerms WHERE PKey = ?", {key}).toInteger(), 30);
    EXPECT_EQ(count("PaymentTerms"), before);
    QString method = " Cheque ";
    EXPECT_GT(GetOrAddPaymentMethod(db(), method), 0);
    // The payment method helper trims its argument in place as well.
    EXPECT_EQ(method, "Cheque");
}

// A failing statement reaches the caller as a failure with the engine's
// reason; it never reads as "not found", 0, "N" or a free code.
TEST_F(LookupsTest, FailedLookupsAreNoResults)
{
    const std::int32_t key = addProduct("Bolt", "B", 1, true);
    // Dropping the tables makes every statement on them fail.
    run("DROP TABLE Product");
    run("DROP TABLE Vendor");
    QString description = "kept";
    std::int32_t found = -5;
    // Each entry reports only whether its lookup gave a value, so one loop covers lookups with
    // different result types.
    const struct
    {
        const char *what;
        std::function<bool()> hasResult;
    } lookups[] = {
        {"name", [&] { return GetProductName(db(), key).has_value(); }},
        {"vendor name", [&] { return GetVendorName(db(), 1).has_value(); }},
        {"price", [&] { return GetSalesPrice(db(), key).has_value(); }},
        {"tax flag", [&] { return GetProductTaxPO(db(), key).has_value(); }},
        {"key", [&] { return GetProductKey(db(), "Bolt").has_value(); }},
        {"vendor key", [&] { return GetVendorKey(db(), "V").has_value(); }},
        {"by code", [&] { return FindProductByCode(db(), "B", description, found).has_value(); }},
        {"unique code", [&] { return UniqueProductCode(db(), "B").has_value(); }},
    };
    for (const auto &lookup : lookups) {
        // Errors are cleared before each call so the check sees only that lookup's failure.
        db().clearErrors();
        EXPECT_FALSE(lookup.hasResult()) << lookup.what;
        EXPECT_FALSE(db().errors().isEmpty()) << lookup.what;
    }
    // A failed code search leaves both out parameters untouched.
    EXPECT_EQ(description, "kept");
    EXPECT_EQ(found, -5);
    // No query, no failure: blank texts and keys below 1.
    EXPECT_EQ(GetProductName(db(), 0), "");
    EXPECT_EQ(GetProductKey(db(), "  "), 0);
}

// A code with a NUL character cannot be looked up on either engine: the
// search for a free code ends at once with the reason.
TEST_F(LookupsTest, UniqueCodeWithANulCharacterFailsInsteadOfSearchingWithoutEnd)
{
    addProduct("Bolt", "nul", 1, false);
    // Clears errors left by the insert so the check sees only the search's error.
    db().clearErrors();
    EXPECT_FALSE(UniqueProductCode(db(), QStringLiteral("nul") + QChar(u'\0') + "x").has_value());
    EXPECT_FALSE(db().errors().isEmpty());
}

TEST_F(LookupsTest, FindOrAddShowsTheProviderErrorsOnFailure)
{
    // The responder answers the message box with OK, so no user is waited for, and it records each
    // message shown.
    tiz::test::ScriptedResponder responder;
    responder.answerMessage(tiz::ui::vbOK);
    run("DROP TABLE Vendor");
    // With the Vendor table gone the helper returns 0 and shows the failure once.
    EXPECT_EQ(GetOrAddVendor(db(), "X"), 0);
    EXPECT_EQ(responder.messages().size(), 1);
}
