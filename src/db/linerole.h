#pragma once

namespace tiz::schema {

// What made a sales document's line, kept in InvoiceDetail.LineRole: what
// the program knows of a line is recorded with it, never inferred from the
// item it names, so that an item the shop also sells (a deposit) stays an
// ordinary line wherever it is also the company's shipping item.
struct LineRole
{
    static constexpr int kOrdinary = 0;       // typed, pasted, imported: the user's own line
    static constexpr int kShipping = 1;       // made of the shipping box; the box edits it
    static constexpr int kHeaderDiscount = 2; // made of a header discount (the editor's save, the register)
    static constexpr const char *kColumn = "LineRole";
};

} // namespace tiz::schema
