#pragma once

// The test programs live apart from the program: the workbooks the import
// window opens are read by the reading program the build put beside it.
#include "exchange/sheetimport/child/childsheetsource.h"
#include "support/testenv.h"

namespace tiz::testsupport {

inline void useBuiltSheetReader()
{
    tiz::sheetimport::ChildSheetSource::setReaderProgram(tiz::test::builtAppDir() + QStringLiteral("/izeziv-sheetread"));
}

inline const bool kBuiltSheetReaderUsed = [] {
    useBuiltSheetReader();
    return true;
}();

} // namespace tiz::testsupport
