#pragma once

#include <QList>
#include <QStringList>
#include <optional>
#include <QString>

namespace tiz::templates {

// .dts files: the records of a screen template, one quoted record a line.
class ScreenTemplateFile
{
public:
    // Writes the records (without their CR LF) as quoted lines, replacing the
    // file. False with *error set when the file cannot be written; a failed
    // write leaves no half-written file behind.
    static bool write(const QString &path, const QStringList &records, QString *error);
    // The template text of a file: lines of three characters or fewer
    // skipped, a leading quote dropped with the line's last character, every
    // line preceded by CR LF. UTF-8, else Latin-1. Nothing when the file
    // cannot be read.
    static std::optional<QString> read(const QString &path);
};

}  // namespace tiz::templates
