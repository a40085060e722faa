/*
 * A modal dialog that lists the rows of the query pbRegim picks from the PaymentInvMode table for
 * one document key, with the total of column 3 under the grid. Callers set the pb fields, call
 * Form_Load and then run the dialog. Form_Load colours the window, shows only the commands the
 * mode allows, and reads rows into rs for a read-only RecordsetModel to present. New and Edit open
 * a Payment editor through runEditor; after a save they set pbNeedSave and reread. Every close
 * passes through done(), which detaches the model and closes rs.
 */
#include "documents/payments/paymentinv.h"

#include "core/values/decimals/decimalsum.h"
#include "core/values/fieldvalues.h"
#include "core/windows/applymainfont.h"
#include "core/windows/detaillines.h"
#include "documents/payments/payment.h"
#include "documents/payments/paymentinvmode.h"
#include "platform/db/connection.h"
#include "platform/grid/gridview.h"
#include "platform/grid/numberpattern.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tiz::documents {

PaymentInv::PaymentInv(db::Connection &connection, QWidget *parent) : QDialog(parent), m_connection(connection)
{
    setObjectName(QStringLiteral("PaymentInv"));
    setWindowTitle(QStringLiteral("Payment of invoice"));
    setModal(true);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    auto *outer = new QVBoxLayout(this);
    grdPaymentInv = new grid::GridView(this);
    grdPaymentInv->setObjectName(QStringLiteral("grdPaymentInv"));
    grdPaymentInv->setAccessibleName(QStringLiteral("Payments"));
    // The model is pointed at rs only while the grid is being set up, and is detached before rs
    // reopens or goes away.
    m_model = new grid::RecordsetModel(this);
    m_model->setReadOnly(true);
    outer->addWidget(grdPaymentInv, 1);
    auto *totals = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Paid Total:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblPaidTotal = new QLabel(this);
    lblPaidTotal->setObjectName(QStringLiteral("lblPaidTotal"));
    lblPaidTotal->setAccessibleName(QStringLiteral("Paid Total"));
    totals->addStretch(1);
    totals->addWidget(Label1);
    totals->addWidget(lblPaidTotal);
    outer->addLayout(totals);
    auto *buttons = new QHBoxLayout;
    auto button = [this, buttons](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    cmdNew = button("cmdNew", "&New");
    cmdEdit = button("cmdEdit", "&Edit");
    cmdDelete = button("cmdDelete", "&Delete");
    cmdClose = button("cmdClose", "&Close");
    cmdDelete->hide();
    cmdEdit->setDefault(true);
    outer->addLayout(buttons);
    connect(cmdNew, &QPushButton::clicked, this, &PaymentInv::cmdNew_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &PaymentInv::cmdEdit_Click);
    connect(cmdClose, &QPushButton::clicked, this, &PaymentInv::cmdClose_Click);
    // A double-click does what Edit does, including nothing in modes without an edit regim.
    connect(grdPaymentInv, &QAbstractItemView::doubleClicked, this, &PaymentInv::cmdEdit_Click);
    Module1::ApplyMainFont(this);
}

PaymentInv::~PaymentInv()
{
    // rs is a member destroyed right after this body, while the model, a child of the dialog,
    // lives until QDialog's destructor. Detaching here keeps the model from holding a destroyed
    // recordset.
    m_model->setRecordset(nullptr);
}

bool PaymentInv::Form_Load()
{
    pbOpen = true;
    // The lookup is case-insensitive. On an unknown mode the dialog stays unset and false is
    // returned.
    m_mode = findPaymentInvMode(pbRegim);
    if (!m_mode) {
        ui::msgBox(QStringLiteral("There is no list of the kind '%1'.").arg(pbRegim));
        return false;
    }
    setWindowTitle(QString::fromUtf8(m_mode->caption) + pbInvNomer);
    const std::uint32_t bgr = m_mode->background;
    QPalette palette = this->palette();
    // Colours are stored as 0x00BBGGRR, so red is the low byte: 0x008000 gives red 0, green 128,
    // blue 0.
    const QColor background(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    palette.setColor(QPalette::Window, background);
    // The captions on it stay readable: light on a dark colour.
    const bool dark = 299 * background.red() + 587 * background.green() + 114 * background.blue() < 128000;
    palette.setColor(QPalette::WindowText, dark ? QColor(Qt::white) : QColor(Qt::black));
    setPalette(palette);
    setAutoFillBackground(true);
    // The rows carry no payment in "Sold" and "Received": nothing to add.
    cmdNew->setVisible(m_mode->newRegim != nullptr);
    cmdEdit->setVisible(m_mode->editRegim != nullptr);
    // The grid is set up even when the read failed, so the total label still gets the mode's text.
    const bool read = readRows();
    SetupPaymentGrid();
    return read;
}

bool PaymentInv::readRows()
{
    // The model is detached so that it never presents rs while rs.open replaces its rows.
    m_model->setRecordset(nullptr);
    if (rs.open(m_connection, QString::fromLatin1(m_mode->query), { tiz::Value(std::int64_t(pbInvKey)) }))
        return true;
    ui::msgBox(m_connection.errors().value(0).description);
    return false;
}

void PaymentInv::SetupPaymentGrid()
{
    if (!m_mode)
        return;
    core::DecimalSum sum;
    // When rs is not open, the grid stays empty and the total shows the empty sum.
    if (rs.isOpen()) {
        m_model->setRecordset(&rs);
        for (int c = 0; c < rs.fieldCount(); ++c) {
            grid::GridColumn settings = m_model->columnSettings(c);
            // Every column starts hidden and only those the mode names are shown, so helper
            // columns such as the payment key in column 0 stay out of sight.
            settings.hidden = true;
            settings.locked = true;
            m_model->setColumnSettings(c, settings);
        }
        for (const PaymentInvColumn &column : m_mode->columns) {
            if (column.column >= rs.fieldCount())
                continue;
            grid::GridColumn settings = m_model->columnSettings(column.column);
            settings.hidden = false;
            settings.caption = QString::fromUtf8(column.heading);
            settings.widthTwips = column.widthTwips;
            // A formatted column is numeric and right-aligned; a column without a format stays
            // plain.
            if (column.format) {
                settings.numberFormat = QString::fromLatin1(column.format);
                settings.alignment = Qt::AlignRight | Qt::AlignVCenter;
            }
            m_model->setColumnSettings(column.column, settings);
        }
        grdPaymentInv->setRecordsetModel(m_model);
        showEveryColumn();
        // Column 3 is the detail's PaidAmount (the applied amount) in the payment modes, and the
        // document Total in Sold and Received.
        sum = Module1::SumColumn(&rs, 3);
    }
    // The exact sum of the amounts shown, rounded once to the places shown.
    const grid::NumberPattern pattern(QStringLiteral("#0.00"));
    lblPaidTotal->setText(pattern.format(sum.rounded(pattern.maximumDecimals())));
    Label1->setText(QString::fromUtf8(m_mode->totalLabel));
}

// The window is as wide as the grid's few columns, each as wide as its
// heading and values: none lies behind the grid's scroll bar.
void PaymentInv::showEveryColumn()
{
    int columns = 0;
    for (int column = 0; column < m_model->columnCount(); ++column)
        if (!grdPaymentInv->isColumnHidden(column))
            columns += grdPaymentInv->columnWidth(column);
    // Width terms are in pixels. Both sides of the frame count, the row-number header counts when
    // it is shown, and the scroll bar counts even when it is not visible, so a growing row count
    // never covers the last column.
    const int frame = 2 * grdPaymentInv->frameWidth();
    const int rowNumbers = grdPaymentInv->verticalHeader()->isHidden() ? 0 : grdPaymentInv->verticalHeader()->sizeHint().width();
    const int scrollBar = grdPaymentInv->verticalScrollBar()->sizeHint().width();
    grdPaymentInv->setMinimumWidth(columns + frame + rowNumbers + scrollBar);
}

bool PaymentInv::runEditor(const std::function<void(Payment &)> &prepare)
{
    Payment editor(m_connection, this);
    prepare(editor);
    // Reset after prepare so that only a save inside the editor can make it true.
    editor.pbNeedSave = false;
    if (!editor.Form_Load())
        return false;
    ui::execModal(editor);
    return editor.pbNeedSave;
}

void PaymentInv::cmdNew_Click()
{
    if (!m_mode || !m_mode->newRegim)
        return;
    // With no current row the editor gets payment key -1; otherwise it gets the current row's
    // column 0, which is the payment key in every payment mode.
    const bool atEnd = !rs.isOpen() || rs.isEOF() || rs.isBOF();
    const QString key = atEnd ? QStringLiteral("-1") : Module1::FieldNum(rs.value(0)).toText();
    const bool saved = runEditor([this, &key](Payment &editor) {
        editor.pbRegim = QString::fromLatin1(m_mode->newRegim);
        editor.pbNew = true;
        editor.pbCustomer = pbCustomer;
        editor.pbInvKey = pbInvKey;
        editor.pbPaymentKey = key;
    });
    if (!saved)
        return;
    pbNeedSave = true;
    readRows();
    SetupPaymentGrid();
    // Payment rows are ordered by PaymentKey, so the last row holds the highest key.
    if (rs.isOpen() && rs.recordCount() > 0)
        rs.moveLast();
}

void PaymentInv::cmdEdit_Click()
{
    // Editing needs a current row; at BOF or EOF the click does nothing.
    if (!m_mode || !m_mode->editRegim || !rs.isOpen() || rs.isEOF() || rs.isBOF())
        return;
    const QString key = Module1::FieldNum(rs.value(0)).toText();
    const bool saved = runEditor([this, &key](Payment &editor) {
        editor.pbRegim = QString::fromLatin1(m_mode->editRegim);
        editor.pbNew = false;
        editor.pbPaymentKey = key;
        editor.pbCustomer = pbCustomer;
        editor.pbInvKey = pbInvKey;
    });
    if (!saved)
        return;
    pbNeedSave = true;
    readRows();
    SetupPaymentGrid();
}

void PaymentInv::cmdClose_Click()
{
    done(QDialog::Rejected);
}

void PaymentInv::done(int result)
{
    // Close, Escape and the title bar all end in done(), so this is where rs is released.
    pbOpen = false;
    m_model->setRecordset(nullptr);
    rs.close();
    QDialog::done(result);
}

}  // namespace tiz::documents
