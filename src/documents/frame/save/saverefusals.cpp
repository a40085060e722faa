#include "documents/frame/save/saverefusals.h"

#include "documents/frame/save/savesteps.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogs.h"

#include <QLineEdit>
#include <utility>

namespace tiz::documents {

SaveRefusals::SaveRefusals(const db::Connection &connection, QLineEdit *numberBox, Texts texts,
                           std::function<void()> stillToSave)
    : m_connection(connection), m_numberBox(numberBox), m_texts(std::move(texts)),
      m_stillToSave(std::move(stillToSave))
{
}

bool SaveRefusals::numberPresent() const
{
    if (!m_numberBox->text().trimmed().isEmpty())
        return true;
    ui::msgBox(m_texts.numberMissing);
    SaveSteps::focus(m_numberBox);
    return false;
}

bool SaveRefusals::numberFree(const std::optional<bool> &taken) const
{
    return (taken && !*taken) || stop(taken.has_value());
}

bool SaveRefusals::stop(bool numberTaken) const
{
    if (numberTaken)
        refuseNumber();
    else
        reportFailure();
    return false;
}

void SaveRefusals::refuseNumber() const
{
    ui::msgBox(m_texts.numberTaken + QLatin1Char('\r') + QStringLiteral(" Try to use a different Number."),
               ui::vbOKOnly, m_texts.numberTitle);
    SaveSteps::focus(m_numberBox);
}

void SaveRefusals::reportFailure() const
{
    // The program's sentence alone: the database layer's words on a row
    // changed since it was read say nothing a clerk can act on.
    const bool conflict = m_connection.errors().value(0).number == db::Recordset::WriteConflictError;
    ui::msgBox(conflict && !m_texts.conflict.isEmpty() ? m_texts.conflict : failureText(m_connection, m_texts.failure));
    m_stillToSave();
}

QString SaveRefusals::failureText(const db::Connection &connection, const QString &fallback)
{
    const QString description = connection.errors().value(0).description;
    return description.isEmpty() ? fallback : description;
}

QString SaveRefusals::conflictText(const QString &noun)
{
    return QStringLiteral("Another user saved this %1 after you opened it. Nothing was saved: close it and open it "
                          "again to see what is stored, then make your change there.")
        .arg(noun);
}

}  // namespace tiz::documents
