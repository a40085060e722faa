#pragma once

#include "core/balances/amountdecimalslowering.h"
#include "platform/db/recordset.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class StatusLine;

namespace tiz::db {
class Connection;
}
namespace tiz::grid {
class FieldBinder;
}

// "Our Company": the one row of the company table (name, addresses,
// telephones, the mail account, the decimals of prices and amounts, the
// QuickBooks items of an invoice's shipping and header discount).
// "&Save" stores the row and names location 1 after the company, in one
// transaction; "&Cancel" and closing store nothing.
class Company : public QDialog
{
    Q_OBJECT

public:
    explicit Company(tiz::db::Connection &connection, QWidget *parent = nullptr);
    ~Company() override;

    // Reads the row (a new one when there is none), completes a blank
    // version, mail server or sender address at once, and fills the
    // controls. False when the read failed (shown).
    bool load();

    // True after a change and after a successful save.
    bool pbNeedSave = false;

    // Text boxes by column name.
    QLineEdit *textBox(const QString &column) const { return m_textBoxes.value(column); }
    QPlainTextEdit *txtComments = nullptr;
    QCheckBox *chkDefaultEmail = nullptr; // "Use authentication"
    QCheckBox *chkTaxInv = nullptr;
    QCheckBox *chkTaxPO = nullptr;
    QComboBox *cboPriceDecimals = nullptr;
    QComboBox *cboAmountDecimals = nullptr;
    QLineEdit *txtMailPassword = nullptr;
    // The QuickBooks items an invoice's shipping and header discount go as
    // (QbShippingItem, QbDiscountItem): chosen at their first use, changed here.
    QComboBox *cboQbShippingItem = nullptr;
    QComboBox *cboQbDiscountItem = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdCopyAddress = nullptr; // "=>"
    QPushButton *cmdDefault = nullptr;
    StatusLine *StatusBar1 = nullptr;

    void cmdCopyAddress_Click();
    void cmdDefault_Click();
    void cmdSave_Click();
    void cmdHelp_Click();
    void reject() override;

private:
    void buildControls();
    QWidget *buildButtonStrip();
    QWidget *buildFrame();
    void connectControls();
    bool readRow();
    bool completeRow();
    void bindControls();
    QWidget *buildQuickBooksItems();
    bool fillQuickBooksItems();
    void showUnboundValues();
    void enableMailLogin();
    void changed();
    bool writeUnboundValues();
    bool store();
    bool amountDecimalsMayChange();
    bool countHeldPast(int decimals, std::optional<tiz::core::AmountDecimalsLowering::Held> &held);
    void takeGlobals();

    tiz::db::Connection &m_connection;
    tiz::db::Recordset m_company;
    tiz::grid::FieldBinder *m_binder = nullptr;
    QHash<QString, QLineEdit *> m_textBoxes;
    QHash<const QComboBox *, int> m_shownItems; // the QuickBooks item lists' entries as loaded
    bool m_loading = false;
    QString m_refusal;  // why the last store refused the save, when it did
};
