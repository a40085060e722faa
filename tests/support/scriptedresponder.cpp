/*
 * Implements `ui::Responder` for tests, installed by the constructor and removed by the
 * destructor. Each kind of request pops the front of its own queue of scripted answers. A message
 * falls back to the default answer, then to OK for an OK-only box, and otherwise fails the test.
 * Message, input and file requests are recorded in order. `questions()` collects the prompts of
 * choice boxes plus the replace question a save dialog would ask.
 */
#include "support/scriptedresponder.h"

#include "platform/ui/dialogs.h"

#include <QDialog>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace tiz::test {

ScriptedResponder::ScriptedResponder()
{
    ui::setResponder(this);
}

ScriptedResponder::~ScriptedResponder()
{
    ui::setResponder(nullptr);
}

void ScriptedResponder::answerMessage(int answer) { m_messageAnswers.emplace_back(answer, nullptr); }
void ScriptedResponder::answerMessageAfter(std::function<void()> meanwhile, int answer)
{
    m_messageAnswers.emplace_back(answer, std::move(meanwhile));
}
void ScriptedResponder::answerInput(std::optional<QString> text)
{
    // No text is stored as (false, empty) and handed back as `nullopt`, a cancelled input box.
    m_inputAnswers.emplace_back(text.has_value(), text.value_or(QString()));
}
void ScriptedResponder::answerFile(const QString &path) { m_fileAnswers.push_back(path); }
void ScriptedResponder::answerColor(std::optional<QColor> color) { m_colorAnswers.push_back(color); }
void ScriptedResponder::answerFont(std::optional<QFont> font) { m_fontAnswers.push_back(std::move(font)); }
void ScriptedResponder::answerModal(std::function<int(QDialog &)> handler) { m_modalHandlers.push_back(std::move(handler)); }
void ScriptedResponder::setDefaultMessageAnswer(int answer) { m_defaultMessageAnswer = answer; }

QString ScriptedResponder::lastPrompt() const
{
    // Empty when no message box was shown.
    return m_messages.isEmpty() ? QString() : m_messages.last().prompt;
}

// The default message answer is not a queued answer and does not count here.
bool ScriptedResponder::allAnswersUsed() const
{
    return m_messageAnswers.empty() && m_inputAnswers.empty() && m_fileAnswers.empty()
           && m_colorAnswers.empty() && m_fontAnswers.empty() && m_modalHandlers.empty();
}

namespace {

// The file a save dialog checks before it returns: Qt adds the default
// suffix to a name typed without any dot.
QString checkedPath(const ui::FileRequest &request, const QString &answer)
{
    // With suffix "csv", "report" becomes "report.csv" and "report.txt" stays as is. Only the file
    // name is checked for a dot, so "dir.v2/report" still gets the suffix.
    if (request.defaultSuffix.isEmpty() || QFileInfo(answer).fileName().contains(QLatin1Char('.')))
        return answer;
    return answer + QLatin1Char('.') + request.defaultSuffix;
}

bool dialogAsksToReplace(const ui::FileRequest &request, const QString &answer)
{
    // Asked only in Save mode, with a non-empty answer, when the dialog is left to ask and the
    // suffixed file exists.
    return request.mode == ui::FileRequest::Mode::Save && !answer.isEmpty()
           && request.replaceQuestion == ui::ReplaceQuestion::Dialog
           && QFileInfo::exists(checkedPath(request, answer));
}

}  // namespace

QString ScriptedResponder::saveDialogReplaceQuestion(const QString &path)
{
    return QFileInfo(path).fileName() + QStringLiteral(" already exists.\nDo you want to replace it?");
}

int ScriptedResponder::message(const ui::MessageRequest &request)
{
    m_messages.append(request);
    // The low four bits of the style hold the button set; anything other than OK-only offers a
    // choice.
    if ((request.style & 0x0F) != ui::vbOKOnly)
        m_questions.append(request.prompt);
    if (!m_messageAnswers.empty()) {
        // A queued answer takes precedence over the default. `meanwhile` runs before the answer
        // returns, while the caller is still inside the question.
        auto [answer, meanwhile] = std::move(m_messageAnswers.front());
        m_messageAnswers.pop_front();
        if (meanwhile)
            meanwhile();
        return answer;
    }
    // The default applies even to OK-only boxes, since it is checked before them.
    if (m_defaultMessageAnswer)
        return *m_defaultMessageAnswer;
    // An OK-only box needs no scripted answer: it can only be acknowledged.
    if ((request.style & 0x0F) == ui::vbOKOnly)
        return ui::vbOK;
    // `ADD_FAILURE` is not fatal: the test goes on with Cancel as the answer.
    ADD_FAILURE() << "Unexpected question: " << request.prompt.toStdString();
    return ui::vbCancel;
}

std::optional<QString> ScriptedResponder::input(const ui::InputRequest &request)
{
    m_inputs.append(request);
    if (m_inputAnswers.empty()) {
        ADD_FAILURE() << "Unexpected input box: " << request.prompt.toStdString();
        return std::nullopt;
    }
    const auto [answered, text] = m_inputAnswers.front();
    m_inputAnswers.pop_front();
    if (!answered)
        return std::nullopt;
    return text;
}

QString ScriptedResponder::file(const ui::FileRequest &request)
{
    m_files.append(request);
    if (m_fileAnswers.empty()) {
        ADD_FAILURE() << "Unexpected file dialog: " << request.title.toStdString();
        return {};
    }
    const QString answer = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    // The question is recorded with the suffixed name, but the answer is returned as scripted.
    if (dialogAsksToReplace(request, answer))
        m_questions.append(saveDialogReplaceQuestion(checkedPath(request, answer)));
    return answer;
}

std::optional<QColor> ScriptedResponder::color(const QColor &, const QString &title)
{
    if (m_colorAnswers.empty()) {
        ADD_FAILURE() << "Unexpected colour dialog: " << title.toStdString();
        return std::nullopt;
    }
    auto answer = m_colorAnswers.front();
    m_colorAnswers.pop_front();
    return answer;
}

std::optional<QFont> ScriptedResponder::font(const QFont &, const QString &title)
{
    if (m_fontAnswers.empty()) {
        ADD_FAILURE() << "Unexpected font dialog: " << title.toStdString();
        return std::nullopt;
    }
    auto answer = m_fontAnswers.front();
    m_fontAnswers.pop_front();
    return answer;
}

int ScriptedResponder::exec(QDialog &dialog)
{
    // Counted even when no handler is queued.
    ++m_modalCount;
    if (m_modalHandlers.empty()) {
        ADD_FAILURE() << "Unexpected modal window: " << dialog.windowTitle().toStdString();
        return QDialog::Rejected;
    }
    auto handler = std::move(m_modalHandlers.front());
    m_modalHandlers.pop_front();
    return handler(dialog);
}

}  // namespace tiz::test
