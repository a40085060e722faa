#include "documents/frame/save/saverefusals.h"

#include "documents/frame/save/savesteps.h"
#include "platform/db/connection.h"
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
    ui::msgBox(failureText(m_connection, m_texts.failure));
    m_stillToSave();
}

QString SaveRefusals::failureText(const db::Connection &connection, const QString &fallback)
{
    const QString description = connection.errors().value(0).description;
    return description.isEmpty() ? fallback : description;
}

}  // namespace tiz::documents
