#pragma once

#include <vector>

namespace tiz::documents::totals {

// A sum of doubles kept exactly (non-overlapping partials), so that taking a
// value out again leaves exactly the sum of the rest: a sum updated by
// differences reads the same as one added up afresh in any order. value()
// is the exact sum rounded once to the nearest double.
class ExactSum
{
public:
    void add(double x);
    // Takes out a value added before.
    void remove(double x);
    double value() const;

private:
    void grow(double x);
    void countNonFinite(double x, int step);

    std::vector<double> m_partials;
    // Infinities and NaN cannot take part in exact sums: they are counted.
    int m_positiveInfinities = 0;
    int m_negativeInfinities = 0;
    int m_nans = 0;
};

}  // namespace tiz::documents::totals
