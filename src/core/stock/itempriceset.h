#pragma once

#include "platform/db/engine.h"
#include "platform/db/value.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tiz::core {

// Items, each with the list price a receipt gives it, handed to SQL as one
// bound value however many there are: the statement that costs a receipt's
// items does not grow with its lines. Each item once (the caller decides
// which of its lines gives the price); a price as the column keeps it, or
// none.
class ItemPriceSet
{
public:
    void add(std::int64_t key, std::optional<double> price);

    bool isEmpty() const { return m_items.empty(); }

    // A subquery giving ProductKey and List, with one '?' for bound(). The
    // price reaches SQL as the decimal text of its value, which each engine
    // reads as it reads a price bound alone.
    static QString subquery(db::Engine engine);
    tiz::Value bound() const;

private:
    struct Item
    {
        std::int64_t key;
        std::optional<double> price;
    };
    std::vector<Item> m_items;
};

}  // namespace tiz::core
