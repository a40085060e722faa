// The work order's and transfer's header: its controls, their places and
// the load steps only these kinds have.
#include "documents/stockmove/stockmoveheader.h"

#include "core/connection/companysettings.h"
#include "core/fillers/combofillers.h"
#include "core/fillers/comboselection.h"
#include "core/settings/modini.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/numericconversion.h"
#include "documents/frame/documenteditor.h"
#include "documents/stockmove/assemblyentry.h"
#include "documents/stockmove/jobcustomer.h"
#include "documents/stockmove/stockmovecopies.h"
#include "documents/stockmove/stockmovekind.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/grid/fieldbinder.h"
#include "platform/grid/numberpattern.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

namespace tiz::documents {

namespace stockmoveheader_detail {

    // The destination's address: ShipTo1 to ShipTo4 in the boxes 25 to 28.
    const int kShipToBoxes[] = { 25, 26, 27, 28 };

    // What every activation of a transfer hides (the orders' own names).
    const char *const kAssemblyControls[] = {
        "lblLabels(5)",  "lblLabels(7)",   "lblLabels(8)",   "lblLabels(10)", "lblLabels(52)", "lblLabels(54)",
        "lblLabels(55)", "lblLabels(60)",  "txtProductName", "txtProductNomer", "txtQuantity", "txtPrice",
        "txtTotal",      "txtSerial",      "cmbCustomer",    "txtCustomNomer", "cmdCustomer", "cmdProductM",
    };

    // QList::value(0) yields an empty entry when there are no errors, so both an empty list and an
    // empty description fall back to the generic message.
    [[noreturn]] void raiseFrom(db::Connection &connection)
    {
        const QString description = connection.errors().value(0).description;
        throw std::runtime_error(
            (description.isEmpty() ? QStringLiteral("The order could not be read.") : description).toStdString());
    }

    // Unpacks a colour whose low byte is red, middle byte green and high byte blue. For example,
    // 0xC0FFC0 gives red 0xC0, green 0xFF and blue 0xC0.
    QColor colourOf(std::uint32_t bgr)
    {
        return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    }

}  // namespace stockmoveheader_detail

using namespace stockmoveheader_detail;

// The order matters. The controls must exist before placeHeader lays them out and before
// AssemblyEntry::install connects them. The handlers come after m_assembly because the button's
// lambda calls it. The filter on the editor comes last, to catch window activations.
StockMoveHeader::StockMoveHeader(DocumentEditor &editor) : QObject(&editor), m_editor(editor)
{
    buildControls();
    placeHeader();
    m_assembly = new AssemblyEntry(editor, *this);
    m_assembly->install();
    connectHandlers();
    editor.installEventFilter(this);
}

StockMoveHeader::~StockMoveHeader() = default;

StockMoveHeader *StockMoveHeader::of(const DocumentEditor &editor)
{
    // Null when the editor's kind header is of another class.
    return dynamic_cast<StockMoveHeader *>(editor.kindHeader());
}

bool StockMoveHeader::isTransfer() const
{
    // Only a case-insensitive match with the transfer kind's name counts as a transfer; any other
    // regim is handled as a work order.
    return m_editor.pbRegim.compare(QLatin1String(transferKind().kind), Qt::CaseInsensitive) == 0;
}

void StockMoveHeader::buildControls()
{
    QFrame *frame = m_editor.Frame1;
    // Object names are set so that lookups by name, such as activated() hiding controls, find
    // these boxes.
    auto box = [frame](const char *name) {
        auto *b = new QLineEdit(frame);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    // A typed combo gets an editable line edit with a completer; cmbCustomer is built without one.
    auto combo = [frame](const char *name, bool typed) {
        auto *c = new QComboBox(frame);
        c->setObjectName(QLatin1String(name));
        if (typed) {
            // Typed text stays as typed: the typed-name rule reads it.
            auto *edit = new QLineEdit(c);
            edit->setCompleter(new QCompleter(edit));
            c->setLineEdit(edit);
        }
        return c;
    };
    txtProductNomer = box("txtProductNomer");
    txtProductName = box("txtProductName");
    txtQuantity = box("txtQuantity");
    txtPrice = box("txtPrice");
    txtTotal = box("txtTotal");
    // Read-only because showAmount fills it from quantity × price.
    txtTotal->setReadOnly(true);
    txtSerial = box("txtSerial");
    cmdProductM = new QPushButton(QStringLiteral("..."), frame);
    cmdProductM->setObjectName(QStringLiteral("cmdProductM"));
    cmdProductM->setAccessibleName(QStringLiteral("Assembly list"));
    cmbWarehouseD = combo("cmbWarehouseD", true);
    cmbCustomer = combo("cmbCustomer", false);
    cmbSalesPerson = combo("cmbSalesPerson", true);
    // Names that hold whatever caption a template gives the labels beside them.
    const std::pair<QWidget *, const char *> spoken[] = {
        { txtProductNomer, "Inventory assembly" }, { txtProductName, "Assembly description" },
        { txtQuantity, "Assembly quantity" },      { txtPrice, "Assembly price" },
        { txtTotal, "Assembly amount" },           { txtSerial, "Assembly serial" },
        { cmbWarehouseD, "Destination location" }, { cmbCustomer, "Customer or job" },
        { cmbSalesPerson, "Salesperson" },
    };
    for (auto [control, name] : spoken)
        control->setAccessibleName(QLatin1String(name));
    // Stored in lblLabels under 26, so code that indexes the editor's labels finds it like any
    // template label.
    shipToLabel = new QLabel(QStringLiteral("Ship to:"), frame);
    shipToLabel->setObjectName(QStringLiteral("lblLabels(26)"));
    m_editor.lblLabels.insert(26, shipToLabel);
    m_editor.txtCustomNomer->setAccessibleName(QStringLiteral("Customer"));
    for (int i = 0; i < 4; ++i)
        m_editor.txtFields[kShipToBoxes[i]]->setAccessibleName(QStringLiteral("Ship to, line %1").arg(i + 1));
    m_editor.cmdNewItem->setText(QStringLiteral("&New row"));
    m_editor.cmdProducts->setText(QStringLiteral("&Items"));
    m_editor.cmdPaste->setText(QStringLiteral("Paste &Transfer"));
    // The print option shows: "Simple" or "Template", one of the two.
    m_editor.optTemplate->setAutoExclusive(true);
    m_editor.optSimple->setAutoExclusive(true);
    for (QWidget *shown : std::initializer_list<QWidget *> { m_editor.optTemplate, m_editor.optSimple,
                                                             m_editor.cmdPreview })
        shown->show();
}

// One grid: the title, the assembly and the customer on the left, the
// order's fields and locations on the right, a transfer's address under
// the title where the assembly would stand.
void StockMoveHeader::placeHeader()
{
    // A widget holds only one layout, so the old one is deleted before the grid is installed.
    // Deleting a layout leaves its widgets alive for the grid to take.
    DocumentEditor &e = m_editor;
    delete e.Frame1->layout();
    m_grid = new QGridLayout(e.Frame1);
    m_grid->setContentsMargins(4, 2, 4, 2);
    m_grid->setVerticalSpacing(2);
    // The source location moves up from the notes under the lines.
    QLabel *sourceLabel = e.lblLabels[70];
    // The source location's label and combo leave Frame4's layout; adding them to the grid
    // reparents them into Frame1.
    for (QWidget *moved : std::initializer_list<QWidget *> { sourceLabel, e.cmbWarehouse })
        e.Frame4->layout()->removeWidget(moved);
    // span counts columns; every placed widget takes exactly one row.
    auto place = [this](QWidget *w, int row, int column, int span = 1) { m_grid->addWidget(w, row, column, 1, span); };
    // Columns 0 to 2 hold the title, assembly and customer, column 3 is a gap, and columns 4 to 8
    // hold the order's fields and locations.
    place(e.lblLabels[51], 0, 0, 3);
    place(e.lblLabels[1], 0, 4);
    place(e.txtFields[1], 0, 5);
    place(e.lblLabels[3], 0, 6);
    place(e.txtFields[3], 0, 7);
    place(e.Command1, 0, 8);
    place(e.lblLabels[55], 1, 0);
    place(txtProductNomer, 1, 1);
    place(cmdProductM, 1, 2);
    place(e.lblLabels[9], 1, 4);
    place(e.txtFields[9], 1, 5);
    place(e.lblLabels[57], 1, 6);
    place(e.txtFields[32], 1, 7);
    place(e.Command2, 1, 8);
    place(e.lblLabels[10], 2, 0);
    place(txtProductName, 2, 1, 2);
    place(e.lblLabels[27], 2, 4);
    place(cmbSalesPerson, 2, 5);
    place(sourceLabel, 2, 6);
    place(e.cmbWarehouse, 2, 7, 2);
    // Quantity, price, amount and serial share one horizontal row under the description, spanning
    // the left three columns.
    auto *amounts = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *> { e.lblLabels[54], txtQuantity, e.lblLabels[7], txtPrice,
                                                         e.lblLabels[8], txtTotal, e.lblLabels[52], txtSerial })
        amounts->addWidget(w);
    m_grid->addLayout(amounts, 3, 0, 1, 3);
    place(e.lblLabels[2], 3, 4);
    place(cmbWarehouseD, 3, 5);
    place(e.lblLabels[60], 4, 0);
    auto *customer = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *> { cmbCustomer, e.txtCustomNomer, e.cmdCustomer })
        customer->addWidget(w);
    m_grid->addLayout(customer, 4, 1, 1, 2);
    place(shipToLabel, 5, 0);
    // The four ship-to boxes take rows 6 to 9, each across the left three columns; transferLayout
    // decides whether they show.
    for (int i = 0; i < 4; ++i)
        place(e.txtFields[kShipToBoxes[i]], 6 + i, 0, 3);
    // Columns 1 and 5 take any extra width, and column 3 keeps at least 12 pixels between the two
    // halves.
    m_grid->setColumnStretch(1, 1);
    m_grid->setColumnStretch(5, 1);
    m_grid->setColumnMinimumWidth(3, 12);
    for (QWidget *shown : std::initializer_list<QWidget *> { e.lblLabels[51], e.lblLabels[55], e.lblLabels[10],
                                                             e.lblLabels[54], e.lblLabels[7], e.lblLabels[8],
                                                             e.lblLabels[52] })
        shown->show();
}

void StockMoveHeader::connectHandlers()
{
    DocumentEditor &e = m_editor;
    // A destination chosen from the list and a typed destination finishing its edit go to separate
    // handlers.
    connect(cmbWarehouseD, &QComboBox::activated, this, [this] { cmbWarehouseD_Click(); });
    connect(cmbWarehouseD->lineEdit(), &QLineEdit::editingFinished, this, [this] { cmbWarehouseD_LostFocus(); });
    // Salesperson changes mark the order changed only while mbTrackChanges is on, so filling the
    // combo during a load does not mark it.
    for (QComboBox *combo : { cmbSalesPerson })
        connect(combo, &QComboBox::currentTextChanged, this, [this] {
            if (m_editor.mbTrackChanges)
                m_editor.SetChanged(true);
        });
    connect(e.txtCustomNomer, &QLineEdit::textEdited, this, [this] { m_editor.SetChanged(true); });
    connect(cmdProductM, &QPushButton::clicked, this, [this] { m_assembly->cmdProductM_Click(); });
    // Constructed for its side effect: it parents itself to the editor and connects the paste
    // button and menu action, so no pointer is kept.
    new StockMoveCopies(e);
}

// Each window activation of a transfer reapplies activated(); the event is still passed on to
// normal handling.
bool StockMoveHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_editor && event->type() == QEvent::WindowActivate && isTransfer())
        activated();
    return QObject::eventFilter(watched, event);
}

// Captions are read again, then bold is cleared from every label in lblLabels, including the
// ship-to label added in buildControls.
void StockMoveHeader::beginLoad()
{
    m_editor.ReadCaptions();
    for (QLabel *label : std::as_const(m_editor.lblLabels)) {
        QFont plain = label->font();
        plain.setBold(false);
        label->setFont(plain);
    }
}

// A new document keeps its kind. A stored one takes the kind its TxnType names; when that differs
// from the editor's, the editor adopts it, reapplies it and restarts the load steps, and true
// tells the caller so. pbManufacture is recomputed on both paths.
bool StockMoveHeader::reconcileKind()
{
    DocumentEditor &e = m_editor;
    if (!e.pbNew) {
        const auto type = modFunctions::ToLong(Module1::FieldNum(e.header(QStringLiteral("TxnType")))).value_or(-1);
        const DocumentKind *stored = stockMoveKindOfType(type);
        if (stored && stored != e.kind()) {
            e.pbRegim = QString::fromLatin1(stored->kind);
            e.mbCurrent_Form = e.pbRegim;
            e.adoptKind(*stored);
            e.applyKind();
            beginLoad();
            e.pbManufacture = !isTransfer();
            return true;
        }
    }
    e.pbManufacture = !isTransfer();
    return false;
}

void StockMoveHeader::fillLists()
{
    DocumentEditor &e = m_editor;
    db::Connection &connection = e.connection();
    // The destination offers the source's list: one read serves the two.
    cmbWarehouseD->clear();
    for (int i = 0; i < e.cmbWarehouse->count(); ++i)
        cmbWarehouseD->addItem(e.cmbWarehouse->itemText(i), e.cmbWarehouse->itemData(i));
    if (!Module1::FillLocationList(connection, e.ListWarehouse)
        || !Module1::FillSalespersonCombo(connection, cmbSalesPerson))
        raiseFrom(connection);
}

std::vector<db::BatchStep> StockMoveHeader::listReads() const
{
    // The same two reads fillLists runs, in the same order, to be run ahead of it.
    return { Module1::LocationListRead(), Module1::SalespersonComboRead() };
}

// The salesperson is bound, and the assembly, destination and boxes are reset before the kind's
// read. A document without a produced row or arrival then shows nothing of the previous one. The
// destination is selected from whatever key the reads left.
void StockMoveHeader::afterHeaderCombos()
{
    DocumentEditor &e = m_editor;
    e.m_binder->bind(cmbSalesPerson, QStringLiteral("Salesperson"));
    mbDestLocationKey = 0;
    m_assembly->mbAssemblyKey = 0;
    storedAssemblyKey = 0;
    for (QLineEdit *box : { txtProductNomer, txtProductName, txtQuantity, txtPrice, txtSerial })
        box->clear();
    if (e.pbManufacture)
        readProducedRow();
    if (isTransfer())
        readFirstArrival();
    selectDestination();
    transferLayout();
    e.optSimple->setChecked(true);
    // The setting is read under the form's name. Only "True", in any case and with any surrounding
    // spaces, selects the template option; anything else keeps Simple.
    const QString kept = modINI::GetProfileValue(modINI::MainSettingsPath(), e.mbCurrent_Form,
                                                 QStringLiteral("optTemplate"), QStringLiteral("False"));
    if (kept.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        e.optTemplate->setChecked(true);
}

void StockMoveHeader::readProducedRow()
{
    DocumentEditor &e = m_editor;
    // An order brought in from elsewhere may have no produced row: it opens
    // without an assembly.
    const auto key = modFunctions::ToLong(Module1::FieldNum(e.header(QStringLiteral("OrdKey")))).value_or(0);
    if (key <= 0)
        return;
    db::Connection &connection = e.connection();
    // Reads by the document's own key and lets the SQL resolve OrdKey. The OrdKey check above only
    // skips the read when it is missing.
    const db::BatchStep read = producedRowRead(e.documentKey());
    db::Statement row = connection.prepare(read.sql, db::Connection::StatementUse::Once);
    if (!row.isValid() || !row.exec(read.values) || row.failed())
        raiseFrom(connection);
    if (!row.next()) {
        if (row.failed())
            raiseFrom(connection);
        return;
    }
    // Every numeric column goes through FieldNum and NumOrZero before being cast to a 32-bit key.
    auto number = [&row](int column) { return Module1::NumOrZero(Module1::FieldNum(row.value(column))); };
    m_assembly->mbAssemblyKey = std::int32_t(number(0));
    // Keeps the key as read from the stored order, apart from mbAssemblyKey, which the picker can
    // change.
    storedAssemblyKey = m_assembly->mbAssemblyKey;
    txtProductNomer->setText(Module1::FieldText(row.value(1)).toText());
    txtProductName->setText(Module1::FieldText(row.value(2)).toText());
    txtQuantity->setText(Module1::FieldNum(row.value(3)).toText());
    m_assembly->proposePrice(number(4));
    txtSerial->setText(Module1::FieldText(row.value(5)).toText());
    mbDestLocationKey = std::int32_t(number(6));
    e.pbCustomer = std::int32_t(number(7));
}

void StockMoveHeader::readFirstArrival()
{
    DocumentEditor &e = m_editor;
    // A new transfer has no arrivals to read, so the destination stays 0.
    if (e.pbNew)
        return;
    db::Connection &connection = e.connection();
    const db::BatchStep read = firstArrivalRead(e.documentKey());
    db::Statement rows = connection.prepare(read.sql, db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec(read.values) || rows.failed())
        raiseFrom(connection);
    if (!rows.next()) {
        if (rows.failed())
            raiseFrom(connection);
        return;
    }
    // The destination shown is where the goods arrived, whatever TermPkey says.
    mbDestLocationKey = std::int32_t(Module1::NumOrZero(Module1::FieldNum(rows.value(0))));
    e.pbCustomer = std::int32_t(Module1::NumOrZero(Module1::FieldNum(rows.value(1))));
}

// The produced row is the one the order's OrdKey names, read through the
// order so that it goes ahead with the order's own row.
db::BatchStep StockMoveHeader::producedRowRead(std::int64_t key) const
{
    return { QStringLiteral("SELECT ProductKey, ProductCode, Description, ToDayReceiv, UnitPrice, Serial, Warehouse,"
                            " Customer FROM ReceiverDetail WHERE RecDetKey = (SELECT OrdKey FROM Invoice"
                            " WHERE InvKey = ?)"),
             { tiz::Value(static_cast<long long>(key)) } };
}

db::BatchStep StockMoveHeader::firstArrivalRead(std::int64_t key) const
{
    // The "Transfer <> 0" condition keeps a key of 0 from matching rows that belong to no
    // transfer.
    return { QStringLiteral("SELECT Warehouse, Customer FROM ReceiverDetail WHERE Transfer = ? AND Transfer <> 0"
                            " ORDER BY RecDetKey"),
             { tiz::Value(static_cast<long long>(key)) } };
}

std::vector<db::BatchStep> StockMoveHeader::storedReads(std::int64_t key) const
{
    // One read for the kind's stored row, plus the customer's name when the header already holds a
    // key above 0.
    std::vector<db::BatchStep> reads { isTransfer() ? firstArrivalRead(key) : producedRowRead(key) };
    // After a save the order's customer is known: its name comes with the read-back.
    const auto customer
        = modFunctions::ToLong(Module1::FieldNum(m_editor.header(QStringLiteral("Customer")))).value_or(0);
    if (customer > 0)
        reads.push_back(JobCustomer::nameRead(customer));
    return reads;
}

// A transfer shows the destination's address under its title; a work
// order has none to show.
void StockMoveHeader::transferLayout()
{
    // The label and the four ship-to boxes follow the kind, so switching kinds in reconcileKind
    // updates them at the next load.
    const bool transfer = isTransfer();
    shipToLabel->setVisible(transfer);
    for (int box : kShipToBoxes)
        m_editor.txtFields[box]->setVisible(transfer);
}

void StockMoveHeader::beforeTemplate()
{
    // The title takes lblLabels[1]'s text at 14 points, and label 13 is renamed "Total".
    QLabel *title = m_editor.lblLabels[51];
    QFont large = title->font();
    large.setPointSize(14);
    title->setFont(large);
    title->setText(m_editor.lblLabels[1]->text());
    m_editor.lblLabels[13]->setText(QStringLiteral("Total"));
}

void StockMoveHeader::activated()
{
    DocumentEditor &e = m_editor;
    e.setProperty("helpContext", 1100);
    // Controls are looked up by name, and names the editor does not have are skipped.
    for (const char *name : kAssemblyControls)
        if (QWidget *w = e.control(QLatin1String(name)))
            w->hide();
    e.setWindowTitle(QStringLiteral("Transfer Order"));
    if (auto *source = qobject_cast<QLabel *>(e.control(QStringLiteral("lblLabels(25)"))))
        source->setText(QStringLiteral("Source Location"));
    e.lblLabels[2]->setText(QStringLiteral("Destination Location"));
}

QList<QWidget *> StockMoveHeader::focusWalk() const
{
    const DocumentEditor &e = m_editor;
    // The header's focus order: salesperson, customer, source location, group, destination,
    // template, then field 1.
    return { cmbSalesPerson, cmbCustomer, e.cmbWarehouse, e.cmbGroup, cmbWarehouseD, e.cmbTemplate, e.txtFields[1] };
}

void StockMoveHeader::colourStatus(int code)
{
    // Code 0 takes the palette's tooltip base colour, while codes 1 and 2 take fixed colours
    // through colourOf. Any other code leaves the palette unchanged.
    QPalette palette = m_editor.cmbStatus->palette();
    if (code == 0)
        palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    else if (code == 1)
        palette.setColor(QPalette::Base, colourOf(0xC0FFC0));
    else if (code == 2)
        palette.setColor(QPalette::Base, colourOf(0xC0C0FF));
    else
        return;
    m_editor.cmbStatus->setPalette(palette);
}

// Snapshots the assembly, destination and customer keys and the five assembly boxes. The returned
// function writes them back and reselects the destination. It captures this, so it must not be
// called after the header is destroyed.
std::function<void()> StockMoveHeader::keepTyped()
{
    struct Typed
    {
        std::int32_t assembly, destination, customer;
        QString code, name, quantity, price, serial;
    };
    const Typed typed { m_assembly->mbAssemblyKey, mbDestLocationKey,      m_editor.pbCustomer,
                        txtProductNomer->text(),   txtProductName->text(), txtQuantity->text(),
                        txtPrice->text(),          txtSerial->text() };
    return [this, typed] {
        m_assembly->mbAssemblyKey = typed.assembly;
        mbDestLocationKey = typed.destination;
        m_editor.pbCustomer = typed.customer;
        txtProductNomer->setText(typed.code);
        txtProductName->setText(typed.name);
        txtQuantity->setText(typed.quantity);
        txtPrice->setText(typed.price);
        txtSerial->setText(typed.serial);
        selectDestination();
    };
}

}  // namespace tiz::documents
