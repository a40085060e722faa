#include "documents/frame/documenteditor.h"

#include "core/windows/placement/ordinarywindow.h"
#include "controls/statusline.h"
#include "core/windows/applymainfont.h"
#include "documents/frame/dateboxes.h"
#include "documents/frame/headerboxes.h"
#include "documents/frame/lines/saleslines.h"
#include "documents/frame/party/partyheader.h"
#include "documents/frame/save/salessave.h"
#include "platform/grid/fieldbinder.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tiz::documents {

namespace {

    QString indexed(const char *name, int index)
    {
        return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
    }

    // The design captions of the caption labels.
    const QMap<int, const char *> &designCaptions()
    {
        static const QMap<int, const char *> captions = {
            { 1, "Invoice #:" }, { 2, "Sales person:" }, { 3, "Date:" }, { 4, "Payment Terms:" },
            { 5, "Ship to:" }, { 6, "Invoice:" }, { 7, "Price:" }, { 8, "Total:" }, { 9, "Reference:" },
            { 10, "Bill to:" }, { 11, "Discount %" }, { 12, " Discount" }, { 13, "Sub Total" },
            { 14, "Shipping" }, { 15, "Tax%" }, { 16, "Tax:" }, { 17, "Total:" }, { 18, "Balance Due:" },
            { 19, "Paid Amount:" }, { 20, "Comments:" }, { 21, "Group:" }, { 22, "Note:" }, { 23, "Tax2:" },
            { 24, "Tax 2 %" }, { 25, "Sales order:" }, { 27, "P.O.N" }, { 30, "Product Code:" },
            { 31, "Description:" }, { 32, "Tax:" }, { 33, "Quantity:" }, { 34, "Price:" },
            { 35, "Extention:" }, { 36, "Serial:" }, { 40, "Sold:" }, { 44, "Ship Via" },
            { 51, "Manufacture Order #:" }, { 52, "Serial #:" }, { 54, "Quantity:" },
            { 55, "Manufactured product:" }, { 56, "Ship Date" }, { 57, "Date Req." }, { 60, "Customer:" },
            { 70, "From location" }, { 80, "Customer Tax code" }, { 87, "FOB" },
        };
        return captions;
    }

    // An editable drop-down combo as the design has it: typed text stays as
    // typed (no inline completion), which the typed-name rule of the lookup
    // combos relies on. Its own line edit also spares building the popup
    // list before it is first opened.
    void makeEditable(QComboBox *combo)
    {
        auto *edit = new QLineEdit(combo);
        edit->setCompleter(new QCompleter(edit));
        combo->setLineEdit(edit);
    }

    const char *const kCheckCaptions[] = { "Calc Tax", "Tax shipping", "Serial ", "To be printed",
                                           "To be e-mailed", "Calc Tax 2", "Tax shipping 2", "Location " };

}  // namespace

DocumentEditor::DocumentEditor(db::Connection &connection, QWidget *parent)
    : QDialog(parent), m_connection(connection), m_binder(std::make_unique<grid::FieldBinder>())
{
    setObjectName(QStringLiteral("Invoice"));
    tiz::core::OrdinaryWindow::apply(*this);
    setModal(true);
    // The main font set before the controls exist: they inherit it as they
    // are made, so the load's ApplyMainFont changes no control's font.
    Module1::ApplyMainFont(this);
    buildWindow();
    // Again while the grid is empty: its bold headings cost nothing yet.
    Module1::ApplyMainFont(this);
    m_boxes = new HeaderBoxes(*this);
    m_dates = new DateBoxes(*this);
    connectHandlers();
    m_save = std::make_unique<SalesSave>(*this);
    m_save->install();
}

DocumentEditor::~DocumentEditor()
{
    // A shown editor hides as it goes and the focus moves: the filters and
    // handlers that read the members destroyed below must be gone by then.
    m_closing = true;
    delete m_dates;
    m_dates = nullptr;
    delete m_boxes;
    m_boxes = nullptr;
    delete m_salesLines;
    m_salesLines = nullptr;
    for (QWidget *child : findChildren<QWidget *>())
        child->blockSignals(true);
}

QWidget *DocumentEditor::control(const QString &name) const
{
    if (objectName() == name)
        return const_cast<DocumentEditor *>(this);
    return findChild<QWidget *>(name);
}

void DocumentEditor::buildWindow()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    buildCommandBar();
    buildHeader();
    buildLineBar();
    grdDataGrid = new grid::GridView(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    grdDataGrid->setAccessibleName(QStringLiteral("Lines"));
    m_lines = new grid::RecordsetModel(this);
    buildBottom();
    StatusBar1 = new StatusLine(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // The lines take every pixel the header, the totals beside them and
    // the notes under them leave. The totals column reaches down beside the
    // notes: stacked under each other, the tall totals of an invoice and
    // the notes would want more height than a 720-pixel screen has.
    outer->addWidget(Picture3);
    outer->addWidget(Frame1);
    outer->addWidget(Picture1);
    auto *middle = new QGridLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(2);
    middle->addWidget(grdDataGrid, 0, 0);
    middle->addWidget(Frame4, 1, 0);
    middle->addWidget(Frame3, 0, 1, 2, 1, Qt::AlignTop);
    middle->setRowStretch(0, 1);
    middle->setColumnStretch(0, 1);
    outer->addLayout(middle, 1);
    outer->addWidget(StatusBar1);
    // Floating lists over the grid, shown when a cell needs them.
    for (auto [list, name] : { std::pair { &List1, "List1" }, { &ListVendor, "ListVendor" },
                               { &ListWarehouse, "ListWarehouse" } }) {
        *list = new QListWidget(grdDataGrid);
        (*list)->setObjectName(QLatin1String(name));
        (*list)->hide();
    }
    buildMenus();
    setTabChain();
}

// Tab walks the window as it reads: the command bar, the party and its
// addresses, the document's fields column by column, the line commands,
// the lines, the totals beside them and the notes under them.
void DocumentEditor::setTabChain()
{
    QList<QWidget *> chain = { cmbTemplate, cmbStatus, cmdTemplate, cmdClose, cmdUpdate, cmdSettingPro, cmdPrint,
                               cmdPreview, cmdEmail, optTemplate, optSimple, txtCustomNomer, cmdCustomer,
                               txtCompanyName };
    for (int index : { 28, 27, 26, 25, 30, 5, 6, 7, 8, 31, 1, 3 })
        chain << txtFields[index];
    chain << Command1 << txtFields[32] << Command2 << txtFields[33] << Command3;
    for (int index : { 9, 2, 29, 22, 34 })
        chain << txtFields[index];
    chain << cmbPaymentTerms << cmbShipVia << cmbTax[1] << cmbTax[2] << cmbTaxCustomer;
    for (int index : { 0, 10, 4, 20 })
        chain << txtFields[index];
    chain << cmdPaste << chkFields[7] << chkFields[2] << chkCalcPrice << cmdInsert << cmdFind << cmdDelete
          << cmdNewItem << cmdProducts << grdDataGrid;
    for (int index : { 11, 12, 13, 14, 15, 16, 24, 23, 17, 18 })
        chain << txtFields[index];
    chain << chkFields[0] << chkFields[1] << chkFields[5] << chkFields[6] << cmdPaid << txtPaid << txtReceived
          << cmdShipped << cmbGroup << cmbWarehouse << chkFields[4] << chkFields[3] << cmbComments
          << cmdEditComments << txtFields[19] << txtFields[21];
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void DocumentEditor::buildCommandBar()
{
    Picture3 = new QFrame(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    auto *row = new QHBoxLayout(Picture3);
    row->setContentsMargins(4, 2, 4, 2);
    auto combo = [this, row](const char *name) {
        auto *box = new QComboBox(Picture3);
        box->setObjectName(QLatin1String(name));
        row->addWidget(box);
        return box;
    };
    auto button = [this, row](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), Picture3);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        return b;
    };
    cmbTemplate = combo("cmbTemplate");
    cmbTemplate->setAccessibleName(QStringLiteral("Template"));
    cmbStatus = combo("cmbStatus");
    cmbStatus->setAccessibleName(QStringLiteral("Status"));
    cmdTemplate = button("cmdTemplate", "Template");
    cmdClose = button("cmdClose", "&Close");
    cmdUpdate = button("cmdUpdate", "&Save");
    cmdSettingPro = button("cmdSettingPro", "Op&tions");
    cmdPrint = button("cmdPrint", "&Print");
    cmdPreview = button("cmdPreview", "Pre&view");
    cmdEmail = button("cmdEmail", "E&mail");
    optTemplate = new QRadioButton(QStringLiteral("Template"), Picture3);
    optTemplate->setObjectName(QStringLiteral("optTemplate"));
    optSimple = new QRadioButton(QStringLiteral("Simple"), Picture3);
    optSimple->setObjectName(QStringLiteral("optSimple"));
    row->addWidget(optTemplate);
    row->addWidget(optSimple);
    row->addStretch();
    // Neither option is chosen: Preview always takes the fixed layout.
    optTemplate->setAutoExclusive(false);
    optSimple->setAutoExclusive(false);
    for (QWidget *never : std::initializer_list<QWidget *> { cmdPreview, optTemplate, optSimple })
        never->hide();
    cmdUpdate->setEnabled(false);
    cmdPrint->setEnabled(false);
}

void DocumentEditor::buildHeader()
{
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *g = new QGridLayout(Frame1);
    for (auto it = designCaptions().cbegin(); it != designCaptions().cend(); ++it) {
        auto *l = new QLabel(QString::fromUtf8(it.value()), Frame1);
        l->setObjectName(indexed("lblLabels", it.key()));
        lblLabels.insert(it.key(), l);
    }
    lblCaption = new QLabel(QStringLiteral("Invoice "), Frame1);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    for (int i = 0; i <= 34; ++i) {
        auto *box = new QLineEdit(Frame1);
        box->setObjectName(indexed("txtFields", i));
        txtFields.insert(i, box);
    }
    for (int i = 0; i < 8; ++i) {
        auto *box = new QCheckBox(QString::fromUtf8(kCheckCaptions[i]), Frame1);
        box->setObjectName(indexed("chkFields", i));
        chkFields.insert(i, box);
    }
    auto line = [this](const char *name) {
        auto *box = new QLineEdit(Frame1);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    auto button = [this](const char *name, const char *caption, const char *accessible = nullptr) {
        auto *b = new QPushButton(QString::fromUtf8(caption), Frame1);
        b->setObjectName(QLatin1String(name));
        if (accessible)
            b->setAccessibleName(QString::fromUtf8(accessible));
        return b;
    };
    auto combo = [this](const char *name) {
        auto *box = new QComboBox(Frame1);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    txtCustomNomer = line("txtCustomNomer");
    txtCompanyName = line("txtCompanyName");
    cmdCustomer = button("cmdCustomer", "...", "Customer list");
    Command1 = button("Command1", "...", "Choose the date");
    Command2 = button("Command2", "...", "Choose the due date");
    Command3 = button("Command3", "...", "Choose the ship date");
    cmbPaymentTerms = combo("cmbPaymentTerms");
    cmbShipVia = combo("cmbShipVia");
    makeEditable(cmbPaymentTerms);
    makeEditable(cmbShipVia);
    cmbTax[1] = combo("cmbTax(1)");
    cmbTax[2] = combo("cmbTax(2)");
    cmbTaxCustomer = combo("cmbTaxCustomer");
    placeHeader(g);
}

// Header grid: the party and its addresses on the left, the document's
// fields in two columns of caption and box on the right.
void DocumentEditor::placeHeader(QGridLayout *g)
{
    g->setContentsMargins(4, 2, 4, 2);
    g->setVerticalSpacing(2);
    auto place = [g](QWidget *w, int r, int c, int span = 1) { g->addWidget(w, r, c, 1, span); };
    place(lblCaption, 0, 0, 2);
    place(lblLabels[60], 1, 0);
    place(txtCustomNomer, 1, 1);
    place(cmdCustomer, 1, 2);
    place(txtCompanyName, 1, 3);
    place(lblLabels[10], 2, 0);
    const int bill[] = { 28, 27, 26, 25, 30 };
    const int ship[] = { 5, 6, 7, 8, 31 };
    for (int i = 0; i < 5; ++i) {
        place(txtFields[bill[i]], 3 + i, 0, 3);
        place(txtFields[ship[i]], 3 + i, 3, 3);
        // The address lines stand under one caption each.
        txtFields[bill[i]]->setAccessibleName(QStringLiteral("Bill to, line %1").arg(i + 1));
        txtFields[ship[i]]->setAccessibleName(QStringLiteral("Ship to, line %1").arg(i + 1));
    }
    place(lblLabels[5], 2, 3);
    const std::pair<int, int> first[] = { { 1, 1 }, { 3, 3 }, { 57, 32 }, { 56, 33 }, { 9, 9 }, { 2, 2 } };
    int r = 0;
    for (auto [labelIndex, box] : first) {
        place(lblLabels[labelIndex], r, 6);
        place(txtFields[box], r++, 7);
    }
    place(Command1, 1, 8);
    place(Command2, 2, 8);
    place(Command3, 3, 8);
    const std::pair<int, int> second[] = { { 27, 29 }, { 25, 22 }, { 87, 34 } };
    r = 0;
    for (auto [labelIndex, box] : second) {
        place(lblLabels[labelIndex], r, 9);
        place(txtFields[box], r++, 10);
    }
    place(lblLabels[4], r, 9);
    place(cmbPaymentTerms, r++, 10);
    place(lblLabels[44], r, 9);
    place(cmbShipVia, r++, 10);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(4, 1);
    for (QWidget *never : std::initializer_list<QWidget *> { cmbTax[1], cmbTax[2], cmbTaxCustomer, lblLabels[80],
                                                             txtCompanyName, txtFields[0], txtFields[10],
                                                             txtFields[4], txtFields[20], lblLabels[19] })
        never->hide();
}

void DocumentEditor::buildLineBar()
{
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto *row = new QHBoxLayout(Picture1);
    row->setContentsMargins(4, 2, 4, 2);
    auto button = [this, row](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), Picture1);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        return b;
    };
    cmdPaste = button("cmdPaste", "&Paste Invoice");
    chkCalcPrice = new QCheckBox(QStringLiteral("Calculate Price"), Picture1);
    chkCalcPrice->setObjectName(QStringLiteral("chkCalcPrice"));
    row->addWidget(chkFields[7]);
    row->addWidget(chkFields[2]);
    row->addWidget(chkCalcPrice);
    cmdInsert = button("cmdInsert", "&Insert");
    cmdFind = button("cmdFind", "&Find");
    cmdDelete = button("cmdDelete", "&Delete");
    cmdNewItem = button("cmdNewItem", "&New item");
    cmdProducts = button("cmdProducts", "P&roducts");
    row->addStretch();
    // The switches follow the document and its template, never the user.
    chkFields[2]->hide();
    chkFields[7]->hide();
    chkCalcPrice->hide();
}

void DocumentEditor::buildBottom()
{
    Frame4 = new QFrame(this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto *g = new QGridLayout(Frame4);
    cmbGroup = new QComboBox(Frame4);
    cmbGroup->setObjectName(QStringLiteral("cmbGroup"));
    makeEditable(cmbGroup);
    cmbWarehouse = new QComboBox(Frame4);
    cmbWarehouse->setObjectName(QStringLiteral("cmbWarehouse"));
    makeEditable(cmbWarehouse);
    cmbComments = new QComboBox(Frame4);
    cmbComments->setObjectName(QStringLiteral("cmbComments"));
    cmdEditComments = new QPushButton(QStringLiteral("..."), Frame4);
    cmdEditComments->setObjectName(QStringLiteral("cmdEditComments"));
    cmdEditComments->setAccessibleName(QStringLiteral("Edit the message"));
    g->setContentsMargins(4, 2, 4, 2);
    g->setVerticalSpacing(2);
    g->addWidget(lblLabels[21], 0, 0);
    g->addWidget(cmbGroup, 0, 1);
    g->addWidget(lblLabels[70], 0, 2);
    g->addWidget(cmbWarehouse, 0, 3);
    g->addWidget(chkFields[4], 0, 4);
    g->addWidget(chkFields[3], 0, 5);
    g->addWidget(lblLabels[20], 1, 0);
    g->addWidget(cmbComments, 1, 1, 1, 3);
    g->addWidget(cmdEditComments, 1, 4);
    g->addWidget(txtFields[19], 2, 0, 1, 6);
    txtFields[19]->setAccessibleName(QStringLiteral("Comments text"));
    g->addWidget(lblLabels[22], 3, 0);
    g->addWidget(txtFields[21], 3, 1, 1, 5);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    Frame3 = new QFrame(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto *t = new QGridLayout(Frame3);
    t->setContentsMargins(4, 0, 4, 0);
    t->setVerticalSpacing(2);
    const std::pair<int, int> totals[] = { { 11, 11 }, { 12, 12 }, { 13, 13 }, { 14, 14 }, { 15, 15 },
                                           { 16, 16 }, { 24, 24 }, { 23, 23 }, { 17, 17 }, { 18, 18 } };
    int r = 0;
    for (auto [labelIndex, box] : totals) {
        t->addWidget(lblLabels[labelIndex], r, 0);
        t->addWidget(txtFields[box], r++, 1);
    }
    // The tax items beside their taxes (shown by the kinds that choose them).
    t->addWidget(cmbTax[1], 5, 2);
    t->addWidget(cmbTax[2], 7, 2);
    t->addWidget(chkFields[0], r, 0);
    t->addWidget(chkFields[1], r++, 1);
    t->addWidget(chkFields[5], r, 0);
    t->addWidget(chkFields[6], r++, 1);
    cmdPaid = new QPushButton(QStringLiteral("Paid &Amount"), Frame3);
    cmdPaid->setObjectName(QStringLiteral("cmdPaid"));
    txtPaid = new QLineEdit(Frame3);
    txtPaid->setObjectName(QStringLiteral("txtPaid"));
    txtPaid->setEnabled(false);
    txtPaid->setAccessibleName(QStringLiteral("Paid Amount"));
    t->addWidget(cmdPaid, r, 0);
    t->addWidget(txtPaid, r++, 1);
    cmdShipped = new QPushButton(QStringLiteral("S&hipped"), Frame3);
    cmdShipped->setObjectName(QStringLiteral("cmdShipped"));
    txtReceived = new QLineEdit(Frame3);
    txtReceived->setObjectName(QStringLiteral("txtReceived"));
    txtReceived->setReadOnly(true);
    t->addWidget(lblLabels[40], r, 0);
    t->addWidget(txtReceived, r++, 1);
    t->addWidget(cmdShipped, r, 1);
    // Shown by the template, or for a stored sales order.
    for (QWidget *w : std::initializer_list<QWidget *> { chkFields[0], chkFields[1], chkFields[5], chkFields[6],
                                                         txtFields[18], lblLabels[18], cmdPaid, txtPaid,
                                                         cmdShipped, txtReceived, lblLabels[40] })
        w->hide();
    // Labels that only carry captions (grid headings, print texts).
    for (int index : { 6, 7, 8, 19, 30, 31, 32, 33, 34, 35, 36, 51, 52, 54, 55, 80 })
        lblLabels[index]->hide();
}

}  // namespace tiz::documents
