// The program as the start-up benchmark starts it: the application folder
// named by the first argument (its settings name the company and the entry
// to dock), then the program's own start. Four more arguments (server as
// host,port, database, user, password) name a server company instead: they
// go into the settings as the database commands store them. It writes "shown" once the main
// window has painted its first frame, then, once the docked list has read every row, "done"
// with its peak resident memory (VmHWM, KiB), and ends.

#include "core/connection/connectionsecrets.h"
#include "core/database/databasesettings.h"
#include "core/settings/encryption.h"
#include "lists/documents/invoicelist1.h"
#include "lists/masterdata/customerlist1.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/recordset.h"
#include "shell/frmmain.h"
#include "shell/startup.h"
#include "support/offscreen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace {

// The docked list's rows, whichever list it is.
tiz::db::Recordset *startupChildListRows()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *parties = qobject_cast<CustomerList1 *>(widget))
            return parties->rsList();
        if (auto *documents = qobject_cast<InvoiceList1 *>(widget))
            return documents->rsList();
    }
    return nullptr;
}

// Writes "shown" when a widget of the main window first paints: what the
// user sees first, whatever else the event loop does around it.
class StartupChildFirstPaint : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!painted && event->type() == QEvent::Paint && Module1::gMainForm && Module1::gMainForm->isVisible())
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->window() == Module1::gMainForm) {
                painted = true;
                std::printf("shown 1\n");
                std::fflush(stdout);
            }
        return QObject::eventFilter(watched, event);
    }
};

long startupChildPeakKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The server company of arguments 2 to 5 in the settings; false when they cannot be written.
bool startupChildNamesServer(char **argv)
{
    QString key = Module1::ConnectionSecrets::passwordCipherKey();
    const QString password = Encryption::CipherText(QString::fromLocal8Bit(argv[5]), key);
    const std::pair<const char *, QString> settings[] = {
        { "Type", QStringLiteral("2") },
        { "Server", QString::fromLocal8Bit(argv[2]) },
        { "DatabaseSQL", QString::fromLocal8Bit(argv[3]) },
        { "UserID", QString::fromLocal8Bit(argv[4]) },
        { "Password", password },
    };
    for (const auto &[name, value] : settings)
        if (!Module1::DatabaseSettings::put(QString::fromLatin1(name), value))
            return false;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    tiz::bench::drawOffscreenUnlessChosen();
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    tiz::ApplicationFolder::setPath(QString::fromLocal8Bit(argv[1]));
    if (argc == 6 && !startupChildNamesServer(argv))
        return 3;
    StartupChildFirstPaint firstPaint;
    app.installEventFilter(&firstPaint);
    frmMain *window = Module1::Main();
    QElapsedTimer painting;
    painting.start();
    while (window && window->isVisible() && !firstPaint.painted && painting.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    app.removeEventFilter(&firstPaint);
    if (!firstPaint.painted) {
        std::printf("shown 0\n");
        std::fflush(stdout);
    }
    QElapsedTimer waited;
    waited.start();
    for (tiz::db::Recordset *rows = startupChildListRows();
         rows && rows->hasUnreadRows() && waited.elapsed() < 120000; rows = startupChildListRows())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    tiz::db::Recordset *rows = startupChildListRows();
    std::printf("done %d %ld\n", rows ? rows->recordCount() : -1, startupChildPeakKib());
    std::fflush(stdout);
    return 0;
}
