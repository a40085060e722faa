/*
 * Keeps what the clerk typed after another clerk deleted the stored adjustment. The constructor
 * copies the header values without the key, and isGone() confirms that the row is missing rather
 * than changed. keepAsNew() then opens a fresh header, puts the copied values back and rebinds the
 * boxes. The grid rows are never touched, so they become the new adjustment's differences.
 */
#include "documents/purchasing/adjustment/deletedadjustment.h"

#include "documents/purchasing/adjustment/frmadjust.h"
#include "platform/grid/fieldbinder.h"
#include "platform/ui/dialogs.h"

#include <stdexcept>

namespace tiz::documents {

// The grid's rows are the differences as typed and stay where they are:
// only the header is taken, without its key.
DeletedAdjustment::DeletedAdjustment(frmAdjust &editor)
    : m_editor(editor), m_typed(editor.rs, db::Recordset(), { QStringLiteral("ReceiverKey") }, {})
{
}

QString DeletedAdjustment::message()
{
    return TypedRecord::keptMessage(QStringLiteral("adjustment"));
}

bool DeletedAdjustment::isGone() const
{
    const frmAdjust &e = m_editor;
    return !e.pbNew
           && TypedRecord::isGone(m_editor.connection(), QStringLiteral("Receiver"), QStringLiteral("ReceiverKey"),
                                  e.pbReceiverKey);
}

bool DeletedAdjustment::keepAsNew()
{
    frmAdjust &e = m_editor;
    // With pbNew set and key -1, openHeader() adds a new row with a proposed number, which putBack
    // then overwrites with the typed one.
    e.pbNew = true;
    e.pbReceiverKey = -1;
    try {
        e.openHeader();
    } catch (const std::exception &error) {
        e.fail(QString::fromUtf8(error.what()));
        return false;
    }
    db::Recordset noLines;
    m_typed.putBack([&e](const QString &column, const tiz::Value &value) { return e.setHeader(column, value); },
                    noLines);
    // openHeader() detached the binder, so it is pointed back at rs and reverted to show the
    // restored values.
    e.m_binder->setRecordset(&e.rs);
    e.m_binder->revert();
    e.RecalcAdjustment();
    e.SetChanged(true);
    return true;
}

}  // namespace tiz::documents
