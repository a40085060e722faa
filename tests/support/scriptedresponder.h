#pragma once

#include "platform/ui/responder.h"
#include "support/qstringprinter.h"  // questions() read as text in a failure

#include <QList>
#include <QStringList>
#include <QString>
#include <deque>
#include <functional>

namespace tiz::test {

// Answers the program's questions from a script, so no test ever blocks on a
// dialog. A question with no answer queued fails the running test and is
// answered with Cancel (or the dialog's rejection). Installs itself for its
// lifetime.
class ScriptedResponder : public ui::Responder
{
public:
    ScriptedResponder();
    ~ScriptedResponder() override;

    // Queued answers, consumed in order.
    void answerMessage(int answer);
    // The answer given after `meanwhile` ran: what someone else did while
    // the question stood open (another clerk's save).
    void answerMessageAfter(std::function<void()> meanwhile, int answer);
    void answerInput(std::optional<QString> text);
    void answerFile(const QString &path);
    void answerColor(std::optional<QColor> color);
    void answerFont(std::optional<QFont> font);
    // A modal window is handed to the handler, which may fill it in and must
    // return the window's result (QDialog::Accepted / Rejected).
    void answerModal(std::function<int(QDialog &)> handler);
    // Answers every message box that has no queued answer with this value
    // instead of failing.
    void setDefaultMessageAnswer(int answer);

    // What was asked, in order.
    const QList<ui::MessageRequest> &messages() const { return m_messages; }
    const QList<ui::InputRequest> &inputs() const { return m_inputs; }
    const QList<ui::FileRequest> &files() const { return m_files; }
    // Every question the user would have answered, in order: the program's
    // message boxes that offer a choice, and the save dialog's own question
    // when the answered file exists and the dialog is left to ask (as Qt's
    // dialog does: the name with the default suffix added when typed
    // without one). The dialog's question counts as answered Yes: the
    // scripted path is the file the user went on with.
    const QStringList &questions() const { return m_questions; }
    static QString saveDialogReplaceQuestion(const QString &path);
    int modalCount() const { return m_modalCount; }
    QString lastPrompt() const;
    bool allAnswersUsed() const;

    int message(const ui::MessageRequest &request) override;
    std::optional<QString> input(const ui::InputRequest &request) override;
    QString file(const ui::FileRequest &request) override;
    std::optional<QColor> color(const QColor &initial, const QString &title) override;
    std::optional<QFont> font(const QFont &initial, const QString &title) override;
    int exec(QDialog &dialog) override;

private:
    std::deque<std::pair<int, std::function<void()>>> m_messageAnswers;
    // (answered, text): a pair rather than optional<QString>, which trips GCC 12's
    // maybe-uninitialized warning.
    std::deque<std::pair<bool, QString>> m_inputAnswers;
    std::deque<QString> m_fileAnswers;
    std::deque<std::optional<QColor>> m_colorAnswers;
    std::deque<std::optional<QFont>> m_fontAnswers;
    std::deque<std::function<int(QDialog &)>> m_modalHandlers;
    std::optional<int> m_defaultMessageAnswer;
    QList<ui::MessageRequest> m_messages;
    QList<ui::InputRequest> m_inputs;
    QList<ui::FileRequest> m_files;
    QStringList m_questions;
    int m_modalCount = 0;
};

}  // namespace tiz::test
