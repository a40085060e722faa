#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::lists {

// What the label wizard prints for a customer or vendor: the party's number
// as the code, its company name and four billing address lines joined by
// CR LF as the description, and its first phone number on the price line.
struct LabelTexts
{
    QString code;
    QString description;
    QString price;
};

// The texts of the customer ("Customer") or vendor ("Vendor") with `key`;
// nothing when there is no such row or the query failed (*error says which).
std::optional<LabelTexts> PartyLabelTexts(db::Connection &connection, const QString &regim, std::int32_t key,
                                          QString *error);

}  // namespace tiz::lists
