/*
 * Works out which rows a document's save names besides itself and checks that they still exist
 * when it is saved. The constructor decides once, from the editor's header, whether the source
 * order and the customer or vendor are to be checked. On Postgres, sendWith puts the lock step at
 * the front of the save batch. After the batch, allThere locks the rows through NamedRows and,
 * when one is missing, stores a refusal naming it as the connection's error.
 */
#include "documents/frame/save/documentnames.h"

#include "core/values/fieldvalues.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/documentkind.h"
#include "documents/frame/party/partyheader.h"
#include "documents/frame/save/prepaymentmove.h"
#include "platform/db/connection.h"

#include <QLineEdit>
#include <QStringList>

namespace tiz::documents {

DocumentNames::DocumentNames(const DocumentEditor &editor, const PrepaymentSource *source)
    : m_editor(editor), m_source(source)
{
    core::AppliedDocuments order;
    // The order is checked only when the document is new or its order key column changed.
    if (m_source && changedOrNew(QString::fromLatin1(m_source->orderKeyColumn))) {
        const tiz::Value key = Module1::FieldNum(editor.header(QString::fromLatin1(m_source->orderKeyColumn)));
        order.add(QString::fromLatin1(m_source->fromKind), std::int64_t(Module1::NumOrZero(key)));
    }
    std::optional<core::NamedParty> party = editor.party() ? editor.party()->namedParty() : std::nullopt;
    // The party's table name is used as the header column to compare, for example Vendor for a
    // vendor document.
    if (party && !changedOrNew(party->table))
        party.reset();
    m_rows = core::NamedRows(std::move(order), std::move(party));
}

// The header column names a row the stored document did not name.
bool DocumentNames::changedOrNew(const QString &column) const
{
    // Every name of a new document counts as new.
    if (m_editor.pbNew)
        return true;
    const int field = m_editor.rs.fieldIndex(column);
    // A column absent from the header recordset counts as unchanged, so it is not checked.
    if (field < 0)
        return false;
    // Both sides go through NumOrZero, so null and 0 compare equal: a change from 0 to null is no
    // change, while 7 to 9 is one.
    const double now = Module1::NumOrZero(Module1::FieldNum(m_editor.rs.valueAt(m_editor.rs.currentRow(), field)));
    const double stored = Module1::NumOrZero(Module1::FieldNum(m_editor.rs.originalValue(field)));
    return now != stored;
}

void DocumentNames::sendWith(std::vector<db::BatchStep> &batch, db::Engine engine) const
{
    // Only Postgres gets the lock step inside the batch; other engines, and saves that name
    // nothing, leave the batch as it is.
    if (engine != db::Engine::Postgres || m_rows.isEmpty())
        return;
    batch.insert(batch.begin(), m_rows.lockStep(engine));
}

bool DocumentNames::allThere(db::Connection &connection) const
{
    if (m_rows.isEmpty())
        return true;
    const std::optional<core::NamedRows::Missing> missing = m_rows.lock(connection);
    // nullopt means the lock read failed; false is returned without a refusal message.
    if (!missing)
        return false;
    if (missing->isEmpty())
        return true;
    connection.setError(0, refusal(*missing));
    return false;
}

QString DocumentNames::refusal(const core::NamedRows::Missing &missing) const
{
    const DocumentEditor &e = m_editor;
    QStringList gone;
    if (missing.party) {
        const std::optional<core::NamedParty> party = e.party()->namedParty();
        // Example: vendor number V100 with name X in the name box gives "vendor V100 (X)"; with an
        // empty name box it is just "vendor V100".
        QString named = party->table.toLower() + QLatin1Char(' ') + e.txtCustomNomer->text().trimmed();
        const QString name = e.txtCompanyName->text().trimmed();
        if (!name.isEmpty())
            named += QStringLiteral(" (") + name + QLatin1Char(')');
        gone << named;
    }
    if (!missing.documents.isEmpty() && m_source)
        gone << QString::fromLatin1(m_source->orderNoun) + QLatin1Char(' ')
                    + PrepaymentMove::lastOrderNumber(
                          Module1::FieldText(e.header(QString::fromLatin1(m_source->orderNumberColumn))).toText())
                          .trimmed();
    // "has" is used for one missing row and "have" for two, to agree with the joined list.
    return QStringLiteral("The %1 could not be saved: %2 %3 been deleted by another user meanwhile. "
                          "Choose what it names again, then save again.")
        .arg(documentNoun(*e.kind()), gone.join(QStringLiteral(" and ")),
             gone.size() > 1 ? QStringLiteral("have") : QStringLiteral("has"));
}

}  // namespace tiz::documents
