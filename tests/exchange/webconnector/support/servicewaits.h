#pragma once

#include <functional>

namespace tiz::test {

// How long a test waits for an answer the service owes before it counts as
// never coming: far beyond what a busy machine takes, so that only a
// service that stopped answering fails the wait.
inline constexpr int kNoAnswerMs = 30000;

// Runs the events of this thread until `done` holds or `ms` have passed;
// whether it holds.
bool spinUntil(const std::function<bool()> &done, int ms);

} // namespace tiz::test
