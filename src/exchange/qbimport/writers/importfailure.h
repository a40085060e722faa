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
    // The record refers to one that could not be saved in this run: it is
    // refused whole rather than pointed at a stand-in row.
    static ImportFailure refusedReference(const QString &failedRecord)
    {
        ImportFailure failure(QStringLiteral("refers to %1 which could not be saved").arg(failedRecord));
        failure.m_continuesName = true;
        return failure;
    }
    const QString &description() const { return m_description; }
    // The line of the failure list for the record so described.
    QString listed(const QString &record) const
    {
        return (m_continuesName ? QStringLiteral("%1 %2") : QStringLiteral("%1: %2")).arg(record, m_description);
    }

private:
    QString m_description;
    bool m_continuesName = false;
};

} // namespace qb
