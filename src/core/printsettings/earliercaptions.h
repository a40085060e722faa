#pragma once

#include <QString>

namespace tiz::core {

// Earlier builds stored some captions of the program's own by mistake in
// a kind's settings section: an editor's screen label or a column name in
// the title's place ("InvKey:" as a purchase order's title, "Invoice:" as
// a sales document's), a receipt's inner kind name as its title, an
// access-key mark in a printed caption. Read back, such a caption is the
// one the kind prints without it; every other stored caption, the user's
// text among them, comes back as it stands.
QString mendedEarlierCaption(const QString &kind, int label, const QString &stored);

}  // namespace tiz::core
