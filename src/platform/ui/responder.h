#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QDialog;
class QWidget;

namespace tiz::ui {

// Message-box styles and answers, with the numeric values the program's
// callers combine and compare (e.g. 292 = Yes/No + question + No default).
enum MessageStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MessageAnswer : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

struct MessageRequest
{
    QString prompt;
    int style = vbOKOnly;
    QString title;  // already resolved: never empty
    int helpContext = 0;
};

struct InputRequest
{
    QString prompt;
    QString title;
    QString defaultText;
};

// Who asks before a save replaces an existing file: the save dialog itself
// or its caller, which asks the program's own question once the dialog has
// closed. Never both: the user answers one question, never two.
enum class ReplaceQuestion {
    Dialog,  // the caller writes over the chosen file without asking
    Caller,  // the caller asks itself; the dialog must not
};

struct FileRequest
{
    enum class Mode { Open, Save, Folder };
    Mode mode = Mode::Open;
    QString title;
    QString filter;       // Qt filter text, e.g. "Database (*.idb);;All files (*)"
    QString initialPath;  // folder or file
    QString defaultSuffix = {};   // added to a typed name without extension, e.g. "zip"
    QString selectedFilter = {};  // the filter entry chosen at first; empty: the first
    ReplaceQuestion replaceQuestion = ReplaceQuestion::Dialog;  // save dialogs only
};

// Whoever answers the questions the program asks its user: real dialogs in
// the program, scripted answers in tests. Every message box, input box,
// common dialog and modal window goes through the installed responder.
class Responder
{
public:
    virtual ~Responder() = default;

    virtual int message(const MessageRequest &request) = 0;
    // std::nullopt when the user cancelled.
    virtual std::optional<QString> input(const InputRequest &request) = 0;
    // The chosen path; the empty text when the user cancelled.
    virtual QString file(const FileRequest &request) = 0;
    virtual std::optional<QColor> color(const QColor &initial, const QString &title) = 0;
    virtual std::optional<QFont> font(const QFont &initial, const QString &title) = 0;
    // Runs a modal window and returns its result code (QDialog::Accepted/Rejected).
    virtual int exec(QDialog &dialog) = 0;
};

}  // namespace tiz::ui
