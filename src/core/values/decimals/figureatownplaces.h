#pragma once

#include <QString>

namespace tiz::core {

// A stored figure as a message tells it: at its own places, so that a cost
// of 3.6667 never reads as 3.67 beside a price of 3.67, and at least at
// `minimumPlaces` (10 at 2 places reads "10.00"), as the boxes show it.
QString figureAtOwnPlaces(double value, int minimumPlaces);

}  // namespace tiz::core
