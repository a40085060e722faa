#pragma once

#include "core/windows/detaillines.h"
#include "documents/frame/save/linesasread.h"
#include "documents/frame/save/numbers/numberdraws.h"
#include "documents/frame/save/pendingsave.h"
#include "platform/db/batchstep.h"
#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace tiz::documents {

class DocumentEditor;
class LineRewrite;
class PrepaymentMove;
struct PrepaymentSource;
class TypedItems;

// "&Save" of the sales editor. Refusals and questions come first; then the
// added items, the header, the lines, the moved payments and the last
// number used are written in one transaction, so the document is stored
// whole or not at all. A save that fails leaves the open
// document as it was, still to be saved; one that succeeds reads it back.
class SalesSave
{
public:
    explicit SalesSave(DocumentEditor &editor);
    ~SalesSave();

    // Connects the "&Save" button and menu entry.
    void install();
    // The editor's lines were just read from the stored document (none for
    // a new one): a save writes over them only while they are still stored so.
    void linesRead();
    // True when the document was stored.
    bool run();

    // Of the latest save that was stored: round trips from taking the lock
    // on the last number used to the commit that releases it (0 on a
    // file), and the lines it inserted or updated.
    std::int64_t lockRoundTrips() const { return m_lockRoundTrips; }
    int linesWritten() const { return m_linesWritten; }

    // Before a kind's question: whether every row the document names anew
    // (its destination, party, items, locations ...) is still stored.
    // False, with the refusal naming what another clerk deleted as the
    // connection's error, when one is gone or the read failed: the save
    // is refused before anything is asked.
    bool namesStillThere(const LineRewrite &lines) const;
    // Its read, to go ahead with the reads before the questions (none on a
    // file, or when the document names nothing anew).
    std::vector<db::BatchStep> namesRead(const LineRewrite &lines) const;

    // The question about typed codes (the Yes/No dialog by default).
    void setTypedItemQuestion(Module1::MissingItemQuestion question) { m_typedItemQuestion = std::move(question); }

private:
    struct Work;

    QString word() const;
    bool numberPresent();
    bool partyPresent();
    std::vector<std::int64_t> loadedLineKeys(size_t lineCount) const;
    bool numberFree(Work &work, const QString &shownNumber);
    bool numberFree(const QString &number, const LineRewrite &lines);
    bool boxesNumeric();
    bool commitBoxes();
    void applyHeaderDefaults();
    void stamp();
    void setRemembered(const QString &column, const tiz::Value &value);
    void restoreHeader();
    const PrepaymentSource *prepaymentSource() const;
    const PrepaymentSource *namedOrder() const;
    std::optional<std::int64_t> linkedOrderKey() const;
    std::vector<db::BatchStep> prepaymentReads() const;
    bool ask(Work &work);
    bool store(Work &work, bool &refused);
    bool writeHeader(Work &work, bool &refused);
    bool drawAgain(const QString &taken);
    void refuseTakenNumber();
    bool storedRowGone();
    void refuseNumber();
    void reportFailure();
    std::vector<db::BatchStep> readBackReads(std::int64_t key, const QString &number) const;
    // `linesStored`: the lines the save stored (0: not known).
    void readBack(int rememberedRow, double scrollY, std::size_t linesStored);
    void takeStored(std::int64_t key, const QString &number, int rememberedRow, double scrollY,
                    std::size_t linesStored);
    bool settlePending(int rememberedRow, double scrollY, bool rightAfterSave, bool &stored);

    DocumentEditor &m_editor;
    Module1::MissingItemQuestion m_typedItemQuestion = Module1::AskMissingItemInYesNoDialog;
    // Header values the save set, with what they were, for a failed save.
    std::vector<std::pair<QString, tiz::Value>> m_headerBefore;
    LinesAsRead m_linesAsRead;
    // A save whose commit got no answer, until it is known whether it stored.
    PendingSave m_pending;
    std::int64_t m_lockRoundTrips = 0;
    int m_linesWritten = 0;
    // The numbers drawn at this press, told once the document is stored.
    NumberDraws m_draws;
    int m_drawsAtSave = 0;
    // The answers to the typed items' questions at the press.
    std::vector<std::pair<QString, Module1::MissingItemAnswer>> m_typedAnswers;
    // The answer to the question whether the order's payments move, by the
    // order's key, for the document loaded.
    std::optional<std::pair<std::int64_t, bool>> m_prepaymentAnswer;
    QString m_prepaymentNumber;  // the document's number the question named
};

}  // namespace tiz::documents
