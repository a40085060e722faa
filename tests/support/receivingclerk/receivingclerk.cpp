/*
 * Runs a second clerk's receipt in a program of her own, driven by text lines over a channel.
 * `open()` starts the "receipt" role with the connection string, the number to type and one
 * encoded line per receipt line, then waits for the role's first report, her server session. In
 * that program `receive()` opens the company, types the lines into a new receiving document and
 * blocks until the test sends "save", then presses Update. It reports each message-box prompt as
 * "told …" and ends with "saved <number>" or "unsaved". `press()` must come before `stored()`,
 * which reads those reports; `save()` does both.
 */
#include "support/receivingclerk/receivingclerk.h"

#include "core/values/fieldvalues.h"
#include "documents/frame/documenteditor.h"
#include "documents/purchasing/receiving/receivinginstaller.h"
#include "platform/db/connection.h"
#include "platform/db/connectionparameters.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogs.h"
#include "support/clerkprogram/clerkchannel.h"
#include "support/clerkprogram/clerkrole.h"
#include "support/manualclock.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "support/testdatabase.h"
#include "templates/builtins/builtintemplates.h"

#include <QLineEdit>
#include <QPushButton>

namespace tiz::test {

namespace {

    // A line as the role is given it: "key|code|received|price".
    QString lineText(const ReceivingClerk::Line &line)
    {
        return QStringLiteral("%1|%2|%3|%4")
            .arg(line.item)
            .arg(line.code)
            .arg(line.received, 0, 'g', 17)
            .arg(line.price, 0, 'g', 17);
    }

    // Types `text` into row `row` of the receipt as the clerk fills a line.
    void typeLine(documents::DocumentEditor &e, int row, const QString &text)
    {
        const QStringList parts = text.split(QLatin1Char('|'));
        ASSERT_EQ(parts.size(), 4) << text.toStdString();
        db::Recordset &rows = e.rsD;
        // Rows are typed in order 0, 1, 2…, so a row past the end is always the next one and is
        // appended there.
        if (row >= rows.recordCount())
            rows.insertNew(rows.recordCount());
        // The four parts are key, code, received and price; Description, Taxable and ItemType get
        // the same fixed values on every line.
        const std::pair<const char *, Value> cells[] = {
            { "ProductCode", parts[1] },
            { "Description", QStringLiteral("received") },
            { "Taxable", QStringLiteral("N") },
            { "ToDayReceiv", parts[2].toDouble() },
            { "ReceivPrice", parts[3].toDouble() },
            { "ItemType", 0 },
            { "ProductKey", Value(parts[0].toLongLong()) },
        };
        for (const auto &[column, value] : cells)
            ASSERT_TRUE(rows.setValueAt(row, rows.fieldIndex(QLatin1String(column)), value)) << column;
    }

    // Her program: the company's connection string, the number she types
    // (none: the one proposed), then the lines.
    void receive(ClerkChannel &channel, const QStringList &arguments)
    {
        // The arguments are the connection string, the number (possibly empty) and at least one
        // line.
        ASSERT_GE(arguments.size(), 3);
        TemporaryAppFolder folder;
        // Every message box is answered OK, so nothing blocks the unattended program, and the
        // prompts stay recorded to be reported after the save.
        ScriptedResponder responder;
        responder.setDefaultMessageAnswer(ui::vbOK);
        ManualClock clock;
        templates::BuiltInTemplates::install();
        documents::installReceivingEditor({});
        const std::optional<db::ConnectionParameters> company
            = db::ConnectionParameters::fromConnectionString(arguments[0]);
        ASSERT_TRUE(company.has_value());
        db::Connection connection;
        ASSERT_TRUE(connection.open(*company)) << errorsOf(connection).toStdString();
        documents::DocumentEditor e(connection);
        // Set before `Form_Load()`; if loading fails, its reason is taken from the last prompt.
        e.pbRegim = QStringLiteral("Receiver");
        e.pbInvKey = QStringLiteral("-1");
        e.pbNew = true;
        ASSERT_TRUE(e.Form_Load()) << responder.lastPrompt().toStdString();
        for (qsizetype i = 2; i < arguments.size(); ++i)
            ASSERT_NO_FATAL_FAILURE(typeLine(e, int(i - 2), arguments[i]));
        // Totals are recomputed once, after every line is in and before the save.
        e.RecalcTotals();
        // Typed over the number proposed, as her keys do.
        if (!arguments[1].isEmpty()) {
            // Selecting all and then inserting replaces the proposed number, as typing over it
            // would; an empty argument keeps the proposal.
            e.txtFields[1]->selectAll();
            e.txtFields[1]->insert(arguments[1]);
        }
        e.SetChanged(true);
        // The test reads this in `open()`: the Postgres backend pid, or 0 on any other engine.
        const Value session = connection.engine() == db::Engine::Postgres
            ? connection.scalar(QStringLiteral("SELECT pg_backend_pid()"))
            : Value(0);
        // The handshake order: report the session, then wait; any reply but "save", or none, fails
        // before anything is stored.
        ASSERT_TRUE(channel.tell(QStringLiteral("session ") + session.toText()));
        const std::optional<QString> asked = channel.heard();
        ASSERT_TRUE(asked && *asked == QStringLiteral("save")) << "the test never said to save";
        e.cmdUpdate_Click();
        // Every prompt is told before the final line, so `stored()` has collected all of them by
        // the time it sees the result.
        for (const ui::MessageRequest &message : responder.messages())
            channel.tell(QStringLiteral("told ") + message.prompt);
        // The save counts only if Update is disabled and the document is no longer new.
        const bool stored = !e.cmdUpdate->isEnabled() && !e.pbNew;
        channel.tell(stored ? QStringLiteral("saved ") + e.pbInvNomer : QStringLiteral("unsaved"));
        EXPECT_TRUE(stored) << responder.lastPrompt().toStdString();
    }

    // Registers `receive()` under the name `open()` starts.
    const ClerkRole role("receipt", &receive);

}  // namespace

::testing::AssertionResult ReceivingClerk::open(const TestDatabase &database, const std::vector<Line> &lines,
                                                const QString &number)
{
    // Same order `receive()` reads: connection string, number, then lines from the third argument
    // on.
    QStringList arguments { database.connectionString(), number };
    for (const Line &line : lines)
        arguments << lineText(line);
    if (const ::testing::AssertionResult started = m_program.start("receipt", arguments); !started)
        return started;
    const std::optional<QString> session = m_program.heard();
    if (!session || !session->startsWith(QStringLiteral("session ")))
        return ::testing::AssertionFailure() << "her program never opened the receipt:\n"
                                             << m_program.output().toStdString();
    // `mid(8)` skips "session ": "session 4321" gives 4321.
    m_session = Value(session->mid(8).toLongLong());
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ReceivingClerk::save()
{
    if (!press())
        return ::testing::AssertionFailure() << "her program is gone:\n" << m_program.output().toStdString();
    return stored();
}

bool ReceivingClerk::press()
{
    return m_program.tell(QStringLiteral("save"));
}

::testing::AssertionResult ReceivingClerk::stored()
{
    // Reads until the first report that is not "told …", or until the channel yields nothing.
    for (std::optional<QString> line = m_program.heard(); line; line = m_program.heard()) {
        if (line->startsWith(QStringLiteral("told "))) {
            m_told << line->mid(5);
            continue;
        }
        // "unsaved" or any other line leaves the number empty, and the check below fails with the
        // collected prompts.
        if (line->startsWith(QStringLiteral("saved ")))
            m_number = line->mid(6);
        break;
    }
    // The program must have ended before the number is checked.
    if (const ::testing::AssertionResult ended = m_program.ended(); !ended)
        return ended;
    if (m_number.isEmpty())
        return ::testing::AssertionFailure() << "her receipt was not stored: " << m_told.join(u'\n').toStdString();
    return ::testing::AssertionSuccess();
}

}  // namespace tiz::test
