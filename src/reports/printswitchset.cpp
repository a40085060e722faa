/*
 * Looks up which print switch of a document section hides a column or block. The word is trimmed
 * and upper-cased, then compared with each entry of kSwitchWords in turn. The first exact match
 * gives the key, and isSet asks the section about that key.
 */
#include "reports/printswitchset.h"

#include "core/printsettings/documentprintsection.h"

namespace tiz::reports {

namespace {

struct SwitchWord
{
    const char *word;
    const char *key;
};

// Several words share one key, such as CODE and INV# on Check0. TAX, TAX1 and TAX2 are separate
// exact words, so each reads its own switch.
constexpr SwitchWord kSwitchWords[] = {
    {"LOGO", "Check7"},      {"CODE", "Check0"},      {"INV#", "Check0"},
    {"TAX", "Check1"},       {"PAIDAMOUNT", "Check1"}, {"EXT", "Check2"},
    {"BALANCEDUE", "Check2"}, {"PAID", "Check3"},      {"PAY#", "Check3"},
    {"BALANCE", "Check4"},   {"COMMENT", "Check4"},   {"TAX2", "Check8"},
    {"COMMENTR", "Check8"},  {"TOTAL", "Check9"},     {"APPLAY", "Check9"},
    {"DEPOSIT", "Check10"},  {"TAX1", "Check13"},     {"SHIP", "Check14"},
};

}  // namespace

QString PrintSwitchSet::keyForWord(const QString &word)
{
    const QString wanted = word.trimmed().toUpper();
    for (const SwitchWord &entry : kSwitchWords) {
        if (wanted == QLatin1String(entry.word))
            return QString::fromLatin1(entry.key);
    }
    // The fallback is TAX's key, so an unknown word reads the same switch as "TAX".
    return QStringLiteral("Check1");
}

bool PrintSwitchSet::isSet(const core::DocumentPrintSection &section, const QString &word)
{
    return section.isSet(keyForWord(word));
}

}  // namespace tiz::reports
