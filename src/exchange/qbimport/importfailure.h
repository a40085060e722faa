#pragma once

#include <QString>
#include <stdexcept>

namespace qb {

// A database statement of an import failed. Thrown out of the record being
// written; the record loop rolls that record back and lists the description.
class ImportFailure : public std::runtime_error
{
public:
    explicit ImportFailure(const QString &description)
        : std::runtime_error(description.toStdString())
        , m_description(description)
    {
    }
    const QString &description() const { return m_description; }

private:
    QString m_description;
};

} // namespace qb
