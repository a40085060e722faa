#pragma once

namespace tiz::layouts {

class FixedLayoutKit;
struct FixedDocument;

// The fixed layout of one order, invoice, purchase order or receipt on the
// pages from the context's current page on: header, item table, totals.
void layOutFixedDocument(FixedLayoutKit &kit, const FixedDocument &document);

}  // namespace tiz::layouts
