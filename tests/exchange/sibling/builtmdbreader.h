#pragma once

// The test programs live apart from the program: the Access files are read
// by the reading program the build put beside it.
#include "exchange/sibling/mdbsource.h"
#include "support/testenv.h"

namespace tiz::testsupport {

inline const bool kBuiltMdbReaderUsed = [] {
    tiz::sibling::MdbSource::setReaderProgram(tiz::test::builtAppDir() + QStringLiteral("/izeziv-mdbread"));
    return true;
}();

} // namespace tiz::testsupport
