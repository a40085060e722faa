#pragma once

namespace tiz {

// One bar of a symbol for a painter: its left edge and width in the caller's units.
struct BarCodeBar
{
    int left = 0;
    int width = 0;

    friend bool operator==(const BarCodeBar &, const BarCodeBar &) = default;
};

}  // namespace tiz
