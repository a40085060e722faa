#pragma once

namespace Module1 {
class DatabaseCommandHost;
}

namespace tiz::sibling {

// "I&mport from Pellam IS": asks for a sibling edition's Access file (kept
// as DatabaseVostra), logs in to it when its company row has an
// administrator password, makes a new database file from the template,
// switches the program to it and takes the sibling's company row, masters,
// documents and payments over in one transaction, while the wait window
// shows. A source that does not open or whose login fails or is cancelled
// stops before anything is closed; a missing template, or the template
// chosen as the new file, is refused. A failed copy names the table and
// source row and leaves the new file as the template made it. True when
// the takeover ran to its end.
bool ImportFromSibling(Module1::DatabaseCommandHost &host);

} // namespace tiz::sibling
