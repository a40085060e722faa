#pragma once

#include <functional>

namespace Module1 {

// Where a restore may be stopped as if the program were killed there, for
// the tests of what the next restore and the next open find.
class RestoreStop
{
public:
    enum class Step {
        RowsLoaded,   // the rows stored, the indexes and views not yet made
        RenamedAside, // the company replaced renamed aside (in the swap's transaction)
        TakingName,   // the restored company about to take the company's name
        InPlace,      // the restored company in place, the one replaced not yet dropped
    };

    // Tests install a stop that answers true for the step to stop at; the
    // restore then ends its sessions as a killed program would, with
    // nothing more sent. An empty function removes it.
    static void install(std::function<bool(Step)> stop);
    static bool at(Step step);
};

} // namespace Module1
