#pragma once

// Lets GoogleTest print QString values as text in its failure messages.

#include <QString>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *stream)
{
    *stream << '"' << text.toStdString() << '"';
}
