/*
 * Keeps an exact running sum of doubles as non-overlapping partials, so amounts can be added and
 * removed without rounding drift. Non-finite inputs are only counted, and value() rounds the
 * partials once, giving NaN for any NaN or for infinities of both signs.
 */
#include "documents/totals/exactsum.h"

#include <cmath>
#include <limits>

namespace tiz::documents::totals {

void ExactSum::add(double x)
{
    if (!std::isfinite(x)) {
        countNonFinite(x, 1);
        return;
    }
    grow(x);
}

void ExactSum::remove(double x)
{
    if (!std::isfinite(x)) {
        countNonFinite(x, -1);
        return;
    }
    grow(-x);
}

void ExactSum::countNonFinite(double x, int step)
{
    if (std::isnan(x))
        m_nans += step;
    else if (x > 0)
        m_positiveInfinities += step;
    else
        m_negativeInfinities += step;
}

void ExactSum::grow(double x)
{
    // Shewchuk's grow-expansion: every partial stays exact and non-overlapping.
    std::size_t kept = 0;
    for (double y : m_partials) {
        if (std::fabs(x) < std::fabs(y))
            std::swap(x, y);
        const double high = x + y;
        // After the swap |x| >= |y|, so low is the exact rounding error of high = x + y; zero
        // errors are dropped to keep the partials short.
        const double low = y - (high - x);
        if (low != 0)
            m_partials[kept++] = low;
        x = high;
    }
    m_partials.resize(kept);
    if (x != 0)
        m_partials.push_back(x);
}

double ExactSum::value() const
{
    if (m_nans != 0 || (m_positiveInfinities > 0 && m_negativeInfinities > 0))
        return std::numeric_limits<double>::quiet_NaN();
    if (m_positiveInfinities > 0)
        return std::numeric_limits<double>::infinity();
    if (m_negativeInfinities > 0)
        return -std::numeric_limits<double>::infinity();
    if (m_partials.empty())
        return 0.0;
    // Sum from the largest partial down, then correct a half-way rounding
    // with the sign of what lies below (as Python's math.fsum does).
    std::size_t n = m_partials.size();
    double high = m_partials[--n];
    double low = 0;
    while (n > 0) {
        const double x = high;
        const double y = m_partials[--n];
        high = x + y;
        const double yr = high - x;
        low = y - yr;
        if (low != 0)
            break;
    }
    // A nonzero low with the same sign as the next partial means high sits on a half-way tie, so
    // doubling low and re-adding picks the correctly rounded neighbour.
    if (n > 0 && ((low < 0 && m_partials[n - 1] < 0) || (low > 0 && m_partials[n - 1] > 0))) {
        const double y = low * 2;
        const double x = high + y;
        if (y == x - high)
            high = x;
    }
    return high;
}

}  // namespace tiz::documents::totals
