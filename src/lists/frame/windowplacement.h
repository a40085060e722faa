#pragma once

#include <QString>

class QWidget;

namespace tiz::lists {

// Where the pickers keep their size (and place) between showings: in the
// registry store under the list's name, in twips.
namespace WindowPlacement {

    // The stored measure `name` + `key` in the window's pixels; `fallback`
    // is in twips.
    int read(const QWidget &window, const QString &name, const QString &key, int fallback);
    void write(const QWidget &window, const QString &name, const QString &key, int pixels);

    // The size stored as nWidth and nHeight (`width`, `height`: twips).
    void readSize(QWidget &window, const QString &name, int width, int height);
    void writeSize(const QWidget &window, const QString &name);

} // namespace WindowPlacement

} // namespace tiz::lists
