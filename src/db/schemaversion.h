#pragma once

#include <QString>

namespace tiz::schema {

// The version of the program that last opened a database, stored as
// "major.minor.revision" text in the company row.
class SchemaVersion
{
public:
    SchemaVersion() = default;
    SchemaVersion(int major, int minor, int revision)
        : m_major(major)
        , m_minor(minor)
        , m_revision(revision)
    {
    }

    // This program's version.
    static SchemaVersion current() { return SchemaVersion(1, 1, 10); }

    // Reads the stored text (trimmed): no "." at all counts as 0.0.0; a part
    // that is not a number counts as 0; "1.5" is 1.5.0.
    static SchemaVersion parse(const QString &text);

    int major() const { return m_major; }
    int minor() const { return m_minor; }
    int revision() const { return m_revision; }
    // major * 100000 + minor * 1000 + revision.
    long long number() const;
    QString toText() const;

private:
    int m_major = 0;
    int m_minor = 0;
    int m_revision = 0;
};

} // namespace tiz::schema
