#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace tiz::reports {

// One wizard row as InvReport.ini keeps it. What is missing or cannot be
// read is left empty, and the wizard keeps its own value for it.
struct StoredWizardRow
{
    std::optional<int> field;     // position in the row's field list
    std::optional<int> op;        // position in the row's operator list; -1: none
    std::optional<bool> shown;
    std::optional<bool> sum;
    QString first;
    QString second;
};

// The rows of one report, as its section of InvReport.ini keeps them.
struct StoredWizardReport
{
    QList<StoredWizardRow> rows;  // always RowCount of them when read
    std::optional<int> groupRow;  // 0..11, or nothing
    std::optional<int> sortRow;   // 0..11, or nothing
    std::optional<int> location;  // the location's key

    static constexpr int RowCount = 12;
};

// The report wizard's settings file, InvReport.ini in the application
// folder: section "Current" remembers the chosen report, and one section
// per report name keeps its rows. The file is read and written through the
// program's INI layer; every value is a whole number except the two value
// texts.
class ReportWizardSettings
{
public:
    explicit ReportWizardSettings(QString path = defaultPath());
    static QString defaultPath();

    const QString &path() const { return m_path; }

    // The list position of the report chosen when the wizard last closed;
    // nothing when none is stored or the stored text is no position.
    std::optional<int> currentReport() const;
    bool setCurrentReport(int position);

    StoredWizardReport read(const QString &report) const;
    // Writes every row, the group and sort rows when set (an earlier value
    // stays otherwise) and the location when given, in one write: all of it
    // or, when the file cannot be written, nothing.
    bool write(const QString &report, const StoredWizardReport &state);

    // Why the latest write failed.
    const QString &errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
};

}  // namespace tiz::reports
