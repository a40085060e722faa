#pragma once

#include <QString>

namespace tiz::db {
class Connection;
}

namespace Module1 {

// Whether every row of a company on the server is one its backup's restore
// takes: no value longer, and no row longer, than a restore reads
// (CopyRows), each measured as the backup holds it. A backup holding one
// would be written and never restore, which the shop would learn only when
// it needs it.
class RestorableRows
{
public:
    // The empty text when every row is; otherwise a sentence naming the
    // first record that is not, or why the rows could not be read.
    static QString problemIn(tiz::db::Connection &company);
};

} // namespace Module1
