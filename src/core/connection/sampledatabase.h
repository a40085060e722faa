#pragma once

namespace Module1 {

// Makes Invent.idb in the application folder a small demonstration database:
// a copy of the template Ginvent.ddb with a company, nine customers, vendors
// and items, and one purchase order, receipt, invoice and payment. Does
// nothing when the template is missing or Invent.idb exists. The sample rows
// are written in one transaction; a failure is shown and leaves none of them.
void BuildSampleDatabase();

} // namespace Module1
