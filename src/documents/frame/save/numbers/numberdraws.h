#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tiz::documents {

// The numbers one press of Save draws. A number the program proposed or
// kept (after another clerk's delete), found stored, is drawn again past
// it and past the last number used, for as long as each draw finds a new
// number stored; a number the clerk typed is refused instead. The first
// number found taken is told once the document is stored.
class NumberDraws
{
public:
    // Draws the number after `taken` (what the generator gives past it).
    using Draw = std::function<std::optional<QString>(const QString &taken)>;

    // The number to try next when `taken` proved stored: none when it is
    // not `proposed` (the clerk typed it), when no number could be drawn,
    // or when the draw came back to a number found taken at this press.
    std::optional<QString> drawPast(const QString &taken, const QString &proposed, const Draw &draw);
    // What the clerk is told once the document is stored as `stored`
    // (`noun`: the kind's name in a sentence); empty when nothing was
    // drawn. The press is over: the draws are forgotten.
    QString storedMessage(const QString &noun, const QString &stored);
    // The press ended without storing.
    void clear();

private:
    QString m_firstTaken;
    QStringList m_taken;
};

}  // namespace tiz::documents
