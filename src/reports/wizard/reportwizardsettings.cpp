/*
 * Reads and writes the report wizard's state in InvReport.ini through modINI. read loads a
 * section's keys once into SectionValues, matched without regard to letter case. It parses each
 * row's keys (Combo, Filt, chkReport, sbtTotal, TextF and TextS, each followed by the row number)
 * into optionals and leaves whatever is missing or unreadable unset. write turns the rows back
 * into the same keys and hands the whole list to a single PutProfileValues call. The chosen
 * report's position is kept apart, under key Report in section Current, and m_error is cleared
 * before each write.
 */
#include "reports/wizard/reportwizardsettings.h"

#include "core/settings/modini.h"
#include "core/values/decimals/numericconversion.h"
#include "platform/app/applicationfolder.h"

#include <QHash>

namespace tiz::reports {

namespace reportwizardsettings_detail {

const QString kCurrentSection = QStringLiteral("Current");

// A stored whole number: decimal digits with an optional sign, blanks
// around allowed. Anything else is no number.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    // trimmed() allows blanks around the number, and toInt only succeeds on a whole number in int
    // range. " 7 " gives 7, while "3.5" or "12abc" gives nothing.
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Only 0 and 1 count; a missing key, "2" or text that is no number leaves the tick unset, so the
// wizard keeps its own.
std::optional<bool> tick(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const std::optional<int> value = wholeNumber(*text);
    if (value == 0)
        return false;
    if (value == 1)
        return true;
    return std::nullopt;
}

// A row index must lie in 0..RowCount-1, that is 0..11; "12", "-1" or a missing key give nothing.
std::optional<int> rowNumber(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const std::optional<int> value = wholeNumber(*text);
    if (!value || *value < 0 || *value >= StoredWizardReport::RowCount)
        return std::nullopt;
    return value;
}

// The keys of a section, found without regard to letter case; the first of
// a key that appears twice counts.
class SectionValues
{
public:
    // The section is read once. When a key repeats, even in other letter case, the first
    // occurrence is kept and later ones are dropped.
    SectionValues(const QString &path, const QString &section)
    {
        QList<ini::ProfileEntry> entries;
        modINI::GetProfileSection(path, section, entries);
        for (const ini::ProfileEntry &entry : entries) {
            const QString key = entry.key.toLower();
            if (!m_values.contains(key))
                m_values.insert(key, entry.value);
        }
    }

    std::optional<QString> value(const QString &key) const
    {
        const auto found = m_values.constFind(key.toLower());
        if (found == m_values.constEnd())
            return std::nullopt;
        return *found;
    }

private:
    QHash<QString, QString> m_values;
};

// A word followed by the row number: ("Combo", 3) gives "Combo3".
QString rowKey(const char *word, int row)
{
    return QLatin1String(word) + QString::number(row);
}

}  // namespace reportwizardsettings_detail

ReportWizardSettings::ReportWizardSettings(QString path) : m_path(std::move(path)) {}

QString ReportWizardSettings::defaultPath()
{
    return ApplicationFolder::filePath(QStringLiteral("InvReport.ini"));
}

std::optional<int> ReportWizardSettings::currentReport() const
{
    using namespace reportwizardsettings_detail;
    // "0" is the text passed to the INI layer as the fallback for the key; a negative or
    // non-numeric stored value yields nothing.
    const std::optional<int> position =
        wholeNumber(modINI::GetProfileValue(m_path, kCurrentSection, QStringLiteral("Report"), QStringLiteral("0")));
    if (!position || *position < 0)
        return std::nullopt;
    return position;
}

bool ReportWizardSettings::setCurrentReport(int position)
{
    using namespace reportwizardsettings_detail;
    // Cleared first, so errorString speaks only of this write.
    m_error.clear();
    return modINI::PutProfileValue(m_path, kCurrentSection, QStringLiteral("Report"), QString::number(position),
                                   &m_error);
}

StoredWizardReport ReportWizardSettings::read(const QString &report) const
{
    using namespace reportwizardsettings_detail;
    const SectionValues section(m_path, report);
    StoredWizardReport state;
    for (int i = 0; i < StoredWizardReport::RowCount; ++i) {
        StoredWizardRow row;
        // A field position that is no number counts as 0, the empty field.
        if (const std::optional<QString> field = section.value(rowKey("Combo", i)))
            row.field = modFunctions::ToLong(Value(*field));
        // Filt is parsed strictly: unlike Combo, text that is no number leaves the operator unset
        // rather than 0.
        if (const std::optional<QString> op = section.value(rowKey("Filt", i)))
            row.op = wholeNumber(*op);
        row.shown = tick(section.value(rowKey("chkReport", i)));
        row.sum = tick(section.value(rowKey("sbtTotal", i)));
        // Missing value texts become empty strings; they are never left unset.
        row.first = section.value(rowKey("TextF", i)).value_or(QString());
        row.second = section.value(rowKey("TextS", i)).value_or(QString());
        // One entry is appended per row index whether or not the section or its keys exist, so
        // read always returns RowCount rows.
        state.rows << row;
    }
    state.groupRow = rowNumber(section.value(QStringLiteral("grpReport")));
    state.sortRow = rowNumber(section.value(QStringLiteral("srtReport")));
    if (const std::optional<QString> location = section.value(QStringLiteral("Location")))
        state.location = wholeNumber(*location);
    return state;
}

bool ReportWizardSettings::write(const QString &report, const StoredWizardReport &state)
{
    using namespace reportwizardsettings_detail;
    m_error.clear();
    QList<ini::ProfileEntry> entries;
    for (int i = 0; i < state.rows.size(); ++i) {
        const StoredWizardRow &row = state.rows[i];
        // Unset field and operator are written as -1 and unset ticks as 0, so every row's six keys
        // are written on each save.
        entries << ini::ProfileEntry{rowKey("Combo", i), QString::number(row.field.value_or(-1))}
                << ini::ProfileEntry{rowKey("Filt", i), QString::number(row.op.value_or(-1))}
                << ini::ProfileEntry{rowKey("chkReport", i), row.shown.value_or(false) ? QStringLiteral("1") : QStringLiteral("0")}
                << ini::ProfileEntry{rowKey("sbtTotal", i), row.sum.value_or(false) ? QStringLiteral("1") : QStringLiteral("0")}
                << ini::ProfileEntry{rowKey("TextF", i), row.first}
                << ini::ProfileEntry{rowKey("TextS", i), row.second};
        // grpReport is written only inside the matching row's iteration. With groupRow 3 it
        // becomes "3"; with no group row, or one at or past the rows' count, the key is not
        // written.
        if (state.groupRow == i)
            entries << ini::ProfileEntry{QStringLiteral("grpReport"), QString::number(i)};
        if (state.sortRow == i)
            entries << ini::ProfileEntry{QStringLiteral("srtReport"), QString::number(i)};
    }
    // Location is written only when it is set; otherwise it is left out of the written entries.
    if (state.location)
        entries << ini::ProfileEntry{QStringLiteral("Location"), QString::number(*state.location)};
    // m_error receives the INI layer's reason when the write fails.
    return modINI::PutProfileValues(m_path, report, entries, &m_error);
}

}  // namespace tiz::reports
