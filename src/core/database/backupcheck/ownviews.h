#pragma once

#include <QString>

namespace tiz::db {
class Connection;
}

namespace Module1 {

// The views of a restored database made again from the program's own texts
// where they were made otherwise: a view holds no data, so none of a
// backup's view texts stays, whatever it says, and a database of an earlier
// build gets this build's views.
class OwnViews
{
public:
    // False when a view could not be made; *error says which and why.
    static bool makeAgain(tiz::db::Connection &restored, QString *error);
};

} // namespace Module1
