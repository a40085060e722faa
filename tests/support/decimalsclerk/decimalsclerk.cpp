#include "support/decimalsclerk/decimalsclerk.h"

#include "admin/company.h"
#include "platform/db/connection.h"
#include "platform/db/connectionparameters.h"
#include "platform/ui/dialogs.h"
#include "support/clerkprogram/clerkchannel.h"
#include "support/clerkprogram/clerkrole.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "support/testdatabase.h"

#include <QComboBox>
#include <QPushButton>

namespace tiz::test {

namespace {

    // Her program: the company's connection string and the decimals she
    // chooses.
    void chooseDecimals(ClerkChannel &channel, const QStringList &arguments)
    {
        ASSERT_EQ(arguments.size(), 2);
        TemporaryAppFolder folder;
        ScriptedResponder responder;
        responder.setDefaultMessageAnswer(ui::vbOK);
        const std::optional<db::ConnectionParameters> company
            = db::ConnectionParameters::fromConnectionString(arguments[0]);
        ASSERT_TRUE(company.has_value());
        db::Connection connection;
        ASSERT_TRUE(connection.open(*company)) << errorsOf(connection).toStdString();
        Company window(connection);
        ASSERT_TRUE(window.load()) << responder.lastPrompt().toStdString();
        window.cboAmountDecimals->setCurrentIndex(window.cboAmountDecimals->findData(arguments[1].toInt()));
        window.cmdSave->click();
        for (const ui::MessageRequest &message : responder.messages())
            channel.tell(QStringLiteral("told ") + QString(message.prompt).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        channel.tell(window.result() == QDialog::Accepted ? QStringLiteral("saved") : QStringLiteral("unsaved"));
    }

    const ClerkRole role("amount decimals", &chooseDecimals);

}  // namespace

::testing::AssertionResult DecimalsClerk::choose(const TestDatabase &database, int decimals)
{
    m_told.clear();
    if (const ::testing::AssertionResult started
        = m_program.start("amount decimals", { database.connectionString(), QString::number(decimals) });
        !started)
        return started;
    bool saved = false;
    for (std::optional<QString> line = m_program.heard(); line; line = m_program.heard()) {
        if (line->startsWith(QStringLiteral("told "))) {
            m_told << line->mid(5);
            continue;
        }
        saved = *line == QStringLiteral("saved");
        break;
    }
    if (const ::testing::AssertionResult ended = m_program.ended(); !ended)
        return ended;
    if (!saved)
        return ::testing::AssertionFailure() << "her decimals were not stored: " << m_told.join(u'\n').toStdString();
    return ::testing::AssertionSuccess();
}

}  // namespace tiz::test
