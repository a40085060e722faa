#include "exchange/frmexport.h"

#include "core/windows/keys/entermoveson.h"
#include "exchange/frmimportqb.h"
#include "exchange/modquickbooks.h"
#include "exchange/qbexport/runs/exportrun.h"
#include "platform/db/connection.h"
#include "platform/db/providererror.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

frmExport::frmExport(tiz::db::Connection &connection, QWidget *parent)
    : QDialog(parent)
    , m_connection(connection)
    , m_services(frmImportQB::defaultServices())
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Export"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Text1 = new QTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("Report"));
    Text1->setReadOnly(true);
    PrBar = new QProgressBar(this);
    PrBar->setObjectName(QStringLiteral("PrBar"));
    PrBar->setAccessibleName(QStringLiteral("Progress"));
    PrBar->setTextVisible(false);
    PrBar->hide();

    cmdExport = new QPushButton(QStringLiteral("&Export"), this);
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdStop = new QPushButton(QStringLiteral("&Stop"), this);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    cmdStop->hide();
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdExport, &QPushButton::clicked, this, &frmExport::cmdExport_Click);
    connect(cmdStop, &QPushButton::clicked, this, &frmExport::cmdStop_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmExport::cmdClose_Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdExport);
    buttons->addWidget(cmdStop);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Text1, 1);
    layout->addWidget(PrBar);
    layout->addLayout(buttons);
    resize(480, 320);
    // Stop is the window's default: Enter stops a run; while no run goes
    // Stop is hidden and Enter presses nothing but a focused button.
    tiz::core::EnterMovesOn::install(*this, *cmdStop);
}

frmExport::~frmExport()
{
    endSession();
}

void frmExport::endSession()
{
    if (m_sessionEnded)
        return;
    m_sessionEnded = true;
    modQuickBooks::CloseQbSession();
}

void frmExport::load()
{
    const frmImportQB::SessionStart start = frmImportQB::openSession(m_services);
    if (start == frmImportQB::SessionStart::Cancelled) {
        m_cancelled = true;
        cmdExport->setEnabled(false);
        return;
    }
    if (start == frmImportQB::SessionStart::Failed) {
        tiz::ui::msgBox(QStringLiteral("You should run QuickBooks!"), tiz::ui::vbOKOnly);
        cmdExport->setEnabled(false);
    }
    const QString query = qb::exportListQuery(pbRegim);
    if (query.isEmpty()) {
        tiz::ui::msgBox(QStringLiteral("Records of the kind \"%1\" cannot be exported to QuickBooks.").arg(pbRegim),
            tiz::ui::vbOKOnly | tiz::ui::vbExclamation);
        cmdExport->setEnabled(false);
        return;
    }
    QString sql = QStringLiteral("SELECT COUNT(*) FROM (") + query;
    if (pbRegim != u"PaymentTerms" && !pbSQLstring.condition.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + pbSQLstring.condition;
    sql += QStringLiteral(") listed");
    m_connection.clearErrors();
    const tiz::Value count = m_connection.scalar(sql,
        pbRegim == u"PaymentTerms" ? QList<tiz::Value>() : pbSQLstring.values);
    if (count.isEmptyOrNull()) { // COUNT always gives a number, so this is a failure
        tiz::ui::msgBox(tiz::errorDescriptions(m_connection.errors()), tiz::ui::vbOKOnly | tiz::ui::vbExclamation);
        cmdExport->setEnabled(false);
        return;
    }
    m_recordCount = int(count.toInteger());
    Label1->setText(QStringLiteral("Export ") + QString::number(m_recordCount)
        + QStringLiteral(" records to Quick Books-") + modQuickBooks::QbCountry() + QStringLiteral(", company-")
        + modQuickBooks::QbCompanyFile());
}

void frmExport::cmdExport_Click()
{
    if (m_running || !cmdExport->isEnabled())
        return;
    m_running = true;
    m_stopRequested = false;
    Text1->clear();
    // Export stays disabled until the run has ended, also when Stop shows it again.
    cmdExport->setEnabled(false);
    const bool invoices = pbRegim == u"Invoice";
    if (invoices) {
        cmdExport->hide();
        cmdStop->show();
        PrBar->setValue(0);
        PrBar->show();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    qb::QbExportRun exportRun(m_connection, pbRegim, pbSQLstring);
    qb::RunHooks hooks;
    hooks.stopRequested = [this] { return m_stopRequested; };
    hooks.progress = [this](int position, int count) {
        PrBar->setMaximum(count);
        PrBar->setValue(position);
    };
    hooks.yield = [] { QApplication::processEvents(); };
    exportRun.setHooks(hooks);
    exportRun.setReport([this](const QString &text) {
        Text1->moveCursor(QTextCursor::End);
        Text1->insertPlainText(text);
    });
    try {
        exportRun.run();
    } catch (const std::exception &failure) {
        tiz::ui::msgBox(QString::fromStdString(failure.what()), tiz::ui::vbOKOnly | tiz::ui::vbExclamation);
    }
    QApplication::restoreOverrideCursor();
    m_running = false;
    cmdClose_Click();
}

void frmExport::cmdStop_Click()
{
    m_stopRequested = true;
    cmdStop->hide();
    cmdExport->show();
}

void frmExport::cmdClose_Click()
{
    if (m_running) { // the run stops at its next invoice, then closes the window
        cmdStop_Click();
        return;
    }
    QDialog::reject();
}

void frmExport::reject()
{
    cmdClose_Click();
}

void frmExport::done(int result)
{
    if (m_running)
        return;
    endSession();
    QDialog::done(result);
}

void frmExport::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        cmdStop_Click();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
