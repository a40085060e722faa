#pragma once

#include <QString>

namespace tiz {

// The text and the switches of one encoding.
struct BarCodeRequest
{
    QString text;
    bool includeCheckDigit = false;
    bool compress = false;  // UPC-A only: zero-suppress into UPC-E
};

}  // namespace tiz
