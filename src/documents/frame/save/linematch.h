#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace tiz::documents {

// Pairs the lines of a document as one clerk read them with the lines
// stored now, by what each line is (its item) and not by where it stands:
// a save writes its lines over the stored rows in key order, so a line
// taken off above another leaves that one on the row the first one had.
// Lines of one item pair in their order, each with the stored line most
// like it; a line left without a partner was taken off (read) or added
// (stored).
class LineMatch
{
public:
    // How alike read line `read` and stored line `stored` of one item
    // are, from 0 (nothing alike) to 1 (the same).
    using Likeness = std::function<double(std::size_t read, std::size_t stored)>;

    // `readItems`, `storedItems`: each line's item, compared as given;
    // they are read while the lines are paired, here.
    LineMatch(const std::vector<QString> &readItems, const std::vector<QString> &storedItems, const Likeness &likeness);

    // The stored line read line `read` is now; none when it was taken off.
    std::optional<std::size_t> storedOf(std::size_t read) const { return m_storedOf[read]; }
    // Whether stored line `stored` is one of the lines read.
    bool wasRead(std::size_t stored) const { return m_wasRead[stored]; }

    // Above this many pairs of unmatched lines the pairing goes in order,
    // each read line with the next stored line of its item.
    static constexpr std::size_t kMostPairsWeighed = 4'000'000;

private:
    void pairInOrder(std::size_t readFrom, std::size_t readTo, std::size_t storedFrom, std::size_t storedTo);
    void pairMostAlike(std::size_t readFrom, std::size_t readTo, std::size_t storedFrom, std::size_t storedTo);
    void pair(std::size_t read, std::size_t stored);

    const std::vector<QString> &m_readItems;
    const std::vector<QString> &m_storedItems;
    Likeness m_likeness;
    std::vector<std::optional<std::size_t>> m_storedOf;
    std::vector<bool> m_wasRead;
};

}  // namespace tiz::documents
