// Form_Load: reads the document and fills the window, apart from showing it.
#include "documents/frame/documenteditor.h"

#include "controls/statusline.h"
#include "core/connection/companysettings.h"
#include "core/connection/rememberedreads.h"
#include "core/fillers/combofillers.h"
#include "core/fillers/comboselection.h"
#include "core/fillers/templatecombo.h"
#include "core/numbering/numbering.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/numericconversion.h"
#include "core/values/rowrecheck.h"
#include "core/windows/applymainfont.h"
#include "core/windows/placement/screenfit.h"
#include "db/views/documentpaidquery.h"
#include "db/views/locationname.h"
#include "db/views/viewsql.h"
#include "documents/frame/documenttraits.h"
#include "documents/frame/newheaderrow.h"
#include "documents/frame/save/salessave.h"
#include "documents/frame/screen/storedscreentemplate.h"
#include "documents/frame/kindheader.h"
#include "documents/frame/party/partyheader.h"
#include "documents/frame/party/receivedamounts.h"
#include "documents/frame/save/linerewrite.h"
#include "documents/frame/totals/amountplaces.h"
#include "platform/db/connection.h"
#include "platform/grid/fieldbinder.h"
#include "platform/grid/gridview.h"
#include "platform/grid/numberpattern.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/registry/registrystore.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <stdexcept>

namespace tiz::documents {

namespace {

    // Placeholders of the number until a save gives the real one.
    const QString kNewNumber = QStringLiteral("novayanakladnaya");
    const QString kBlankNumber = QStringLiteral("novayanakladnay");

    // txtFields index -> header column, as the sales kinds bind them.
    const QList<BoundControl> kBoundBoxes = {
        { 0, "InvKey" }, { 1, "InvNomer" }, { 2, "Salesperson" }, { 3, "Date" }, { 4, "Terms" },
        { 5, "ShipTo1" }, { 6, "ShipTo2" }, { 7, "ShipTo3" }, { 8, "ShipTo4" }, { 9, "Notes" },
        { 10, "Customer" }, { 11, "DiscountProc" }, { 12, "Discount" }, { 13, "SubTotal" },
        { 14, "Shipping" }, { 15, "TaxRate" }, { 16, "Tax" }, { 17, "Total" }, { 18, "BalanceDue" },
        { 19, "Comments" }, { 20, "KeyCode" }, { 21, "Statement" }, { 22, "OrdNomer" }, { 23, "Tax2" },
        { 24, "TaxRate2" }, { 25, "BillAddress4" }, { 26, "BillAddress3" }, { 27, "BillAddress2" },
        { 28, "BillAddress1" }, { 29, "POrder" }, { 30, "BillAddress5" }, { 31, "ShipTo5" },
        { 32, "DateRequired" }, { 33, "DateShip" }, { 34, "FOB" },
    };
    const int kAmountBoxes[] = { 12, 13, 14, 16, 17, 18, 23 };
    const QList<BoundControl> kCheckColumns = { { 0, "CalcTax" },      { 1, "TaxShipping" },  { 2, "Serialized" },
                                                { 3, "TOBEPRINTED" },  { 4, "Tobeemailed" },  { 5, "CalcTax2" },
                                                { 6, "TaxShipping2" }, { 7, "ItemLocation" } };

    const QList<BoundControl> &boxesOf(const DocumentKind *kind)
    {
        return kind && kind->boxes ? *kind->boxes : kBoundBoxes;
    }

    const QList<BoundControl> &checksOf(const DocumentKind *kind)
    {
        return kind && kind->checks ? *kind->checks : kCheckColumns;
    }

    int toPixels(const QWidget &w, double twips)
    {
        const int dpi = w.logicalDpiX() > 0 ? w.logicalDpiX() : 96;
        return qRound(twips * dpi / 1440.0);
    }

    void copyEntries(const QComboBox &from, QComboBox &to)
    {
        to.clear();
        for (int i = 0; i < from.count(); ++i) {
            to.addItem(from.itemText(i), from.itemData(i));
            // A tax item's rate as stored goes with its entry.
            to.setItemData(i, from.itemData(i, core::EntryBox::kStoredFigureRole), core::EntryBox::kStoredFigureRole);
        }
    }

    double toTwips(const QWidget &w, int pixels)
    {
        const int dpi = w.logicalDpiX() > 0 ? w.logicalDpiX() : 96;
        return pixels * 1440.0 / dpi;
    }

}  // namespace

void DocumentEditor::fail(const QString &description)
{
    m_loadFailed = true;
    mbLoaded = true;
    // What was loaded stays in view.
    showHeader();
    SetChanged(false);
    QApplication::restoreOverrideCursor();
    if (!(m_readingBack && m_documentGone))
        ui::msgBox(description);
}

tiz::Value DocumentEditor::header(const QString &column) const
{
    if (!rs.isOpen() || rs.isEOF() || rs.isBOF())
        return {};
    return rs.value(column);
}

bool DocumentEditor::setHeader(const QString &column, const tiz::Value &value)
{
    return rs.setValue(column, value);
}

QString DocumentEditor::headerColumnOfBox(int index) const
{
    for (auto [box, column] : boxesOf(m_kind))
        if (box == index && column)
            return QString::fromLatin1(column);
    return {};
}

QString DocumentEditor::keyColumn() const
{
    return QString::fromLatin1(m_kind ? m_kind->keyColumn : "InvKey");
}

QString DocumentEditor::numberColumn() const
{
    return QString::fromLatin1(m_kind ? m_kind->numberColumn : "InvNomer");
}

const DocumentTraits &DocumentEditor::traits() const
{
    return m_kind ? traitsOf(*m_kind) : noKindTraits();
}

const LineColumns &DocumentEditor::lineColumns() const
{
    if (m_kind && m_kind->lineColumns)
        return *m_kind->lineColumns;
    const DocumentTraits &own = traits();
    return own.lineColumns ? *own.lineColumns : salesLineColumns();
}

namespace {

    // The kind's lists and template, read by every load of the kind.
    QString listReads(const QString &kind)
    {
        return QStringLiteral("editor lists/") + kind;
    }

    // A new document's own reads (its defaults, the next number, the empty
    // lines); the next number's check of last time has other values and
    // runs on its own.
    QString newDocumentReads(const QString &kind)
    {
        return QStringLiteral("editor new/") + kind;
    }

}  // namespace

// A session's first load of the kind knows its lists from the fillers; a
// later one adds what the kind's last load read besides (its template).
std::vector<db::BatchStep> DocumentEditor::kindListReads() const
{
    std::vector<db::BatchStep> reads = headerComboReads();
    if (m_kindHeader)
        core::RememberedReads::append(reads, m_kindHeader->listReads());
    if (const KindStrategies *own = traits().strategies; own && own->listReads)
        core::RememberedReads::append(reads, own->listReads(*this));
    core::RememberedReads::append(reads, core::RememberedReads::of(listReads(pbRegim)));
    return reads;
}

std::vector<db::BatchStep> DocumentEditor::storedDocumentReads(std::int64_t key, const QString &number,
                                                                std::optional<db::BatchStep> partyRead) const
{
    std::vector<db::BatchStep> reads = kindListReads();
    reads.push_back(headerRead(key));
    if (partyRead)
        reads.push_back(std::move(*partyRead));
    if (!number.trimmed().isEmpty()) {
        reads.push_back(linesRead(number));
        reads.push_back(headerRecheck().read(key));
    }
    if (m_kind->shippedTotal)
        reads.push_back(shippedRead(key));
    if (m_kind->paidView)
        reads.push_back(paidRead(key));
    if (traits().receivedBox)
        reads.push_back(ReceivedAmounts::query(key));
    if (m_kindHeader)
        for (db::BatchStep &read : m_kindHeader->storedReads(key))
            reads.push_back(std::move(read));
    return reads;
}

std::int64_t DocumentEditor::documentKey() const
{
    return modFunctions::ToLong(tiz::Value(pbInvKey)).value_or(0);
}

void DocumentEditor::readAheadDocument()
{
    if (!pbNew) {
        m_connection.readAhead(storedDocumentReads(documentKey(), pbInvNomer, std::nullopt));
        return;
    }
    // A new document's own reads the code knows before it runs them: the
    // empty lines, its paid sum, the company's shipping address and the
    // last numbers used; what a kind's load read last time besides comes
    // from the remembered reads.
    std::vector<db::BatchStep> reads = kindListReads();
    reads.push_back(headerRead(documentKey()));
    reads.push_back(linesRead(kNewNumber));
    if (traits().newShipToFromCompany)
        reads.push_back(companyShipToRead());
    if (m_kind->paidView)
        reads.push_back(paidRead(documentKey()));
    core::RememberedReads::append(reads, Module1::NextNumberReads(m_connection, m_kind->nextNumber));
    core::RememberedReads::append(reads, core::RememberedReads::of(newDocumentReads(pbRegim)));
    m_connection.readAhead(reads);
}

// What the load reads that depends on the header and the lists read before
// (the template the document shows, its party and, stored, its lines): sent
// in one exchange.
void DocumentEditor::readAheadDependent()
{
    std::vector<db::BatchStep> reads;
    const auto templateKey
        = modFunctions::ToLong(Module1::FieldNum(header(QStringLiteral("TemplateKey")))).value_or(0);
    if (templateKey > 0)
        reads.push_back(storedScreenTemplateRead(templateKey));
    if (m_party)
        if (std::optional<db::BatchStep> read = m_party->storedRead())
            reads.push_back(std::move(*read));
    reads.push_back(linesRead(pbInvNomer));
    if (!pbNew)
        reads.push_back(headerRecheck().read(documentKey()));
    if (const KindStrategies *own = traits().strategies; own && own->dependentReads)
        for (db::BatchStep &read : own->dependentReads(*this))
            reads.push_back(std::move(read));
    m_connection.readAhead(reads);
}

// A stored document another clerk saved between the reads of its header
// and of its lines is read again, whole; one changed at every read is
// told.
bool DocumentEditor::Form_Load()
{
    for (int read = 1;; ++read) {
        const LoadOutcome outcome = loadOnce(read < core::RowRecheck::kMostReads);
        if (outcome != LoadOutcome::ChangedWhileRead)
            return outcome == LoadOutcome::Loaded;
        rs.close();
        rsD.close();
    }
}

DocumentEditor::LoadOutcome DocumentEditor::loadOnce(bool readAgainIfChanged)
{
    mbLoaded = false;
    m_loadFailed = false;
    m_documentGone = false;
    mbCurrent_Form = pbRegim;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const DocumentKind *kind = findDocumentKind(pbRegim);
        if (!kind)
            throw std::runtime_error("The document kind \"" + pbRegim.toStdString() + "\" has no editor.");
        adoptKind(*kind);
        restorePlacement();
        applyKind();
        if (m_kindHeader)
            m_kindHeader->beginLoad();
        readAheadDocument();
        // The document's own reads and the kind's lists are recorded apart:
        // the lists serve every load of the kind, the rest a new document.
        using core::RememberedReads;
        std::vector<db::BatchStep> documentReads = RememberedReads::during(m_connection, [this] {
            openHeader();
            if (m_kindHeader)
                m_kindHeader->reconcileKind();
            chkCalcPrice->setChecked(Module1::FieldText(header(QStringLiteral("Payment"))).toText()
                                     == QLatin1String("Y"));
            if (pbNew && traits().newShipToFromCompany)
                shipToCompany();
        });
        bindHeader();
        std::vector<db::BatchStep> kindReads = RememberedReads::during(m_connection, [this] {
            fillHeaderCombos();
            if (m_kindHeader)
                m_kindHeader->fillLists();
            if (const KindStrategies *own = traits().strategies; own && own->readLists)
                own->readLists(*this);
        });
        RememberedReads::append(documentReads,
                                RememberedReads::during(m_connection, [this] { readAfterHeaderCombos(); }));
        // Once the lines are open, as it recomputes the totals.
        if (pbCustomer > 0 && pbNew && m_party && !m_party->takePresetParty(pbCustomer))
            throw std::runtime_error("The new document could not take what its preset party brings.");
        if (pbNew || !traits().recalcStoredAtLoad)
            SetChanged(false);
        else
            RecalcTotals();
        mbTrackChanges = true;
        Module1::ApplyMainFont(this);
        QFont title = lblCaption->font();
        title.setPointSize(14);
        lblCaption->setFont(title);
        if (m_kindHeader)
            m_kindHeader->beforeTemplate();
        RememberedReads::append(kindReads, RememberedReads::during(m_connection, [this] { ApplyScreenTemplate(); }));
        RememberedReads::remember(listReads(pbRegim), std::move(kindReads));
        if (pbNew)
            RememberedReads::remember(newDocumentReads(pbRegim), std::move(documentReads));
        m_connection.readAhead({});  // what the load did not use is not kept
        SetChanged(false);
        mbLoaded = true;
        QApplication::restoreOverrideCursor();
        return LoadOutcome::Loaded;
    } catch (const ChangedWhileRead &) {
        if (readAgainIfChanged) {
            m_connection.readAhead({});
            QApplication::restoreOverrideCursor();
            return LoadOutcome::ChangedWhileRead;
        }
        fail(QStringLiteral("The document is being changed by another user: it could not be read as one. Open it "
                            "again in a moment."));
        return LoadOutcome::Failed;
    } catch (const std::exception &error) {
        fail(QString::fromUtf8(error.what()));
        return LoadOutcome::Failed;
    }
}

void DocumentEditor::restorePlacement()
{
    // A reload after a save keeps the window where the user has it; a size
    // below the layout's least would squeeze the grid away.
    if (isVisible())
        return;
    const bool stored = m_kind->storesPlacement;
    const QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    auto twips = [this, stored](const QString &key, double fallback) {
        bool ok = false;
        // A kind that keeps no placement opens where its design puts it.
        const double value
            = stored ? registry::RegistryStore::value(pbRegim + key, {}).trimmed().toDouble(&ok) : 0;
        return ok ? value : fallback;
    };
    const double top = twips(QStringLiteral("Top"), main ? toTwips(*this, main->y()) : 0);
    const double left = twips(QStringLiteral("Left"), main ? toTwips(*this, main->x()) + 500 : 500);
    // A first opening takes the screen's room: the lines want the height.
    const QSize room = core::ScreenFit::roomFor(*this);
    resize(qMax(toPixels(*this, twips(QStringLiteral("Width"), toTwips(*this, room.width()))), 200),
           qMax(toPixels(*this, twips(QStringLiteral("Height"), toTwips(*this, room.height()))), 200));
    move(toPixels(*this, left), toPixels(*this, top));
    core::ScreenFit::fit(*this);
}

void DocumentEditor::storePlacement()
{
    if (isMinimized() || !m_kind || !m_kind->storesPlacement)
        return;
    const std::pair<const char *, int> values[] = { { "Top", y() }, { "Left", x() }, { "Width", width() },
                                                    { "Height", height() } };
    for (auto [key, pixels] : values)
        registry::RegistryStore::setValue(pbRegim + QLatin1String(key), QString::number(toTwips(*this, pixels)));
}

void DocumentEditor::applyKind()
{
    setProperty("helpContext", m_kind->helpContext);
    setWindowTitle(QString::fromUtf8(m_kind->windowCaption));
    if (m_kind->title)
        lblCaption->setText(QString::fromUtf8(m_kind->title));
    lblLabels[1]->setText(QString::fromUtf8(m_kind->numberLabel));
    for (const char *name : m_kind->hiddenControls)
        if (QWidget *w = control(QString::fromLatin1(name)))
            w->hide();
    for (const LabelCaption &relabel : m_kind->relabels)
        lblLabels[relabel.label]->setText(QString::fromUtf8(relabel.caption));
    if (m_kind->background) {
        const std::uint32_t bgr = *m_kind->background;
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
        setPalette(palette);
        setAutoFillBackground(true);
    }
}

db::BatchStep DocumentEditor::headerRead(std::int64_t key) const
{
    return { QStringLiteral("select * from %1 where %2 = ?").arg(QLatin1String(m_kind->headerTable), keyColumn()),
             { tiz::Value(static_cast<long long>(key)) } };
}

void DocumentEditor::openHeader()
{
    const db::BatchStep read = headerRead(documentKey());
    if (!rs.open(m_connection, read.sql, read.values, db::LockType::Optimistic))
        throw std::runtime_error(m_connection.errors().value(0).description.toStdString());
    rs.setUpdateTarget(QString::fromLatin1(m_kind->headerTable), keyColumn());
    mbCalcAllowed = false;
    mbTrackChanges = false;
    if (pbNew) {
        setNewRowDefaults();
        if (const KindStrategies *own = traits().strategies; own && own->newDocument)
            own->newDocument(*this);
        if (traits().newTaxDefaults)
            ReadTaxDefaults();
    }
    else if (rs.isEOF()) {
        m_documentGone = true;
        throw std::runtime_error("The document is no longer in the database.");
    }
}

// What the load reads once the header and its lists are in: the number,
// the party, the lines (with the header again after them) and the sums.
void DocumentEditor::readAfterHeaderCombos()
{
    if (m_kindHeader)
        m_kindHeader->afterHeaderCombos();
    readPrintOption();
    proposeNumber();
    if (pbCustomer > 0 && pbNew) {
        setHeader(QString::fromLatin1(traits().partyColumn), pbCustomer);
        if (traits().presetPartyLocks) {
            cmdCustomer->setEnabled(false);
            txtCustomNomer->setEnabled(false);
        }
    }
    readAheadDependent();
    if (m_party)
        m_party->showParty();
    showHeader();
    openLines();
    recheckHeader();
    if (const KindStrategies *own = traits().strategies; own && own->linesOpened)
        own->linesOpened(*this);
    readShipped();
    readReceived();
    readPaid();
}

core::RowRecheck DocumentEditor::headerRecheck() const
{
    return core::RowRecheck(QString::fromLatin1(m_kind->headerTable), keyColumn());
}

// A stored document's header read again after its lines: the window shows
// no header with lines that are not its own.
void DocumentEditor::recheckHeader()
{
    if (pbNew)
        return;
    switch (headerRecheck().check(m_connection, rs, documentKey())) {
    case core::RowRecheck::Outcome::Same:
        return;
    case core::RowRecheck::Outcome::Gone:
        m_documentGone = true;
        throw std::runtime_error("The document is no longer in the database.");
    case core::RowRecheck::Outcome::Changed:
        throw ChangedWhileRead();
    case core::RowRecheck::Outcome::Failed:
        break;
    }
    // A failed read again is never an empty message.
    const QString reason = m_connection.errors().value(0).description;
    throw std::runtime_error(
        (reason.isEmpty() ? QStringLiteral("The document could not be read again.") : reason).toStdString());
}

void DocumentEditor::setNewRowDefaults()
{
    addNewHeaderRow(rs);
}

void DocumentEditor::bindHeader()
{
    // The boxes take the row once its load-time values are written
    // (showHeader): each write would otherwise refresh every box.
    m_binder->setRecordset(nullptr);
    for (auto [index, column] : boxesOf(m_kind)) {
        if (!column)
            continue;
        if (std::find(std::begin(kAmountBoxes), std::end(kAmountBoxes), index) != std::end(kAmountBoxes))
            AmountPlaces::bind(*m_binder, txtFields[index], QString::fromLatin1(column));
        else
            m_binder->bind(txtFields[index], QString::fromLatin1(column));
    }
    List1->clear();
    List1->addItems({ QStringLiteral("Yes"), QStringLiteral("No") });
    for (auto [index, column] : checksOf(m_kind))
        if (column)
            m_binder->bind(chkFields[index], QString::fromLatin1(column));
}

void DocumentEditor::showHeader()
{
    if (m_binder->recordset() == &rs || !rs.isOpen())
        return;
    m_binder->setRecordset(&rs);
    m_binder->revert();
}

void DocumentEditor::selectColumn(QComboBox *combo, const QString &column)
{
    // A kind's table without the column: the combo chooses nothing.
    if (rs.fieldIndex(column) < 0)
        return;
    tiz::Value key = Module1::FieldNum(header(column));
    Module1::SelectComboItem(combo, key);
}

// The header's lists, each with the kinds that show it, the query its
// filler runs and the fill (the row's value chosen): the load reads every
// query ahead, then fills.
const std::vector<DocumentEditor::HeaderList> &DocumentEditor::headerLists()
{
    // Work orders and transfers have no terms, shipping or tax item boxes.
    using E = const DocumentEditor &;
    static const auto sales = [](E e) { return !e.traits().movesStock; };
    static const auto salesCombos = [](E e) { return e.traits().salesCombos; };
    static const auto always = [](E) { return true; };
    static const std::vector<HeaderList> lists = {
        { [](E e) { return sales(e) && e.m_kind->terms == TermsSource::PaymentMethods; },
          [](E) { return Module1::PaymentMethodComboRead(); },
          [](DocumentEditor &e) {
              e.requireFilled(Module1::FillPaymentMethodCombo(e.m_connection, e.cmbPaymentTerms));
              e.selectColumn(e.cmbPaymentTerms, QStringLiteral("TermPkey"));
          } },
        { [](E e) { return sales(e) && e.m_kind->terms != TermsSource::PaymentMethods; },
          [](E) { return Module1::TermsComboRead(); },
          [](DocumentEditor &e) {
              e.requireFilled(Module1::FillTermsCombo(e.m_connection, e.cmbPaymentTerms));
              e.selectColumn(e.cmbPaymentTerms, QString::fromLatin1(e.traits().termsKeyColumn));
          } },
        { [](E e) { return sales(e) && e.m_kind->terms != TermsSource::PaymentMethods; },
          [](E) { return Module1::ShipViaComboRead(); },
          [](DocumentEditor &e) {
              e.requireFilled(Module1::FillShipViaCombo(e.m_connection, e.cmbShipVia));
              e.selectColumn(e.cmbShipVia, QStringLiteral("ShipMethod"));
          } },
        { salesCombos, [](E) { return Module1::CommentsComboRead(); },
          [](DocumentEditor &e) { e.requireFilled(Module1::FillCommentsCombo(e.m_connection, e.cmbComments)); } },
        { always, [](E) { return Module1::LocationComboRead(0); },
          [](DocumentEditor &e) {
              e.requireFilled(Module1::FillLocationCombo(e.m_connection, e.cmbWarehouse, 0, false));
              if (e.pbNew && e.traits().newLocationOne)
                  e.setHeader(QStringLiteral("Warehouse"), 1);
              e.selectColumn(e.cmbWarehouse, QStringLiteral("Warehouse"));
          } },
        { always, [](E e) { return Module1::GroupComboRead(QString::fromLatin1(e.m_kind->groupTable)); },
          [](DocumentEditor &e) {
              e.requireFilled(Module1::FillGroupCombo(e.m_connection, e.cmbGroup,
                                                      QString::fromLatin1(e.m_kind->groupTable), QString()));
              e.m_binder->bind(e.cmbGroup, QStringLiteral("KeyCode"));
          } },
        { salesCombos, [](E) { return Module1::TaxCodeComboRead(); },
          [](DocumentEditor &e) {
              e.requireFilled(Module1::FillTaxCodeCombo(e.m_connection, e.cmbTaxCustomer));
              e.selectColumn(e.cmbTaxCustomer, QStringLiteral("TaxCodeCust"));
          } },
        { sales, [](E) { return Module1::TaxItemComboRead(); },
          [](DocumentEditor &e) {
              int width = 0;
              e.requireFilled(Module1::FillTaxItemCombo(e.m_connection, e.cmbTax[1], width));
              // Both tax boxes offer the same list: one read serves the two.
              copyEntries(*e.cmbTax[1], *e.cmbTax[2]);
              e.selectColumn(e.cmbTax[1], QStringLiteral("TaxCode"));
              e.selectColumn(e.cmbTax[2], QStringLiteral("TaxCode2"));
          } },
        // ListWarehouse is filled with the item's stock each time it opens.
        { always, [](E e) { return Module1::TemplateComboRead(e.pbRegim); },
          [](DocumentEditor &e) {
              e.requireFilled(Module1::FillTemplateCombo(e.m_connection, e.cmbTemplate, e.pbRegim));
              e.selectColumn(e.cmbTemplate, QStringLiteral("TemplateKey"));
              // Key 0 selects "<Add new>": that is no template either.
              if (e.cmbTemplate->currentIndex() < 2 && e.cmbTemplate->count() > 2) {
                  e.cmbTemplate->setCurrentIndex(2);
                  e.setHeader(QStringLiteral("TemplateKey"), e.cmbTemplate->itemData(2).toInt());
              }
          } },
        { always, [](E) { return Module1::StatusComboRead(); },
          [](DocumentEditor &e) {
              e.requireFilled(Module1::FillStatusCombo(e.m_connection, e.cmbStatus));
              e.selectColumn(e.cmbStatus, QStringLiteral("Status"));
              // The status handler has no load guard: the document opens in its colour.
              e.cmbStatus_Click();
          } },
    };
    return lists;
}

void DocumentEditor::requireFilled(bool filled) const
{
    if (!filled)
        throw std::runtime_error(m_connection.errors().value(0).description.toStdString());
}

std::vector<db::BatchStep> DocumentEditor::headerComboReads() const
{
    std::vector<db::BatchStep> reads;
    for (const HeaderList &list : headerLists())
        if (list.shown(*this))
            reads.push_back(list.read(*this));
    return reads;
}

void DocumentEditor::fillHeaderCombos()
{
    if (m_kind->txnType)
        setHeader(QStringLiteral("TxnType"), *m_kind->txnType);
    for (const HeaderList &list : headerLists())
        if (list.shown(*this))
            list.fill(*this);
}

void DocumentEditor::proposeNumber()
{
    pbInvNomer = Module1::FieldText(header(numberColumn())).toText();
    if (pbInvNomer.isEmpty())
        pbInvNomer = kBlankNumber;
    m_proposedNumber.clear();
    if (!pbNew)
        return;
    pbInvNomer = kNewNumber;
    const std::optional<QString> number = m_kind->nextNumber(m_connection);
    if (!number)
        throw std::runtime_error(m_connection.errors().value(0).description.toStdString());
    setHeader(numberColumn(), *number);
    m_proposedNumber = *number;
}

db::BatchStep DocumentEditor::linesRead(const QString &number) const
{
    if (const char *own = traits().linesQuery)
        return { QString::fromLatin1(own), { tiz::Value(number) } };
    const QString table = QString::fromLatin1(m_kind->lineTable);
    QStringList columns;
    for (const char *c : { "InvKey", "InvDetKey", "ProductCode", "Description", "Taxable", "Quantity", "UnitPrice",
                           "Extention", "ProductKey", "InvNomer", "Serial" })
        columns << QStringLiteral("%1.%2 AS %2").arg(table, QLatin1String(c));
    columns << LocationName::shownSql() + QStringLiteral(" AS Location")
            << QStringLiteral("Vendor.FullName AS Vendor");
    for (const char *c : { "OrdDetKey", "Warehouse", "VendorK", "ItemType", "PrintItemsGroup", "Warranty" })
        columns << QStringLiteral("%1.%2 AS %2").arg(table, QLatin1String(c));
    // The kind's own line columns ride along unseen, so that each stays
    // with its line wherever the clerk moves it.
    if (m_kind->lineColumns) {
        const QList<const char *> &sales = salesLineColumns().columns;
        for (const char *c : m_kind->lineColumns->columns)
            if (std::none_of(sales.begin(), sales.end(), [c](const char *own) { return qstricmp(own, c) == 0; }))
                columns << QStringLiteral("%1.%2 AS %2").arg(table, QLatin1String(c));
    }
    return { QStringLiteral("SELECT %1 FROM (%2 LEFT JOIN Warehouse ON %2.Warehouse = Warehouse.PKey)"
                                       " LEFT JOIN Vendor ON %2.VendorK = Vendor.VendorKey"
                                       " WHERE %2.InvNomer = ? ORDER BY %2.InvDetKey")
                 .arg(columns.join(QStringLiteral(", ")), table),
             { tiz::Value(number) } };
}

void DocumentEditor::openLines()
{
    const QString table = QString::fromLatin1(m_kind->lineTable);
    const db::BatchStep read = linesRead(pbInvNomer);
    if (!rsD.open(m_connection, read.sql, read.values, db::LockType::BatchOptimistic))
        throw std::runtime_error(m_connection.errors().value(0).description.toStdString());
    rsD.setUpdateTarget(table, QString::fromLatin1(m_kind->lineKeyColumn));
    m_save->linesRead();
    // The row headers measure their rows for a width: a grid not shown yet
    // leaves that until it is, so a print-only load never pays it.
    QHeaderView *rowHeaders = grdDataGrid->verticalHeader();
    const bool measureLater = !grdDataGrid->isVisible() && !rowHeaders->isHidden();
    if (measureLater)
        rowHeaders->hide();
    m_lines->setRecordset(&rsD);
    // Columns and row height set before the grid meets the rows: each is
    // then applied once, not once per change and row.
    setGridColumnsAtLoad();
    grdDataGrid->setRowHeightTwips(250);
    grdDataGrid->setRecordsetModel(m_lines);
    // The description takes the width the other columns leave.
    grdDataGrid->setSpareWidthColumn(m_lines->columnOf(QStringLiteral("Description")));
    if (measureLater)
        rowHeaders->show();
    if (traits().lineLocationsLockCombo && Module1::NumOrZero(header(QStringLiteral("ItemLocation"))) != 0)
        cmbWarehouse->setEnabled(false);
    if (pbNew) {
        rsD.addNew();
        rsD.setValue(QStringLiteral("ProductCode"), QStringLiteral(" "));
        rsD.setValue(QStringLiteral("Description"), QStringLiteral(" "));
        rsD.setValue(QStringLiteral("Taxable"), QString::fromLatin1(traits().newLineTaxable));
        rsD.setValue(numberColumn(), header(numberColumn()));
    }
}

// Only invoices and sales receipts name a sales order in OrdKey.
db::BatchStep DocumentEditor::shippedRead(std::int64_t key) const
{
    return { QStringLiteral("SELECT %1 AS Received FROM Invoice WHERE OrdKey = ?"
                            " AND TxnType IN (0, 1) AND (Status < 2 OR Status IS NULL)")
                 .arg(ViewSql(m_connection.engine()).moneySum(QStringLiteral("Total"))),
             { tiz::Value(static_cast<long long>(key)) } };
}

// What the document's applications paid, as the kind's balance view sums
// them (it sums those of every document), whatever the document's status:
// the editor shows it while the status it holds counts (showPaid).
db::BatchStep DocumentEditor::paidRead(std::int64_t key) const
{
    QString sql = ModuleSQL::DocumentAppliedQuery(m_connection.engine(), QString::fromLatin1(m_kind->paidView));
    if (sql.isEmpty())
        sql = QStringLiteral("select Paid from %1 Where InvKey = ?").arg(QLatin1String(m_kind->paidView));
    return { sql, { tiz::Value(static_cast<long long>(key)) } };
}

void DocumentEditor::readShipped()
{
    if (!m_kind->shippedTotal || pbNew)
        return;
    const db::BatchStep read = shippedRead(documentKey());
    if (!rsSold.open(m_connection, read.sql, read.values))
        throw std::runtime_error(m_connection.errors().value(0).description.toStdString());
    const double received = Module1::NumOrZero(Module1::NullToZero(rsSold.value(0)));
    txtReceived->setText(grid::NumberPattern(Module1::gAmountFormat).format(received));
    for (QWidget *w : std::initializer_list<QWidget *> { txtReceived, lblLabels[40], cmdShipped })
        w->show();
    if (received != 0) {
        cmdCustomer->setEnabled(false);
        txtCustomNomer->setEnabled(false);
        StatusBar1->setStext(QStringLiteral("You already have sold under this Order "));
    }
}

void DocumentEditor::readPaid()
{
    m_appliedPaid = 0;
    if (m_kind->paidView) {
        const db::BatchStep read = paidRead(documentKey());
        if (!rsPaid.open(m_connection, read.sql, read.values))
            throw std::runtime_error(m_connection.errors().value(0).description.toStdString());
        if (!rsPaid.isEOF())
            m_appliedPaid = Module1::NumOrZero(Module1::NullToZero(rsPaid.value(0)));
    }
    showPaid();
    mbCalcAllowed = true;
}

void DocumentEditor::retakeAmounts(int formerDecimals)
{
    QList<QLineEdit *> boxes;
    for (const int index : kAmountBoxes)
        if (QLineEdit *box = txtFields.value(index))
            boxes << box;
    AmountPlaces::retake(*m_binder, boxes, m_lines, formerDecimals);
    RecalcTotals();
    showPaid();
    grdDataGrid->viewport()->update();
}

void DocumentEditor::showPaid()
{
    // The balance is Total less this box: a document whose status the view
    // leaves out is saved, shown and printed with nothing paid.
    const bool counted = !m_kind->paidView
        || ModuleSQL::PaidCountsAtStatus(QString::fromLatin1(m_kind->paidView), header(QStringLiteral("Status")));
    const double paid = counted ? m_appliedPaid : 0;
    txtPaid->setText(grid::NumberPattern(Module1::gAmountFormat).format(paid));
    if (paid != 0) {
        cmdCustomer->setEnabled(false);
        txtCustomNomer->setEnabled(false);
        StatusBar1->setStext(QStringLiteral("This %1 was already paid").arg(QLatin1String(m_kind->paidNoun)));
    }
}

}  // namespace tiz::documents
