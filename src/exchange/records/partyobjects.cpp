/*
 * Reads one customer or vendor row by its integer key and copies selected columns into a text
 * record. GetCustomerObject and GetVendorObject each hand readParty their SQL, the key, a table of
 * member-to-column pairs and the member that receives CurrBalance. readParty prepares the
 * statement, binds the key as its only parameter and reads just the first row. Text columns pass
 * through FieldText and the balance through FieldNum, both stored as text.
 */
#include "exchange/records/partyobjects.h"

#include "core/values/fieldvalues.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace Module1 {

namespace {

    // Links a record member index to the column it is read from. member is a plain int, so one
    // table type serves both the Customer and the vendor enums.
    struct MemberColumn
    {
        int member;
        const char *column;
    };

    // One row of the party table, or why there is none.
    template <typename Record, std::size_t N>
    PartyLookup<Record> readParty(tiz::db::Connection &connection, const QString &sql, std::int32_t key,
                                  const MemberColumn (&texts)[N], int balanceMember)
    {
        // Starts as ok false with no record, which is exactly what every failure path below
        // returns.
        PartyLookup<Record> result;
        // A key of zero or less counts as no party: the result is ok with no record, and the
        // database is never touched.
        if (key <= 0) {
            result.ok = true;
            return result;
        }
        tiz::db::Statement query = connection.prepare(sql);
        // An invalid statement, a failed exec or a failure reported afterwards all leave ok false.
        if (!query.isValid() || !query.exec({ tiz::Value(key) }) || query.failed())
            return result;
        // With no first row, ok depends only on whether the step failed. For example, key 42 with
        // no matching row gives ok true and no record.
        if (!query.next()) {
            result.ok = !query.failed();
            return result;
        }
        // Members that are not in the column table stay as empty texts.
        Record record;
        for (const MemberColumn &entry : texts)
            record[entry.member] = FieldText(query.value(QString::fromLatin1(entry.column))).toText();
        // Both kinds read CurrBalance, but the value lands in TotalBalance for customers and
        // Balance for vendors.
        record[balanceMember] = FieldNum(query.value(QStringLiteral("CurrBalance"))).toText();
        result.ok = true;
        result.record = record;
        return result;
    }

    using C = qb::Customer;
    // Twenty-one pairs, covering the name, both address blocks, ListID and two phones.
    const MemberColumn kCustomerColumns[] = {
        { C::CompanyName, "CompanyName" },
        { C::BillAddress_Addr1, "BillingAddress1" },
        { C::BillAddress_Addr2, "BillingAddress2" },
        { C::BillAddress_Addr3, "BillingAddress3" },
        { C::BillAddress_Addr4, "BillingAddress4" },
        { C::BillAddress_City, "BillingCity" },
        { C::BillAddress_State, "BillingState" },
        { C::BillAddress_Country, "BillingCountry" },
        { C::BillAddress_PostalCode, "BillingPostalCode" },
        { C::FullName, "FullName" },
        { C::ShipAddress_Addr1, "ShippAddress1" },
        { C::ShipAddress_Addr2, "ShippAddress2" },
        { C::ShipAddress_Addr3, "ShippAddress3" },
        { C::ShipAddress_Addr4, "ShippAddress4" },
        { C::ShipAddress_City, "ShippCity" },
        { C::ShipAddress_State, "ShippState" },
        { C::ShipAddress_Country, "ShippCountry" },
        { C::ShipAddress_PostalCode, "ShippPostalCode" },
        { C::ListID, "ListID" },
        { C::Phone, "Phone1" },
        { C::AltPhone, "Phone2" },
    };

    using V = qb::vendor;
    // Thirteen pairs: only the billing block, the names, ListID and the phones, because vendor has
    // no ship-address members.
    const MemberColumn kVendorColumns[] = {
        { V::CompanyName, "CompanyName" },
        { V::BillAddress_Addr1, "BillingAddress1" },
        { V::BillAddress_Addr2, "BillingAddress2" },
        { V::BillAddress_Addr3, "BillingAddress3" },
        { V::BillAddress_Addr4, "BillingAddress4" },
        { V::BillAddress_City, "BillingCity" },
        { V::BillAddress_State, "BillingState" },
        { V::BillAddress_Country, "BillingCountry" },
        { V::BillAddress_PostalCode, "BillingPostalCode" },
        { V::FullName, "FullName" },
        { V::ListID, "ListID" },
        { V::Phone, "Phone1" },
        { V::AltPhone, "Phone2" },
    };

}  // namespace

// Binds customerKey to the single ? in the query.
PartyLookup<qb::Customer> GetCustomerObject(tiz::db::Connection &connection, std::int32_t customerKey)
{
    return readParty<qb::Customer>(connection, QStringLiteral("select * from Customer Where CustomerKey = ?"),
                                   customerKey, kCustomerColumns, qb::Customer::TotalBalance);
}

// Binds vendorKey to the single ? in the query.
PartyLookup<qb::vendor> GetVendorObject(tiz::db::Connection &connection, std::int32_t vendorKey)
{
    return readParty<qb::vendor>(connection, QStringLiteral("select * from Vendor Where VendorKey = ?"),
                                 vendorKey, kVendorColumns, qb::vendor::Balance);
}

}  // namespace Module1
