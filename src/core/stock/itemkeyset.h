#pragma once

#include "platform/db/engine.h"
#include "platform/db/value.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace tiz::core {

// A set of item keys handed to SQL as one bound value, however many there
// are: a statement's marks do not grow with a document's lines or a
// count's items. Keys of 0 or below (no item) are left out.
class ItemKeySet
{
public:
    explicit ItemKeySet(const std::vector<std::int64_t> &keys);

    bool isEmpty() const { return m_keys.empty(); }
    // In ascending order, each once.
    const std::vector<std::int64_t> &keys() const { return m_keys; }

    // A subquery giving the keys, with one '?' for bound().
    static QString subquery(db::Engine engine);
    tiz::Value bound(db::Engine engine) const;

private:
    std::vector<std::int64_t> m_keys;
};

}  // namespace tiz::core
