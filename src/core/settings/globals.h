#pragma once

#include <QString>
#include <cstdint>

// Program-wide state set at start-up, by the connection settings and by the
// login. The main window, the connection and the company values have headers
// of their own.
namespace Module1 {

inline const QString kApplicationTitle = QStringLiteral("Tarvel Rivirized Izeziv");

extern QString gAppTitle;
extern bool gIsAdmin;
extern bool gNoQuickBooks;
extern std::int32_t gUserKey;

// The main font of every form.
extern QString gFontName;
extern float gFontSize;
extern std::int32_t gFontCharset;
extern std::int32_t gFontColor;  // 0x00BBGGRR
extern bool gFontBold;
extern bool gFontItalic;

// The connection string of the company database and its kind: 0 or 1 a
// database file, 2 a database server.
extern QString gConnectionString;
extern std::int32_t gDbType;

}  // namespace Module1
