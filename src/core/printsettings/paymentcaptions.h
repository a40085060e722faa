#pragma once

#include <QString>

namespace tiz::core {

// The caption payment kind `kind` prints for label `n` while neither this
// machine's settings nor the payment's screen template give one. A vendor
// payment's party is its "Vendor:" and its deposit its "Credit:", as its
// screen calls them; every other caption is the one both sides share,
// `shared`.
QString paymentCaption(const QString &kind, int n, const QString &shared);

}  // namespace tiz::core
