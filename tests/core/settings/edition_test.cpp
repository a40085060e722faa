/*
 * Checks that IsNoQuickBooksEdition matches one exact name only: a trailing space or another name
 * gives false.
 */
#include "core/settings/edition.h"

#include <gtest/gtest.h>

TEST(Edition, OnlyTheExactProductNameWithholdsQuickBooks)
{
    EXPECT_TRUE(Module1::IsNoQuickBooksEdition("Duvray Rivirized Izeziv Nqb"));
    EXPECT_FALSE(Module1::IsNoQuickBooksEdition("Duvray Rivirized Izeziv Nqb "));
    EXPECT_FALSE(Module1::IsNoQuickBooksEdition("Tarvel Rivirized Izeziv"));
}
