/*
 * Reads and writes one print-settings section of the settings file for the dialogs. The
 * constructor fills the family's defaults. load() overlays what DocumentPrintSection reads and
 * keeps a snapshot of the captions as shown. save() writes only the captions that differ from that
 * snapshot, through GivenCaptions, and then every other key of the family through modINI. The
 * family decides which keys exist: only Documents carry tax keys and font charsets, and every
 * family but Statements carries optTemplate. Captions are kept on one line in the file, and
 * storedCaption() and typedCaption() swap line breaks for a marker and back.
 */
#include "preview/options/documentprintsettings.h"

#include "core/printsettings/documentprintsection.h"
#include "core/printsettings/documenttitle.h"
#include "core/printsettings/givencaptions.h"
#include "core/settings/modini.h"
#include "platform/app/applicationfolder.h"
#include "platform/ini/profilefile.h"

#include <QList>
#include <QPair>

namespace tiz::preview {

namespace {

// A marker that stands in for a line break, so that a caption stays on one line of the file.
const QChar kStoredLineBreak(0x00A6);  // "¦"

// Font styles and optTemplate are written as True/False, while checks and tax switches go through
// zeroOne as 1/0.
QString trueFalse(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

QString zeroOne(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Builds per-font key names, e.g. fontKey(2, "Size") gives "Font2Size".
QString fontKey(int n, const char *what)
{
    return QStringLiteral("Font") + QString::number(n) + QLatin1String(what);
}

// Only the Documents family has the TaxRate, CalcTax and TaxShipping keys and the per-font Charset
// key.
bool hasTaxKeys(PrintSettingsFamily family)
{
    return family == PrintSettingsFamily::Documents;
}

// Statements alone have no optTemplate key.
bool hasTemplateChoice(PrintSettingsFamily family)
{
    return family != PrintSettingsFamily::Statements;
}

}  // namespace

DocumentPrintSettings::DocumentPrintSettings(QString section)
    : m_section(std::move(section)), m_family(PrintSettingsKeys::familyOf(m_section))
{
    // The label and check keys are fixed here by the family; load() iterates only these keys, so a
    // caption or check number the family does not list is never read.
    for (int n : PrintSettingsKeys::labels(m_family))
        m_labels[n] = PrintSettingsKeys::dialogDefault(m_section, n);
    for (int n : PrintSettingsKeys::checks(m_family))
        m_checks[n] = false;
    // Font groups are numbered from 1, and font(n) maps to slot n - 1. Each group starts as Arial
    // at its group's default size.
    for (int n = 1; n <= PrintSettingsKeys::FontCount; ++n) {
        core::PrintFont &f = font(n).font;
        f.name = QStringLiteral("Arial");
        f.sizeText = PrintSettingsKeys::defaultFontSize(n);
    }
    taxRate = taxRate2 = QStringLiteral("0");
    // The proposed template is the section name with ".dtm" in the application folder; load()
    // replaces it when the section stores Template.
    templateFile = ApplicationFolder::filePath(m_section + QStringLiteral(".dtm"));
}

bool DocumentPrintSettings::load(const QString &settingsPath)
{
    const core::DocumentPrintSection stored = core::DocumentPrintSection::read(settingsPath, m_section);
    // Cleared first so that a repeated load() reports only the captions held at this read.
    m_storedLabels.clear();
    for (auto it = m_labels.begin(); it != m_labels.end(); ++it) {
        // An absent caption falls back to the dialog default. Each stored caption goes through
        // typedCaption, so its marker becomes CRLF before it is shown or compared.
        it.value() = typedCaption(stored.label(it.key(), PrintSettingsKeys::dialogDefault(m_section, it.key())));
        if (stored.storedLabel(it.key()))
            m_storedLabels.insert(it.key());
    }
    // A title of blanks shows the title the kind prints.
    if (m_family != PrintSettingsFamily::Statements && m_labels.value(6).trimmed().isEmpty())
        m_labels[6] = core::documentTitle(m_section);
    for (auto it = m_checks.begin(); it != m_checks.end(); ++it)
        it.value() = stored.check(it.key());
    for (int n = 1; n <= PrintSettingsKeys::FontCount; ++n) {
        PrintFontSetting &setting = font(n);
        // Each font attribute falls back to what the group already holds, i.e. the constructor's
        // default when load() runs once.
        setting.font = stored.font(n, setting.font);
        setting.colorText = stored.value(fontKey(n, "Color"), setting.colorText);
        if (hasTaxKeys(m_family))
            setting.charsetText = stored.value(fontKey(n, "Charset"), setting.charsetText);
    }
    if (hasTaxKeys(m_family)) {
        taxRate = stored.value(QStringLiteral("TaxRate"), taxRate);
        taxRate2 = stored.value(QStringLiteral("TaxRate2"), taxRate2);
        // The tax switches take isSet() directly, with no fallback, so an earlier value is never
        // kept.
        calcTax = stored.isSet(QStringLiteral("CalcTax"));
        calcTax2 = stored.isSet(QStringLiteral("CalcTax2"));
        taxShipping = stored.isSet(QStringLiteral("TaxShipping"));
        taxShipping2 = stored.isSet(QStringLiteral("TaxShipping2"));
    }
    if (hasTemplateChoice(m_family))
        optTemplate = core::DocumentPrintSection::readsAsTrue(stored.value(QStringLiteral("optTemplate"),
                                                                             QStringLiteral("False")));
    templateFile = stored.value(QStringLiteral("Template"), templateFile);
    // The snapshot is taken after the title substitution and the line-break conversion, so save()
    // compares against exactly what was shown, and an untouched caption, including a substituted
    // title, is not written.
    m_loadedLabels = m_labels;
    // The result is false only when reading failed; the fields then hold the defaults and
    // fallbacks already set.
    return !stored.readFailed();
}

bool DocumentPrintSettings::save(const QString &settingsPath, QString *error) const
{
    // Only the captions the user changed are his: the others stay as stored,
    // or absent, so that the fixed layouts print their own.
    QMap<int, QString> changed;
    // A caption counts as changed when it differs from the snapshot or was never loaded. Without a
    // prior load() every caption is written. Example: loaded "Date:" edited to "Date" is written,
    // while an untouched "Total:" is not.
    for (auto it = m_labels.cbegin(); it != m_labels.cend(); ++it)
        if (!m_loadedLabels.contains(it.key()) || m_loadedLabels.value(it.key()) != it.value())
            changed.insert(it.key(), storedCaption(it.value()));
    // All non-caption values are collected first, so that their lengths are checked before
    // anything is written.
    QList<QPair<QString, QString>> values;
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it)
        values.append({QStringLiteral("Check") + QString::number(it.key()), zeroOne(it.value())});
    for (int n = 1; n <= PrintSettingsKeys::FontCount; ++n) {
        const PrintFontSetting &setting = font(n);
        values.append({fontKey(n, "Name"), setting.font.name});
        values.append({fontKey(n, "Size"), setting.font.sizeText});
        values.append({fontKey(n, "Bold"), trueFalse(setting.font.bold)});
        values.append({fontKey(n, "Italic"), trueFalse(setting.font.italic)});
        values.append({fontKey(n, "Underline"), trueFalse(setting.font.underline)});
        values.append({fontKey(n, "Strikethru"), trueFalse(setting.font.strikethru)});
        values.append({fontKey(n, "Color"), setting.colorText});
        if (hasTaxKeys(m_family))
            values.append({fontKey(n, "Charset"), setting.charsetText});
    }
    if (hasTaxKeys(m_family)) {
        values.append({QStringLiteral("TaxRate"), taxRate});
        values.append({QStringLiteral("TaxRate2"), taxRate2});
        values.append({QStringLiteral("CalcTax"), zeroOne(calcTax)});
        values.append({QStringLiteral("CalcTax2"), zeroOne(calcTax2)});
        values.append({QStringLiteral("TaxShipping"), zeroOne(taxShipping)});
        values.append({QStringLiteral("TaxShipping2"), zeroOne(taxShipping2)});
    }
    if (hasTemplateChoice(m_family))
        values.append({QStringLiteral("optTemplate"), trueFalse(optTemplate)});
    values.append({QStringLiteral("Template"), templateFile});
    // A single value over MaxValueLength stops the save with nothing written, and *error names its
    // key.
    for (const auto &[key, value] : values) {
        if (value.size() > ini::ProfileFile::MaxValueLength) {
            if (error)
                *error = QStringLiteral("The value of %1 is longer than %2 characters.")
                             .arg(key)
                             .arg(ini::ProfileFile::MaxValueLength);
            return false;
        }
    }
    // Captions are written first, then each key in collection order. A write that fails part way
    // returns false, with the earlier keys already in the file.
    if (!core::GivenCaptions::store(settingsPath, m_section, changed, error))
        return false;
    for (const auto &[key, value] : values)
        if (!modINI::PutProfileValue(settingsPath, m_section, key, value, error))
            return false;
    return true;
}

// The logo is shared by every kind. While InventoryMain/Logo is absent, the default file in the
// application folder is returned.
QString DocumentPrintSettings::logo(const QString &settingsPath)
{
    return modINI::GetProfileValue(settingsPath, QStringLiteral("InventoryMain"), QStringLiteral("Logo"),
                                   ApplicationFolder::filePath(QStringLiteral("3DLRSIGN.WMF")));
}

bool DocumentPrintSettings::saveLogo(const QString &settingsPath, const QString &path, QString *error)
{
    // The length limit is checked before writing, so an over-long path leaves the stored logo
    // unchanged.
    if (path.size() > ini::ProfileFile::MaxValueLength) {
        if (error)
            *error = QStringLiteral("The logo path is longer than %1 characters.")
                         .arg(ini::ProfileFile::MaxValueLength);
        return false;
    }
    return modINI::PutProfileValue(settingsPath, QStringLiteral("InventoryMain"), QStringLiteral("Logo"), path,
                                   error);
}

// CRLF is replaced first so that it becomes one marker, not two: "A\r\nB" gives "A¦B". Lone \n and
// \r are then caught.
QString DocumentPrintSettings::storedCaption(const QString &typed)
{
    QString stored = typed;
    stored.replace(QStringLiteral("\r\n"), QString(kStoredLineBreak));
    stored.replace(QLatin1Char('\n'), kStoredLineBreak);
    stored.replace(QLatin1Char('\r'), kStoredLineBreak);
    return stored;
}

// Every marker becomes CRLF, so a round trip normalises line breaks: "A\nB" is stored as "A¦B" and
// comes back as "A\r\nB".
QString DocumentPrintSettings::typedCaption(const QString &stored)
{
    QString typed = stored;
    typed.replace(kStoredLineBreak, QStringLiteral("\r\n"));
    return typed;
}

}  // namespace tiz::preview
