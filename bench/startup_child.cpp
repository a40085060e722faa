// The program as the start-up benchmark starts it: the application folder
// named by the first argument (its settings name the company and the entry
// to dock), then the program's own start. Four more arguments (server as
// host,port, database, user, password) name a server company instead: they
// go into the settings as the database commands store them. It writes "shown" once the main
// window is shown, then, once the docked list has read every row, "done"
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
    frmMain *window = Module1::Main();
    QApplication::processEvents();
    std::printf("shown %d\n", window && window->isVisible() ? 1 : 0);
    std::fflush(stdout);
    QElapsedTimer waited;
    waited.start();
    for (tiz::db::Recordset *rows = startupChildListRows();
         rows && rows->hasUnreadRows() && waited.elapsed() < 120000; rows = startupChildListRows())
        QApplication::processEvents();
    tiz::db::Recordset *rows = startupChildListRows();
    std::printf("done %d %ld\n", rows ? rows->recordCount() : -1, startupChildPeakKib());
    std::fflush(stdout);
    return 0;
}
