/*
 * Fills a template combo from the Template table with the active templates of one kind. When none
 * exist and the kind has a built-in default, the default is inserted once and the table is read
 * again. The box then holds the add-new entry, a separator and one entry per template, with the
 * template's key as item data. TemplateComboRead supplies the first query, so callers can batch it
 * with other reads.
 */
#include "core/fillers/templatecombo.h"

#include "core/fillers/combofillers.h"
#include "core/fillers/defaulttemplates.h"
#include "core/values/fieldvalues.h"
#include "platform/db/connection.h"
#include "platform/db/rows/firstuserow.h"
#include "platform/db/recordset.h"

#include <QComboBox>

namespace Module1 {

namespace {

bool readTemplates(tiz::db::Connection &connection, const QString &kind, tiz::db::Recordset &rows)
{
    const tiz::db::BatchStep read = TemplateComboRead(kind);
    return rows.open(connection, read.sql, read.values);
}

}  // namespace

bool FillTemplateCombo(tiz::db::Connection &connection, QComboBox *combo, const QString &kind)
{
    tiz::db::Recordset rows;
    if (!readTemplates(connection, kind, rows))
        return false;
    // Only an empty result brings in the default. A kind without a built-in default gets just the
    // two fixed entries.
    if (rows.recordCount() == 0) {
        if (const auto builtIn = tiz::core::DefaultTemplates::forKind(kind)) {
            // Several clerks may open their first document of the kind at once.
            if (!tiz::db::FirstUseRow::insertIfMissing(
                    connection, QStringLiteral("Template"),
                    QStringLiteral("SELECT PKey FROM Template WHERE Inactive = 0 AND FormName = ?"), {builtIn->formName},
                    QStringLiteral("INSERT INTO Template (FormName, TemplateName, TemplatePrint, "
                                   "TemplateScreen) VALUES (?, ?, ?, ?)"),
                    {builtIn->formName, builtIn->templateName, builtIn->printText, builtIn->screenText}))
                return false;
            // Reading again after the insert makes the new template appear with its database key.
            if (!readTemplates(connection, kind, rows))
                return false;
        }
    }
    // The box is cleared only after every query has succeeded, so any earlier return leaves it as
    // it was.
    combo->clear();
    combo->addItem(kAddNew, 0);
    combo->addItem(kLongSeparator, 0);
    for (rows.moveFirst(); !rows.isEOF(); rows.moveNext())
        combo->addItem(FieldText(rows.value(1)).toText(), int(NumOrZero(FieldNum(rows.value(0)))));
    return true;
}

tiz::db::BatchStep TemplateComboRead(const QString &kind)
{
    // The invoice query also lists SaleReceipt templates and binds no values. Every other kind
    // binds the kind as its single parameter.
    if (kind == QLatin1String("Invoice"))
        return { QStringLiteral("SELECT PKey, TemplateName FROM Template WHERE Inactive = 0 AND "
                                "(FormName = 'Invoice' OR FormName = 'SaleReceipt') ORDER BY TemplateName"),
                 {} };
    return { QStringLiteral("SELECT PKey, TemplateName FROM Template WHERE Inactive = 0 AND FormName = ? "
                            "ORDER BY TemplateName"),
             { kind } };
}

}  // namespace Module1
