#pragma once

namespace Module1 {

// True while the mouse button is pressed: 1 the left, 2 the right, 3 the
// middle; any other number gives False.
bool IsMouseButtonDown(int button);

}  // namespace Module1
