#pragma once

#include <QString>
#include <cstdint>

class QComboBox;

namespace tiz::db {
class Connection;
}

// The "<Add new>" handlers of the keyed combo boxes, called when an entry is
// chosen. On "<Add new>" the matching editor opens; when it saves, the box is
// refilled and the new row selected. The key the caller keeps for the box is
// passed in and updated; the result is the key the caller must store.
namespace Module1 {

std::int32_t PickTerms(tiz::db::Connection &connection, QComboBox *combo, std::int32_t &key, const QString &name);
std::int32_t PickShipVia(tiz::db::Connection &connection, QComboBox *combo, std::int32_t &key, const QString &name);
std::int32_t PickPaymentMethod(tiz::db::Connection &connection, QComboBox *combo, std::int32_t &key,
                               const QString &name);
std::int32_t PickTaxCode(tiz::db::Connection &connection, QComboBox *combo, std::int32_t &key);
std::int32_t PickTaxItem(tiz::db::Connection &connection, QComboBox *combo, std::int32_t &key, int &width);
std::int32_t PickItem(tiz::db::Connection &connection, QComboBox *combo, std::int32_t &key, int top = 0, int left = 0);
std::int32_t PickTemplate(tiz::db::Connection &connection, QComboBox *combo, std::int32_t &key,
                          const QString &kind, int top = 0, int left = 0);

}  // namespace Module1
