#include "documents/frame/save/deleteddocument.h"

#include "core/values/numericconversion.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/documentkind.h"
#include "documents/frame/save/typedrecord.h"
#include "platform/db/recordset.h"

#include <QStringList>

namespace tiz::documents {

QString DeletedDocument::message()
{
    return TypedRecord::keptMessage(QStringLiteral("document"));
}

bool DeletedDocument::isGone() const
{
    const DocumentEditor &e = m_editor;
    const auto key = modFunctions::ToLong(tiz::Value(e.pbInvKey)).value_or(0);
    return !e.pbNew
           && TypedRecord::isGone(m_editor.connection(), QLatin1String(e.kind()->headerTable), e.keyColumn(), key);
}

bool DeletedDocument::keepAsNew()
{
    DocumentEditor &e = m_editor;
    // A work order's OrdKey names the receipt line of what it made, which
    // went with it. QbCopy is what the QuickBooks exchange knows of the
    // deleted document (its copy there, or an add left unanswered): kept,
    // the next export would take the new document for the deleted one.
    QStringList headerLeft { e.keyColumn(), QStringLiteral("TxnID"), QStringLiteral("QbCopy"),
                             QStringLiteral("BalanceDue") };
    if (e.pbManufacture)
        headerLeft << QStringLiteral("OrdKey");
    const TypedRecord typed(e.rs, e.rsD, headerLeft,
                            { QString::fromLatin1(e.kind()->lineKeyColumn), QStringLiteral("TxnLineID") });

    // Nothing recalculates while the rows are replaced.
    e.mbCalcAllowed = false;
    e.mbTrackChanges = false;
    e.rs.close();
    e.rsD.close();
    e.pbNew = true;
    e.pbInvKey = QStringLiteral("-1");
    if (!e.Form_Load())
        return false;
    typed.putBack([&e](const QString &column, const tiz::Value &value) { return e.setHeader(column, value); }, e.rsD);
    e.mbCalcAllowed = true;
    e.RecalcTotals();
    e.mbTrackChanges = true;
    e.SetChanged(true);
    return true;
}

}  // namespace tiz::documents
