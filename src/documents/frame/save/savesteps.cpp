#include "documents/frame/save/savesteps.h"

#include "platform/db/connection.h"

#include <QWidget>
#include <stdexcept>

namespace tiz::documents::SaveSteps {

bool guarded(db::Connection &connection, const std::function<bool()> &work)
{
    connection.clearErrors();
    try {
        return work();
    } catch (const std::exception &error) {
        if (connection.errors().isEmpty())
            connection.setError(0, QString::fromUtf8(error.what()));
        return false;
    }
}

void focus(QWidget *box)
{
    if (box && box->isVisible() && box->isEnabled())
        box->setFocus(Qt::OtherFocusReason);
}

} // namespace tiz::documents::SaveSteps
