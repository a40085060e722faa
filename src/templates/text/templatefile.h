#pragma once

#include <QString>

namespace tiz::templates {

// A .dtm file: the file form of a print template. Written as UTF-8; read as
// UTF-8, or as Latin-1 when the bytes are not valid UTF-8 (files of older
// installations hold single-byte text).
class TemplateFile
{
public:
    // The file's text; false with the reason in `error` when it cannot be read.
    static bool read(const QString &path, QString &text, QString &error);
    // Replaces the file whole or leaves it as it was; false with the reason.
    static bool write(const QString &path, const QString &text, QString &error);
};

}  // namespace tiz::templates
