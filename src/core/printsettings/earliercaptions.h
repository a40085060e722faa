#pragma once

#include "platform/ini/profilefile.h"

#include <QList>
#include <QString>

namespace tiz::core {

// Earlier builds stored some captions of the program's own by mistake in
// a kind's settings section: an editor's screen label or a column name in
// the title's place ("InvKey:" as a purchase order's title, "Invoice:" as
// a sales document's), a receipt's inner kind name as its title, an
// access-key mark in a printed caption, and a single blank for each caption
// nobody gave (every kind but the statements). Such a section is mended once, the
// first time it is read: each such caption becomes the one the kind prints,
// and the section is marked as mended. From then on every stored caption,
// the user's "Invoice:" typed as a title among them, is read as it stands.
class EarlierCaptions
{
public:
    // The key that marks a section as mended (or as written by this build).
    static QString mendedKey();
    // True for the kinds the earlier builds wrote wrong captions for.
    static bool mayHold(const QString &kind);
    // Mends the earlier captions in `entries` (a section not yet marked) and
    // returns the mended entries; nothing when none was found.
    static QList<ini::ProfileEntry> mend(const QString &kind, QList<ini::ProfileEntry> &entries);
};

}  // namespace tiz::core
