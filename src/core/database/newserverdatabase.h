#pragma once

namespace Module1 {

class DatabaseCommandHost;

// "New MS S&QL database ": creates the database named in the server login
// on the server, runs the table script InvSQL.psw and the views on it,
// switches the program to it and writes the default rows.
void NewServerDatabase(DatabaseCommandHost &host);

} // namespace Module1
