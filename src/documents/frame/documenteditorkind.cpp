// What a kind changes in the window before it loads: control names, the
// screen template, the party header; and the load steps only some kinds
// have (ship-to from the company, the print option, the received box).
#include "documents/frame/documenteditor.h"

#include "controls/statusline.h"
#include "core/connection/companysettings.h"
#include "core/settings/modini.h"
#include "core/values/fieldvalues.h"
#include "documents/frame/documenttraits.h"
#include "documents/frame/party/vendorheader.h"
#include "documents/frame/output/outputcommands.h"
#include "documents/frame/party/receivedamounts.h"
#include "documents/frame/party/taxitemcombos.h"
#include "documents/frame/screen/screentemplatemap.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/grid/numberpattern.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

namespace tiz::documents {

void DocumentEditor::adoptKind(const DocumentKind &kind)
{
    m_kind = &kind;
    m_templateMap = kind.templateMap ? kind.templateMap : &salesScreenTemplateMap();
    if (m_adoptedKind == &kind)
        return;
    // Once per editor: a kind's window keeps its names across reloads (the
    // work order and the transfer share theirs).
    const bool renamed = m_adoptedKind && m_adoptedKind->controlNames == kind.controlNames;
    m_adoptedKind = &kind;
    const DocumentTraits &own = traitsOf(kind);
    const bool vendorParty = QLatin1String(own.partyColumn) == QLatin1String("Vendor");
    // A screen reader announces the button by what it opens.
    cmdCustomer->setAccessibleName(vendorParty ? QStringLiteral("Vendor list") : QStringLiteral("Customer list"));
    if (vendorParty) {
        m_party = std::make_unique<VendorHeader>(*this);
        m_partyMadeBy = nullptr;
    } else if (own.partyHeader && !own.kindHeader && m_partyMadeBy != own.partyHeader) {
        m_party = own.partyHeader(*this);
        m_partyMadeBy = own.partyHeader;
    }
    if (own.kindHeader && !m_kindHeader) {
        if (own.partyHeader)
            m_party = own.partyHeader(*this);
        m_kindHeader = own.kindHeader(*this);
    }
    if (kind.controlNames && !renamed) {
        // Looked up first, renamed after: a name may pass from one control to another.
        std::vector<std::pair<QWidget *, const char *>> renames;
        for (const ControlName &name : *kind.controlNames)
            if (QWidget *w = findChild<QWidget *>(QString::fromLatin1(name.frame)))
                renames.emplace_back(w, name.own);
        for (auto [w, name] : renames) {
            w->setObjectName(name ? QString::fromLatin1(name) : QString());
            if (!name)
                w->hide();
        }
    }
    for (QAction *action : findChildren<QAction *>()) {
        if (action->objectName() == QLatin1String("mnuPartyList"))
            action->setText(QString::fromLatin1(own.partyMenu));
        else if (action->objectName() == QLatin1String("mnuPayment"))
            action->setText(QString::fromLatin1(own.paymentMenu));
        else if (action->objectName() == QLatin1String("mnuCorrespondingOrder"))
            action->setVisible(own.salesCombos);
    }
    if (own.printOptions) {
        optTemplate->setAutoExclusive(true);
        optSimple->setAutoExclusive(true);
        optTemplate->show();
        optSimple->show();
    }
    if (own.output && !m_output)
        m_output = new OutputCommands(*this, *own.output);
    for (const ControlToolTip &tip : kind.toolTips)
        if (QWidget *w = findChild<QWidget *>(QString::fromLatin1(tip.control)))
            w->setToolTip(QString::fromUtf8(tip.tip));
    for (const LabelCaption &caption : kind.checkCaptions)
        chkFields[caption.label]->setText(QString::fromUtf8(caption.caption));
    if (own.taxItemCombos)
        new TaxItemCombos(*this);
    if (own.receivedBox) {
        cmdShipped->setText(QStringLiteral("Rece&ived"));
        cmdShipped->setToolTip(QStringLiteral("Receivers under this order"));
        cmdPaid->setToolTip(QStringLiteral("Payment of this order"));
        for (QWidget *w : std::initializer_list<QWidget *> { txtReceived, lblLabels[40], cmdShipped })
            w->show();
        cmdCustomer->setToolTip(QStringLiteral("To look the list of the vendors"));
        txtCustomNomer->setToolTip(QStringLiteral("Vendor ID"));
        // The vendor is chosen through its button only.
        txtCustomNomer->setReadOnly(true);
    }
    if (own.strategies && own.strategies->adopt)
        own.strategies->adopt(*this);
}

// "Template" or "Simple", as the kind's section keeps it.
void DocumentEditor::readPrintOption()
{
    if (!traits().printOptions)
        return;
    optSimple->setChecked(true);
    const QString kept = modINI::GetProfileValue(modINI::MainSettingsPath(), mbCurrent_Form,
                                                 QStringLiteral("optTemplate"), QStringLiteral("False"));
    optTemplate->setChecked(kept.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
}

// A new document ships to the company's shipping address, lines 1 to 4.
db::BatchStep DocumentEditor::companyShipToRead()
{
    return { QStringLiteral("select ShippAddress1, ShippAddress2, ShippAddress3, ShippAddress4 from Company"), {} };
}

void DocumentEditor::shipToCompany()
{
    db::Statement query = m_connection.prepare(companyShipToRead().sql, db::Connection::StatementUse::Once);
    if (!query.isValid() || !query.exec() || query.failed())
        throw std::runtime_error(m_connection.errors().value(0).description.toStdString());
    if (!query.next()) {
        if (query.failed())
            throw std::runtime_error(m_connection.errors().value(0).description.toStdString());
        return;
    }
    for (int i = 1; i <= 4; ++i)
        setHeader(QStringLiteral("ShipTo%1").arg(i), Module1::FieldText(query.value(i - 1)));
}

// The receipts under a stored order: their sum in the received box, the
// latest receipt date as the order's DateReceived.
void DocumentEditor::readReceived()
{
    if (!traits().receivedBox)
        return;
    const grid::NumberPattern amount(Module1::gAmountFormat);
    if (pbNew) {
        txtReceived->setText(amount.format(Module1::NumOrZero(Module1::NullToZero(header(QStringLiteral("PaidAmount"))))));
        return;
    }
    const std::optional<ReceivedAmounts> received = ReceivedAmounts::read(m_connection, pbInvKey.toLongLong());
    if (!received)
        throw std::runtime_error(m_connection.errors().value(0).description.toStdString());
    txtReceived->setText(amount.format(received->total));
    if (!received->latestDate.isEmptyOrNull())
        setHeader(QStringLiteral("DateReceived"), received->latestDate);
    if (received->total != 0) {
        cmdCustomer->setEnabled(false);
        txtCustomNomer->setEnabled(false);
        StatusBar1->setStext(StatusBar1->Stext() + QStringLiteral("You already have received under this POrder"));
    }
}

}  // namespace tiz::documents
