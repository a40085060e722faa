// Numbers are rounded on the decimal they were written as, half away from
// zero, whatever side of it their double lies on.
#include "platform/text/decimalrounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(DecimalRounding, HalvesOfTheLastPlaceGoAwayFromZeroOnTheDecimalValue)
{
    const struct
    {
        double number;
        int places;
        double rounded;
    } cases[] = {
        { 1.015, 2, 1.02 },          // the double lies below 1.015
        { 0.615, 2, 0.62 },          // and below 0.615
        { -0.615, 2, -0.62 },
        { 11.725, 2, 11.73 },
        { 2.675, 2, 2.68 },
        { 1.00005, 4, 1.0001 },
        { 0.6149999, 2, 0.61 },      // below the half: down
        { 0.004, 2, 0.0 },
        { 0.005, 2, 0.01 },
        { 9.995, 2, 10.0 },          // a carry through every digit
        { 2.5, 0, 3.0 },
        { -2.5, 0, -3.0 },
        { 123456789.125, 2, 123456789.13 }, // past the quick path's range
        { 65.014, 4, 65.014 },       // nothing past the places: unchanged
        { 1e-9, 2, 0.0 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(tiz::text::roundedOnDecimalValue(c.number, c.places), c.rounded) << c.number << " " << c.places;
}

TEST(DecimalRounding, NumbersThatAreNoDecimalComeBackAsTheyAre)
{
    EXPECT_TRUE(std::isnan(tiz::text::roundedOnDecimalValue(std::numeric_limits<double>::quiet_NaN(), 2)));
    EXPECT_EQ(tiz::text::roundedOnDecimalValue(std::numeric_limits<double>::infinity(), 2),
        std::numeric_limits<double>::infinity());
    EXPECT_EQ(tiz::text::roundedOnDecimalValue(0.0, 2), 0.0);
}

}  // namespace
