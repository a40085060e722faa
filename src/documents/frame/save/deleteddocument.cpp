#include "documents/frame/save/deleteddocument.h"

#include "core/values/fieldvalues.h"
#include "core/values/decimals/numericconversion.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/documentkind.h"
#include "documents/frame/documenttraits.h"
#include "documents/frame/kindheader.h"
#include "platform/db/recordset.h"

#include <QComboBox>
#include <QStringList>
#include <utility>

namespace tiz::documents {

DeletedDocument::DeletedDocument(DocumentEditor &editor)
    : m_editor(editor), m_typed(typedOf(editor)),
      m_kindTyped(editor.kindHeader() ? editor.kindHeader()->keepTyped() : std::function<void()>())
{
}

TypedRecord DeletedDocument::typedOf(const DocumentEditor &e)
{
    // A work order's OrdKey names the receipt line of what it made, which
    // went with it. What links the document to QuickBooks (TxnID, each
    // line's TxnLineID, the copy of the last exchange or the mark of an add
    // left unanswered) stays: a delete here leaves QuickBooks' invoice as
    // it is, so the document kept goes there as a change of that invoice,
    // never as a second one.
    QStringList headerLeft { e.keyColumn(), QStringLiteral("BalanceDue") };
    if (e.pbManufacture)
        headerLeft << QStringLiteral("OrdKey");
    const QString lineKey = e.kind() ? QString::fromLatin1(e.kind()->lineKeyColumn) : QString();
    return TypedRecord(e.rs, e.rsD, headerLeft, { lineKey });
}

QString DeletedDocument::message()
{
    return TypedRecord::keptMessage(QStringLiteral("document"));
}

QString DeletedDocument::goneAfterSaveMessage()
{
    return QStringLiteral("This document was stored, then deleted by another user before it was shown again. It "
                          "stays open as you typed it, as a new document: press Save to store it again.");
}

QString DeletedDocument::linesGoneAfterSaveMessage(std::size_t gone, std::size_t stored)
{
    return QStringLiteral("This document was stored, then changed by another user before it was shown again: %1 of "
                          "the %2 lines saved are no longer there. It is shown as it is stored now.")
        .arg(gone)
        .arg(stored);
}

bool DeletedDocument::isGone() const
{
    const DocumentEditor &e = m_editor;
    const auto key = modFunctions::ToLong(tiz::Value(e.pbInvKey)).value_or(0);
    return !e.pbNew
           && TypedRecord::isGone(m_editor.connection(), QLatin1String(e.kind()->headerTable), e.keyColumn(), key);
}

bool DeletedDocument::goneAtReadBack() const
{
    const DocumentEditor &e = m_editor;
    // The load reads the header again after the lines: a header it kept
    // was there with the lines read, whatever another clerk did meanwhile
    // (fewer lines than were stored are then that clerk's change).
    if (e.rs.isOpen() && e.rs.recordCount() > 0 && !e.m_documentGone && e.rsD.isOpen())
        return false;
    // No document read: another clerk deleted it since, or the load failed.
    const auto key = modFunctions::ToLong(tiz::Value(e.pbInvKey)).value_or(0);
    const std::optional<bool> there
        = TypedRecord::isThere(m_editor.connection(), QLatin1String(e.kind()->headerTable), e.keyColumn(), key);
    return there && !*there;
}

// The header's lists show the entries the row put back names, as the
// clerk chose them.
void DeletedDocument::selectCombos()
{
    DocumentEditor &e = m_editor;
    const bool sales = !e.traits().movesStock;
    const QString terms = e.kind()->terms == TermsSource::PaymentMethods ? QStringLiteral("TermPkey")
                                                                          : QLatin1String(e.traits().termsKeyColumn);
    const std::pair<QComboBox *, QString> chosen[] = {
        { e.cmbWarehouse, QStringLiteral("Warehouse") },
        { e.cmbTemplate, QStringLiteral("TemplateKey") },
        { e.cmbStatus, QStringLiteral("Status") },
        { sales ? e.cmbPaymentTerms : nullptr, terms },
        { sales ? e.cmbShipVia : nullptr, QStringLiteral("ShipMethod") },
        { sales ? e.cmbTax[1] : nullptr, QStringLiteral("TaxCode") },
        { sales ? e.cmbTax[2] : nullptr, QStringLiteral("TaxCode2") },
        { e.traits().salesCombos ? e.cmbTaxCustomer : nullptr, QStringLiteral("TaxCodeCust") },
    };
    for (const auto &[combo, column] : chosen)
        if (combo && !column.isEmpty())
            e.selectColumn(combo, column);
    // In the colour of its status.
    e.cmbStatus_Click();
}

bool DeletedDocument::keepAsNew()
{
    DocumentEditor &e = m_editor;
    // Nothing recalculates while the rows are replaced.
    e.mbCalcAllowed = false;
    e.mbTrackChanges = false;
    e.rs.close();
    e.rsD.close();
    e.pbNew = true;
    e.pbInvKey = QStringLiteral("-1");
    if (!e.Form_Load())
        return false;
    e.mbTrackChanges = false;
    m_typed.putBack([&e](const QString &column, const tiz::Value &value) { return e.setHeader(column, value); },
                    e.rsD);
    // The number kept is the program's now: should another clerk take it
    // before the next save, that save draws the next one.
    e.m_proposedNumber = Module1::FieldText(e.header(e.numberColumn())).toText().trimmed();
    selectCombos();
    if (m_kindTyped)
        m_kindTyped();
    e.mbCalcAllowed = true;
    e.RecalcTotals();
    e.mbTrackChanges = true;
    e.SetChanged(true);
    return true;
}

}  // namespace tiz::documents
