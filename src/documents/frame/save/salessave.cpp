#include "documents/frame/save/salessave.h"

#include "core/connection/companysettings.h"
#include "core/settings/globals.h"
#include "core/settings/modini.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/numericconversion.h"
#include "core/numbering/numbering.h"
#include "core/windows/dialogs/messages.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/documentkind.h"
#include "documents/frame/save/numbers/counterraise.h"
#include "documents/frame/save/deleteddocument.h"
#include "documents/frame/save/holds/documentnames.h"
#include "documents/frame/save/numbers/documentnumbers.h"
#include "documents/frame/save/linerewrite.h"
#include "documents/frame/save/numbers/numberdraws.h"
#include "documents/frame/save/otherclerkschange.h"
#include "documents/frame/save/ownbalance.h"
#include "documents/frame/documenttraits.h"
#include "documents/frame/party/partyheader.h"
#include "documents/frame/save/prepaymentmove.h"
#include "documents/frame/save/receiptfollow.h"
#include "documents/frame/save/holds/stockitemshold.h"
#include "documents/frame/save/holds/typeditems.h"
#include "platform/db/connection.h"
#include "platform/db/failuremessages.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/grid/fieldbinder.h"
#include "platform/grid/gridview.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace tiz::documents {

namespace {

    // The hourglass while the save works; the normal pointer for questions
    // and whenever the save ends.
    class BusyPointer
    {
    public:
        BusyPointer() { busy(); }
        ~BusyPointer() { normal(); }
        void busy()
        {
            if (!m_busy)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            m_busy = true;
        }
        void normal()
        {
            if (m_busy)
                QApplication::restoreOverrideCursor();
            m_busy = false;
        }

    private:
        bool m_busy = false;
    };

    void focus(QWidget *box)
    {
        if (box && box->isVisible() && box->isEnabled())
            box->setFocus(Qt::OtherFocusReason);
    }

}  // namespace

// What one save collects before it writes.
struct SalesSave::Work
{
    QString number;
    std::optional<QString> storedNumber;  // the lines' number as loaded
    std::int64_t ownKey = 0;              // 0: never stored
    LineRewrite lines;
    std::optional<std::vector<std::int64_t>> loadedKeys;  // kinds whose lines receipts name
    TypedItems items;
    PrepaymentMove prepayments;
    std::int64_t newKey = 0;
};

SalesSave::SalesSave(DocumentEditor &editor) : m_editor(editor) {}

SalesSave::~SalesSave() = default;

void SalesSave::install()
{
    QObject::connect(m_editor.cmdUpdate, &QPushButton::clicked, &m_editor, [this] { m_editor.cmdUpdate_Click(); });
    if (auto *bar = m_editor.findChild<QMenuBar *>(QStringLiteral("MenuBar")))
        for (QAction *menu : bar->actions())
            if (menu->menu() && menu->text() == QLatin1String("&File"))
                for (QAction *entry : menu->menu()->actions())
                    if (entry->text() == QLatin1String("&Save"))
                        QObject::connect(entry, &QAction::triggered, &m_editor, [this] { m_editor.cmdUpdate_Click(); });
}

void SalesSave::linesRead()
{
    m_prepaymentAnswer.reset();
    const DocumentEditor &e = m_editor;
    m_linesAsRead = e.pbNew ? LinesAsRead() : LinesAsRead::fromRecordset(e.rsD, e.lineColumns());
}

QString SalesSave::word() const
{
    return QString::fromLatin1(m_editor.kind()->numberNoun);
}

bool SalesSave::run()
{
    DocumentEditor &e = m_editor;
    // A document that did not load whole is never written over the stored one.
    if (!e.kind() || !e.rs.isOpen() || e.m_loadFailed)
        return false;
    BusyPointer pointer;
    const int rememberedRow = e.rsD.isOpen() && !e.rsD.isEOF() ? e.rsD.currentRow() : -1;
    // A save whose answer never came is looked for first: it is not stored twice.
    if (m_pending.isPending()) {
        bool stored = false;
        if (!settlePending(rememberedRow, 0, false, stored))
            return stored;
    }
    m_headerBefore.clear();
    const KindStrategies *checks = e.traits().strategies;
    // The number as the box shows it, before the boxes are taken.
    const QString shownNumber = e.txtFields[1]->text();
    if (!numberPresent() || !partyPresent() || (checks && checks->headerComplete && !checks->headerComplete(e))
        || !boxesNumeric() || !commitBoxes())
        return false;
    const DocumentTraits &traits = e.traits();
    Work work;
    work.ownKey = e.pbNew ? 0 : modFunctions::ToLong(tiz::Value(e.pbInvKey)).value_or(0);
    if (!e.pbNew)
        work.storedNumber = e.pbInvNomer;
    applyHeaderDefaults();
    const int gridRow = e.grdDataGrid->currentIndex().row();
    const double scrollY = gridRow < 1 ? 0 : e.grdDataGrid->rowViewportPosition(gridRow);
    stamp();
    const tiz::Value stampedEdit = e.header(QStringLiteral("DateEdit"));
    work.number = Module1::FieldText(e.header(e.numberColumn())).toText();
    const LineHeader lineHeader { e.header(e.numberColumn()), e.header(QStringLiteral("Warehouse")),
                                  Module1::NumOrZero(e.header(QStringLiteral("ItemLocation"))) != 0,
                                  e.header(QStringLiteral("Status")) };
    work.lines = LineRewrite::fromGrid(e.rsD, lineHeader, e.lineColumns());
    if (traits.strategies && traits.strategies->prepareLines)
        traits.strategies->prepareLines(e, work.lines);
    if (traits.receiptsFollowLines)
        work.loadedKeys = loadedLineKeys(work.lines.lines().size());
    if (traits.storesEmptyLine)
        work.lines.ensureOneLine(lineHeader);
    // The number is checked once the lines the kind's questions read are
    // known: what they read goes in the check's exchange.
    if (!numberFree(work, shownNumber)) {
        restoreHeader();
        return false;
    }
    pointer.normal();
    const bool asked = ask(work);
    pointer.busy();
    bool refused = false;
    const int decimals = Module1::gAmountDecimals;
    if (!asked || !store(work, refused)) {
        if (asked
            && m_pending.keepIfUnanswered(e.connection(), QString::fromLatin1(e.kind()->headerTable), e.keyColumn(),
                                          work.newKey, work.number, e.pbNew, stampedEdit)) {
            restoreHeader();
            bool stored = false;
            pointer.normal();
            settlePending(rememberedRow, scrollY, true, stored);
            return stored;
        }
        restoreHeader();
        pointer.normal();
        // Taken by a save that ended while this one's writes were under
        // way (found under the lock, after the header's look): the next is
        // drawn and the save made again, as the clerk pressed it.
        if (refused && drawAgain(work.number)) {
            ++m_drawsAtSave;
            const bool stored = run();
            m_drawsAtSave = 0;
            return stored;
        }
        m_draws.clear();
        // The company's amount decimals changed under the save: the
        // document is taken at them, for the user to look over.
        if (Module1::gAmountDecimals != decimals)
            e.retakeAmounts(decimals);
        if (refused)
            refuseTakenNumber();
        else if (asked || !work.items.declined())
            reportFailure();
        // Declined by the user: the window stays as it was, to be saved.
        return false;
    }
    const PrepaymentSource *source = prepaymentSource();
    const bool nothingMoved = source && work.prepayments.nothingLeftToMove();
    const QString orderNumbers
        = source ? Module1::FieldText(e.header(QString::fromLatin1(source->orderNumberColumn))).toText() : QString();
    // The number drawn is told before the read-back, which may find the
    // document deleted already: what happened is told in its order.
    if (const QString drawn = m_draws.storedMessage(documentNoun(*e.kind()), work.number); !drawn.isEmpty()) {
        pointer.normal();
        ui::msgBox(drawn, ui::vbOKOnly | ui::vbInformation);
        pointer.busy();
    }
    takeStored(work.newKey, work.number, rememberedRow, scrollY, work.lines.lines().size());
    if (nothingMoved) {
        pointer.normal();
        ui::msgBox(work.prepayments.nothingLeftMessage(orderNumbers, work.number), ui::vbOKOnly | ui::vbInformation);
    }
    return true;
}

// The document is stored: the editor shows it as stored.
void SalesSave::takeStored(std::int64_t key, const QString &number, int rememberedRow, double scrollY,
                           std::size_t linesStored)
{
    DocumentEditor &e = m_editor;
    e.pbInvKey = QString::number(key);
    e.pbNew = false;
    e.mbLineAdded = false;
    e.SetChanged(false);
    e.mbTrackChanges = false;
    e.pbInvNomer = number.trimmed();
    e.pbNeedSave = true;
    readBack(rememberedRow, scrollY, linesStored);
}

// Looks whether the save whose commit got no answer stored the document.
// True when the save pressed now may go on: it was not stored. `stored`: it
// was, and the editor now shows it so. Otherwise the clerk is told (not
// stored, when `rightAfterSave`; not known yet) and the document stays
// open, still to be saved.
bool SalesSave::settlePending(int rememberedRow, double scrollY, bool rightAfterSave, bool &stored)
{
    const PendingSave::Step step = m_pending.settle(
        m_editor.connection(), rightAfterSave,
        [&](std::int64_t key, const QString &number) { takeStored(key, number, rememberedRow, scrollY, 0); },
        [this] { m_editor.SetChanged(true); });
    stored = step == PendingSave::Step::Stored;
    return step == PendingSave::Step::GoOn;
}

bool SalesSave::numberPresent()
{
    if (!m_editor.txtFields[1]->text().trimmed().isEmpty())
        return true;
    QApplication::restoreOverrideCursor();
    const char *own = m_editor.traits().numberMissing;
    ui::msgBox(own ? QString::fromLatin1(own) : QStringLiteral("You must enter a ") + word() + QStringLiteral(" Number"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    focus(m_editor.txtFields[1]);
    return false;
}

// A kind that needs a party refuses a document without one.
bool SalesSave::partyPresent()
{
    const char *missing = m_editor.traits().partyMissing;
    if (!missing || !m_editor.txtCustomNomer->text().trimmed().isEmpty())
        return true;
    QApplication::restoreOverrideCursor();
    ui::msgBox(QString::fromLatin1(missing));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    focus(m_editor.txtFields[1]);
    return false;
}

// The row each line was loaded from (0: a new line).
std::vector<std::int64_t> SalesSave::loadedLineKeys(size_t lineCount) const
{
    const db::Recordset &lines = m_editor.rsD;
    const int keyColumn = lines.fieldIndex(QString::fromLatin1(m_editor.kind()->lineKeyColumn));
    std::vector<std::int64_t> loaded;
    loaded.reserve(lineCount);
    for (size_t row = 0; row < lineCount; ++row) {
        const tiz::Value key = keyColumn >= 0 ? lines.valueAt(int(row), keyColumn) : tiz::Value();
        loaded.push_back(key.isNumber() ? key.toInteger() : 0);
    }
    return loaded;
}

// Before any question: a number that is already taken is refused at once.
// The check that counts runs again under the write lock.
bool SalesSave::numberFree(Work &work, const QString &shownNumber)
{
    if (!numberFree(shownNumber, work.lines))
        return false;
    // Drawn anew: the lines go under the number drawn.
    const QString drawn = Module1::FieldText(m_editor.header(m_editor.numberColumn())).toText();
    if (drawn != work.number) {
        work.number = drawn;
        work.lines.renumber(drawn);
    }
    return true;
}

bool SalesSave::numberFree(const QString &number, const LineRewrite &lines)
{
    // Numbers that other rows of the table use as markers count as taken.
    const KindStrategies *own = m_editor.traits().strategies;
    if (own && own->numberReserved && own->numberReserved(number)) {
        QApplication::restoreOverrideCursor();
        refuseNumber();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return false;
    }
    DocumentNumbers numbers(m_editor.connection(), *m_editor.kind());
    // The kind's questions read what they need in the same exchange.
    if (own && own->readsBeforeAsk) {
        std::vector<db::BatchStep> reads = own->readsBeforeAsk(m_editor, lines);
        reads.push_back(numbers.takenRead(number));
        m_editor.connection().readAhead(reads);
    }
    const std::int64_t ownKey = m_editor.pbNew ? 0 : modFunctions::ToLong(tiz::Value(m_editor.pbInvKey)).value_or(0);
    // The linked order's payments, which the questions read, come along.
    std::optional<bool> taken = numbers.takenByOther(number, ownKey, prepaymentReads());
    // A proposed number another clerk took since: the next one is drawn.
    QString checked = number;
    while (taken && *taken && drawAgain(checked)) {
        checked = m_editor.proposedNumber();
        taken = numbers.takenByOther(checked, ownKey);
    }
    if (taken && !*taken)
        return true;
    m_draws.clear();
    QApplication::restoreOverrideCursor();
    if (taken)
        refuseTakenNumber();
    else
        reportFailure();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return false;
}

// The number is the one the program proposed, untouched by the clerk, and
// another clerk took it: the next is drawn past it and past the last number
// used, and shown, and the clerk is told once the document is stored. Each
// draw passes a number found stored, so the draws end. False when the
// number was typed or no other could be drawn.
bool SalesSave::drawAgain(const QString &taken)
{
    DocumentEditor &e = m_editor;
    if (!e.pbNew)
        return false;
    const std::optional<QString> next = m_draws.drawPast(taken, e.m_proposedNumber, [&e](const QString &past) {
        return Module1::NextNumberPast(e.connection(), e.kind()->nextNumber, past);
    });
    if (!next)
        return false;
    e.setHeader(e.numberColumn(), *next);
    e.txtFields[1]->setText(*next);
    e.m_proposedNumber = *next;
    return true;
}

// The number is another document's. A stored document another clerk
// deleted, whose number a new one took meanwhile, is told deleted (and kept
// as typed), not that its own number is taken.
void SalesSave::refuseTakenNumber()
{
    if (!m_editor.pbNew && storedRowGone()) {
        DeletedDocument deleted(m_editor);
        ui::msgBox(DeletedDocument::message());
        deleted.keepAsNew();
        return;
    }
    refuseNumber();
}

// Whether the stored document's row is gone; false when the lookup failed.
bool SalesSave::storedRowGone()
{
    DocumentEditor &e = m_editor;
    const std::int64_t key = modFunctions::ToLong(tiz::Value(e.pbInvKey)).value_or(0);
    if (key <= 0)
        return false;
    db::Statement row = e.connection().prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(e.keyColumn(), QLatin1String(e.kind()->headerTable)),
        db::Connection::StatementUse::Once);
    if (!row.isValid() || !row.exec({ tiz::Value(static_cast<long long>(key)) }))
        return false;
    const bool found = row.next();
    while (row.next()) {
    }
    return !row.failed() && !found;
}

void SalesSave::refuseNumber()
{
    const KindStrategies *own = m_editor.traits().strategies;
    const char *ownText = own ? own->numberTakenText : nullptr;
    const QString text = ownText ? QString::fromLatin1(ownText)
                             : QStringLiteral("Sorry, but this ") + word() + QStringLiteral(" Number already exists.");
    ui::msgBox(text + QLatin1Char('\r') + QStringLiteral(" Try to use a different Number."),
               ui::vbOKOnly, QString::fromLatin1(m_editor.traits().numberTakenTitle));
    focus(m_editor.txtFields[1]);
}

void SalesSave::reportFailure()
{
    const tiz::ProviderErrors errors = m_editor.connection().errors();
    // Another clerk deleted the document: what was typed stays, to be
    // stored as a new document.
    if (DeletedDocument deleted(m_editor); deleted.isGone()) {
        ui::msgBox(DeletedDocument::message());
        deleted.keepAsNew();
        return;
    }
    // Documents are not locked while open: another clerk saved this one
    // since it was read. The clerk is told what that clerk changed, and
    // what was typed stays, to be stored over it at the next Save.
    if (errors.value(0).number == db::Recordset::WriteConflictError) {
        m_editor.connection().clearErrors();
        OtherClerksChange change(m_editor);
        if (change.takeOver(m_linesAsRead)) {
            ui::msgBox(change.message(), ui::vbOKOnly | ui::vbExclamation);
            m_editor.SetChanged(true);
            return;
        }
        // The stored document could not be read: the conflict is told as
        // the program's sentence, with the reason the read failed.
        const QString reason = m_editor.connection().errors().value(0).description;
        ui::msgBox(OtherClerksChange::unreadMessage(documentNoun(*m_editor.kind()))
                   + (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason));
        m_editor.SetChanged(true);
        return;
    }
    QString description = errors.value(0).description;
    // Another user held the data, or the server was away: nothing of the
    // document was written and it can be saved as it stands.
    if (db::FailureMessages::mayTryAgain(errors))
        description += QStringLiteral("\n\nThe document is still open: press Save to store it.");
    ui::msgBox(description.isEmpty() ? QStringLiteral("The document could not be saved.") : description);
    // The document is still to be saved.
    m_editor.SetChanged(true);
}

// Boxes of number columns must hold numbers.
bool SalesSave::boxesNumeric()
{
    DocumentEditor &e = m_editor;
    for (int i = 1; i <= e.traits().numericBoxesLast; ++i) {
        const int field = e.rs.fieldIndex(e.headerColumnOfBox(i));
        if (field < 0)
            continue;
        const int type = int(e.rs.column(field).type);
        if (type < 2 || type >= 6 || Module1::IsNumeric(tiz::Value(e.txtFields[i]->text())))
            continue;
        const QString caption = e.label(i) ? e.label(i)->text() : QString();
        QApplication::restoreOverrideCursor();
        ui::msgBox(QStringLiteral("The ") + caption + QStringLiteral("  must be numeric"), ui::vbOKOnly, caption);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        focus(e.txtFields[i]);
        return false;
    }
    return true;
}

// What the user typed into the header boxes goes into the row.
bool SalesSave::commitBoxes()
{
    if (m_editor.m_binder->commit())
        return true;
    QApplication::restoreOverrideCursor();
    Module1::ShowErrorList(m_editor.connection().errors());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return false;
}

std::vector<db::BatchStep> SalesSave::namesRead(const LineRewrite &lines) const
{
    std::vector<db::BatchStep> reads;
    DocumentNames(m_editor, namedOrder(), lines, m_linesAsRead).sendWith(reads, m_editor.connection().engine());
    return reads;
}

bool SalesSave::namesStillThere(const LineRewrite &lines) const
{
    const DocumentNames names(m_editor, namedOrder(), lines, m_linesAsRead);
    return names.allThere(m_editor.connection());
}

void SalesSave::setRemembered(const QString &column, const tiz::Value &value)
{
    const bool seen = std::any_of(m_headerBefore.begin(), m_headerBefore.end(),
                                  [&column](const auto &entry) { return entry.first == column; });
    if (!seen)
        m_headerBefore.emplace_back(column, m_editor.header(column));
    m_editor.setHeader(column, value);
}

void SalesSave::applyHeaderDefaults()
{
    DocumentEditor &e = m_editor;
    const QString warehouse = QStringLiteral("Warehouse");
    if (Module1::NumOrZero(Module1::FieldNum(e.header(warehouse))) == 0)
        setRemembered(warehouse, 1);
    if (e.pbRegim.compare(QLatin1String("Invoice"), Qt::CaseInsensitive) == 0
        && e.txtFields[22]->text().trimmed().isEmpty())
        setRemembered(QStringLiteral("OrdKey"), -1);
    if (Module1::NumOrZero(Module1::FieldNum(e.header(warehouse))) == 0 || e.cmbWarehouse->currentText().isEmpty())
        setRemembered(warehouse, 1);
}

void SalesSave::stamp()
{
    setRemembered(QStringLiteral("UserKey"), tiz::Value(Module1::gUserKey));
    setRemembered(QStringLiteral("DateEdit"), tiz::Value(ui::clock().now()));
    // Only the kinds that calculate prices keep the switch.
    if (m_editor.rs.fieldIndex(QStringLiteral("Payment")) >= 0)
        setRemembered(QStringLiteral("Payment"),
                      m_editor.chkCalcPrice->isChecked() ? QStringLiteral("Y") : QStringLiteral(" "));
}

void SalesSave::restoreHeader()
{
    for (auto it = m_headerBefore.rbegin(); it != m_headerBefore.rend(); ++it)
        m_editor.setHeader(it->first, it->second);
    m_headerBefore.clear();
}

// Where the payments of a linked order are kept: only an invoice may name
// a sales order whose payments it takes; a kind of its own names its
// order's. nullptr: none.
const PrepaymentSource *SalesSave::prepaymentSource() const
{
    const KindStrategies *own = m_editor.traits().strategies;
    return m_editor.pbRegim.compare(QLatin1String("Invoice"), Qt::CaseInsensitive) == 0 ? &salesOrderPrepayments()
           : own                                                                        ? own->prepayments
                                                                                        : nullptr;
}

// The order the document names: the one whose payments it is offered, or
// one it is made from without them. nullptr: none.
const PrepaymentSource *SalesSave::namedOrder() const
{
    if (const PrepaymentSource *source = prepaymentSource())
        return source;
    const KindStrategies *own = m_editor.traits().strategies;
    return own && own->madeFrom ? own->madeFrom(m_editor) : nullptr;
}

// The key of the order the document names, whose payments it is offered.
std::optional<std::int64_t> SalesSave::linkedOrderKey() const
{
    const PrepaymentSource *source = prepaymentSource();
    if (!source)
        return std::nullopt;
    const tiz::Value key = m_editor.header(QString::fromLatin1(source->orderKeyColumn));
    if (key.isEmptyOrNull() || Module1::NumOrZero(key) <= 0)
        return std::nullopt;
    return Module1::FieldNum(key).toInteger();
}

// The read of the linked order's payments (none without one), sent ahead
// with the save's first reads.
std::vector<db::BatchStep> SalesSave::prepaymentReads() const
{
    const PrepaymentSource *source = prepaymentSource();
    const std::optional<std::int64_t> orderKey = linkedOrderKey();
    if (!source || !orderKey)
        return {};
    return { PrepaymentMove(*source).paymentsRead(*orderKey) };
}

// Every question of the save, before anything is written.
bool SalesSave::ask(Work &work)
{
    DocumentEditor &e = m_editor;
    db::Connection &connection = e.connection();
    connection.clearErrors();
    // A save made again under a number drawn anew asks nothing again: the
    // answers given at the press stand.
    if (m_drawsAtSave == 0)
        m_typedAnswers.clear();
    const Module1::MissingItemQuestion question = [this](const QString &message) {
        for (const auto &[asked, answer] : m_typedAnswers)
            if (m_drawsAtSave > 0 && asked == message)
                return answer;
        const Module1::MissingItemAnswer answer = m_typedItemQuestion(message);
        m_typedAnswers.emplace_back(message, answer);
        return answer;
    };
    // The order's payments stay read ahead through the typed items' look-ups.
    if (!work.lines.lines().empty() && !work.items.ask(connection, work.lines, question, prepaymentReads()))
        return false;
    const KindStrategies *own = e.traits().strategies;
    if (own && own->askBeforeWrite && !own->askBeforeWrite(e, work.lines))
        return false;
    const PrepaymentSource *source = prepaymentSource();
    if (!source)
        return true;
    work.prepayments = PrepaymentMove(*source);
    const std::optional<std::int64_t> orderKey = linkedOrderKey();
    if (!orderKey)
        return true;
    // Asked once per document: a later press (after a refusal) keeps the
    // answer given for the same order under the same number. A number the
    // save draws anew at the press takes the answer along: the clerk
    // answered for this document, whatever number it gets.
    const bool answeredForOrder = m_prepaymentAnswer && m_prepaymentAnswer->first == *orderKey;
    const bool sameNumber = m_drawsAtSave > 0 || m_prepaymentNumber == work.number.trimmed();
    const std::optional<bool> given = answeredForOrder && sameNumber ? std::optional<bool>(m_prepaymentAnswer->second)
                                                                    : std::nullopt;
    if (!work.prepayments.ask(connection, *orderKey,
                              Module1::FieldText(e.header(QString::fromLatin1(source->orderNumberColumn))).toText(),
                              work.number, given))
        return false;
    if (work.prepayments.asked()) {
        m_prepaymentAnswer = std::make_pair(*orderKey, work.prepayments.accepted());
        m_prepaymentNumber = work.number.trimmed();
    }
    return true;
}

// One transaction: added items, header, lines and moved payments first;
// the number is checked last, under its holds; on a server a new
// document's number is recorded as the last one used after the commit, so
// other clerks' saves of other numbers wait for nothing of this one's.
// `refused`: the number was taken meanwhile.
bool SalesSave::store(Work &work, bool &refused)
{
    DocumentEditor &e = m_editor;
    db::Connection &connection = e.connection();
    connection.clearErrors();
    m_lockRoundTrips = 0;
    try {
        db::Transaction transaction(connection);
        if (!transaction.isActive())
            return false;
        const KindStrategies *own = e.traits().strategies;
        const OwnBalance ownBalance(*e.kind());
        if (!work.items.add(connection, work.lines, QString::fromLatin1(e.traits().addedItemPrice),
                            own ? own->addedItemLineColumn : nullptr))
            return false;
        // What the document names anew is read from the header before its
        // row is written: written, the row reads as stored and nothing the
        // clerk changed would show as changed.
        const DocumentNames names(e, namedOrder(), work.lines, m_linesAsRead);
        if (!ownBalance.leaveOutOfRow(e.rs, e.pbNew) || !writeHeader(work, refused))
            return false;
        work.newKey = Module1::FieldNum(e.header(e.keyColumn())).toInteger();
        const QString lineTable = QString::fromLatin1(e.kind()->lineTable);
        std::vector<db::BatchStep> alongside;
        if (own && own->writesWithLines)
            alongside = own->writesWithLines(e, work.lines, work.newKey);
        // The items go in one key-ordered lock, as every writer of an
        // item's cost or stock takes them: ahead of the kind's writes of
        // item rows beside the lines when it has any (in their exchange),
        // else with the number.
        std::vector<db::BatchStep> hold
            = StockItemsHold::of(connection.engine(), *e.kind(), work.lines, m_linesAsRead,
                                 own && own->heldItems ? own->heldItems(e) : std::vector<std::int64_t>());
        // A stored document's number is held ahead of its items, as a new
        // one's is with its header.
        if (!e.pbNew) {
            std::vector<db::BatchStep> numberHold = DocumentNumbers(connection, *e.kind()).newNumberHold(work.number);
            hold.insert(hold.begin(), std::make_move_iterator(numberHold.begin()),
                        std::make_move_iterator(numberHold.end()));
        }
        const size_t heldFirst = alongside.empty() ? 0 : hold.size();
        if (heldFirst > 0)
            alongside.insert(alongside.begin(), std::make_move_iterator(hold.begin()),
                             std::make_move_iterator(hold.end()));
        if (!work.lines.write(connection, lineTable, work.storedNumber, m_linesAsRead, &alongside))
            return false;
        alongside.erase(alongside.begin(), alongside.begin() + std::ptrdiff_t(heldFirst));
        if (own && own->writtenWithLines && !own->writtenWithLines(e, alongside, work.newKey))
            return false;
        if (work.loadedKeys) {
            const ReceiptFollow follow(*work.loadedKeys, work.lines.previousKeys());
            if (!follow.apply(connection, lineTable, work.number))
                return false;
        }
        m_linesWritten = work.lines.linesWritten();
        if (own && own->writeWithSave && !own->writeWithSave(e, work.lines, work.newKey))
            return false;
        // The order's payments move once its row is held: the lock of what
        // the document names goes first in the same batch.
        const double balance = Module1::NumOrZero(Module1::FieldNum(e.header(QStringLiteral("BalanceDue"))));
        std::vector<db::BatchStep> kindWrites
            = work.prepayments.moves(work.newKey, work.number, e.header(QStringLiteral("Date")), balance);
        const size_t moveCount = kindWrites.size();
        if (heldFirst == 0)
            for (db::BatchStep &step : hold)
                kindWrites.push_back(std::move(step));
        if (own && own->writesWithNumber && !own->writesWithNumber(e, work.lines, m_linesAsRead, kindWrites))
            return false;
        // The balances follow the total and the moved payments, last.
        for (db::BatchStep &step : ownBalance.writes(connection.engine(), work.newKey, e.header(QStringLiteral("BalanceDue")),
                                                     work.prepayments.moved(work.newKey)))
            kindWrites.push_back(std::move(step));
        const size_t lockSteps = kindWrites.size();
        names.sendWith(kindWrites, connection.engine());
        const size_t firstMove = kindWrites.size() - lockSteps;
        const std::int64_t beforeLock = connection.roundTrips();
        // The number's check, under its holds (on a file a new document's
        // number is recorded with it). The kind's last writes go ahead of
        // it; the document's own row, stored above, does not count.
        const DocumentNumbers::Claim claim = DocumentNumbers(connection, *e.kind())
                                                 .claimAfter(work.number, work.newKey, e.pbNew, kindWrites);
        if (claim == DocumentNumbers::Claim::Failed || !names.allThere(connection))
            return false;
        if (claim != DocumentNumbers::Claim::Free) {
            refused = true;
            return false;
        }
        const std::vector<db::BatchStep> moved(kindWrites.begin() + std::ptrdiff_t(firstMove),
                                               kindWrites.begin() + std::ptrdiff_t(firstMove + moveCount));
        if (!work.prepayments.takeMoves(connection, moved, balance))
            return false;
        // A new document's number is recorded as the last one used once it
        // is stored, in the commit's round trip, where it is read back.
        CounterRaise raise = e.pbNew ? CounterRaise::afterCommitOf(connection, numberedTableOf(*e.kind()), work.number)
                                     : CounterRaise();
        std::vector<db::BatchStep> afterCommit = readBackReads(work.newKey, work.number.trimmed());
        for (db::BatchStep &step : raise.withCommit())
            afterCommit.push_back(std::move(step));
        connection.readAfterNextWrite(std::move(afterCommit));
        const bool committed = transaction.commit();
        m_lockRoundTrips = connection.roundTrips() - beforeLock;
        if (committed)
            raise.afterCommit();
        return committed;
    } catch (const std::exception &error) {
        if (connection.errors().isEmpty())
            connection.setError(0, QString::fromUtf8(error.what()));
        return false;
    }
}

// The header's row. A new document's number is looked at again as the row
// is written, before the lines name it: another clerk may have stored one
// under it since the check before the questions. A number the save may
// draw anew is then replaced by the next free one in the header row alone,
// and the lines go once, under the number they keep.
bool SalesSave::writeHeader(Work &work, bool &refused)
{
    DocumentEditor &e = m_editor;
    if (!e.pbNew)
        return e.rs.update();
    const QString checked = work.number;
    const auto drawNext = [this](const QString &taken) {
        return drawAgain(taken) ? std::optional<QString>(m_editor.proposedNumber()) : std::nullopt;
    };
    const DocumentNumbers::Claim claim
        = DocumentNumbers(e.connection(), *e.kind()).writeNewHeader(e.rs, e.keyColumn(), work.number, drawNext);
    refused = claim == DocumentNumbers::Claim::Taken;
    if (claim != DocumentNumbers::Claim::Free)
        return false;
    if (work.number != checked)
        work.lines.renumber(work.number);
    return true;
}

// What the reload after the save reads: the document and its party's row.
std::vector<db::BatchStep> SalesSave::readBackReads(std::int64_t key, const QString &number) const
{
    const DocumentEditor &e = m_editor;
    return e.storedDocumentReads(key, number, e.party() ? e.party()->storedRead() : std::nullopt);
}

// The stored document is read back, at the line and scroll position it had.
// Deleted by another clerk before it was read, what was typed stays, as a
// new document.
void SalesSave::readBack(int rememberedRow, double scrollY, std::size_t linesStored)
{
    DocumentEditor &e = m_editor;
    DeletedDocument typed(e);
    e.rs.close();
    e.rsD.close();
    e.mbCalcAllowed = false;
    QString error;
    if (!modINI::PutProfileValue(modINI::MainSettingsPath(), e.mbCurrent_Form, QStringLiteral("optTemplate"),
                                 e.optTemplate->isChecked() ? QStringLiteral("True") : QStringLiteral("False"),
                                 &error))
        ui::msgBox(error);
    e.m_readingBack = true;
    bool loaded = e.Form_Load();
    if (!loaded && !e.m_documentGone) {
        const KindStrategies *own = e.traits().strategies;
        loaded = own && own->reloadRetried && e.Form_Load();
    }
    e.m_readingBack = false;
    if (typed.goneAtReadBack()) {
        ui::msgBox(DeletedDocument::goneAfterSaveMessage());
        typed.keepAsNew();
        return;
    }
    if (!loaded) {
        if (e.m_documentGone)
            ui::msgBox(QStringLiteral("The document is no longer in the database."));
        return;
    }
    if (rememberedRow >= 0 && rememberedRow < e.rsD.recordCount())
        e.rsD.setCurrentRow(rememberedRow);
    Module1::ScrollGridTo(e.grdDataGrid, scrollY);
    e.WalkHeaderFocus(true);
    e.mbCalcAllowed = true;
    e.mbTrackChanges = true;
    e.SetChanged(false);
    // Another clerk took lines out between this save and its read-back:
    // the window shows the document as it is stored, and says so, so that
    // no one takes it for what was saved.
    if (const auto linesRead = std::size_t(e.rsD.recordCount()); linesRead < linesStored)
        ui::msgBox(DeletedDocument::linesGoneAfterSaveMessage(linesStored - linesRead, linesStored),
                   ui::vbOKOnly | ui::vbExclamation);
}

}  // namespace tiz::documents
