/*
 * Reads and writes FilterValues in one INI section through modINI. Two tables pair each key with a
 * member pointer, so read and write use the same keys for every check and text, and cmbStatus is
 * handled on its own because its default is -1.
 */
#include "lists/filter/filtervalues.h"

#include "core/settings/modini.h"

#include <utility>
#include <vector>

namespace tiz::lists {

namespace {

    // A member pointer lets one loop read or write every int field.
    struct CheckKey
    {
        const char *key;
        int FilterValues::*member;
    };
    struct TextKey
    {
        const char *key;
        QString FilterValues::*member;
    };

    const CheckKey kChecks[] = {
        { "chkDate", &FilterValues::chkDate },
        { "chkNumber", &FilterValues::chkNumber },
        { "chkName", &FilterValues::chkName },
        { "chkLocation", &FilterValues::chkLocation },
        { "chkTotal", &FilterValues::chkTotal },
        { "chkBalance", &FilterValues::chkBalance },
        { "chkGroup", &FilterValues::chkGroup },
        { "chkStatus", &FilterValues::chkStatus },
    };

    const TextKey kTexts[] = {
        { "txtDateFrom", &FilterValues::txtDateFrom },
        { "txtDateTo", &FilterValues::txtDateTo },
        { "txtNumberFrom", &FilterValues::txtNumberFrom },
        { "txtNumber", &FilterValues::txtNumber },
        { "cmbName", &FilterValues::cmbName },
        { "cmbLocation", &FilterValues::cmbLocation },
        { "txtName", &FilterValues::txtName },
        { "txtLocation", &FilterValues::txtLocation },
        { "cmbTotal", &FilterValues::cmbTotal },
        { "txtTotal", &FilterValues::txtTotal },
        { "cmbBalance", &FilterValues::cmbBalance },
        { "txtBalance", &FilterValues::txtBalance },
        { "txtGroup", &FilterValues::txtGroup },
        { "cmbGroup", &FilterValues::cmbGroup },
    };

    // Unreadable text gives the fallback; for example, "" or "x" gives 0 for a check.
    int toInt(const QString &text, int fallback)
    {
        bool ok = false;
        const int number = text.trimmed().toInt(&ok);
        return ok ? number : fallback;
    }

} // namespace

FilterValues FilterValues::read(const QString &settingsPath, const QString &section)
{
    FilterValues values;
    const auto get = [&](const char *key, const QString &fallback) {
        return modINI::GetProfileValue(settingsPath, section, QString::fromLatin1(key), fallback);
    };
    for (const CheckKey &check : kChecks)
        values.*check.member = toInt(get(check.key, QStringLiteral("0")), 0);
    for (const TextKey &text : kTexts)
        values.*text.member = get(text.key, QString());
    // A missing or unreadable status index reads as -1, meaning none chosen.
    values.cmbStatus = toInt(get("cmbStatus", QStringLiteral("-1")), -1);
    return values;
}

bool FilterValues::write(const QString &settingsPath, const QString &section, QString *error) const
{
    std::vector<std::pair<QString, QString>> entries;
    for (const CheckKey &check : kChecks)
        entries.emplace_back(QString::fromLatin1(check.key), QString::number(this->*check.member));
    for (const TextKey &text : kTexts)
        entries.emplace_back(QString::fromLatin1(text.key), this->*text.member);
    entries.emplace_back(QStringLiteral("cmbStatus"), QString::number(cmbStatus));
    // Writing stops at the first key that fails, and any keys written before it stay written;
    // statusName is never written.
    for (const auto &[key, value] : entries) {
        if (!modINI::PutProfileValue(settingsPath, section, key, value, error))
            return false;
    }
    return true;
}

} // namespace tiz::lists
