#pragma once

namespace Module1 {

// Blocks the calling thread, without processing events, until the given
// number of seconds has passed on the monotonic clock; 0 or less returns at
// once.
void Pause(int seconds);

}  // namespace Module1
