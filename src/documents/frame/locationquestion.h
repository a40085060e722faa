#pragma once

#include <QString>
#include <cstdint>

class QWidget;

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// A location name typed that is not in the list: the question "New
// Location" / "Quick Add", then the location editor with the name or the
// location of that name added. Answers the location's key; 0 when none
// was made (the dialog closed, the editor cancelled, the insert failed).
std::int32_t askForTypedLocation(QWidget *parent, db::Connection &connection, const QString &typed);

}  // namespace tiz::documents
