// The real save dialog, driven as a user drives it: the name is chosen and
// Save pressed; a question that comes up is read and answered.
#include "platform/ui/widgetresponder.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tiz;

namespace {

// Chooses `path` in the save dialog the responder opens and presses Save.
// A question the dialog asks is recorded in `asked` and answered `answer`.
// The user's steps run as events of the dialog's own loop; `guard` ends with
// the case, so no step is left for a later dialog.
void chooseInSaveDialog(QObject *guard, const QString &path, QMessageBox::StandardButton answer, QStringList &asked)
{
    QTimer::singleShot(0, guard, [guard, path, answer, &asked] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no file dialog is open";
            return;
        }
        // Runs once the dialog's question (if any) is open, in its own loop.
        QTimer::singleShot(0, guard, [answer, &asked] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            asked << box->text();
            box->button(answer)->click();
        });
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept();  // Save pressed
        // Answered No, the dialog stays open for another name; the user gives up.
        if (dialog->isVisible())
            dialog->reject();
    });
}

}  // namespace

// The dialog asks before it returns a file that is there only when the caller
// leaves the question to it; a caller that asks its own gets no second one.
TEST(WidgetResponder, TheSaveDialogAsksBeforeReplacingOnlyWhenTheCallerDoesNot)
{
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("old.txt"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    const struct
    {
        const char *name;
        ui::ReplaceQuestion replaceQuestion;
        QMessageBox::StandardButton answer;
        int dialogQuestions;
        bool chosen;
    } cases[] = {
        {"left to the dialog, Yes", ui::ReplaceQuestion::Dialog, QMessageBox::Yes, 1, true},
        {"left to the dialog, No", ui::ReplaceQuestion::Dialog, QMessageBox::No, 1, false},
        {"asked by the caller", ui::ReplaceQuestion::Caller, QMessageBox::No, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui::WidgetResponder responder;
        ui::FileRequest request;
        request.mode = ui::FileRequest::Mode::Save;
        request.title = QStringLiteral("Save");
        request.filter = QStringLiteral("Text (*.txt)");
        request.initialPath = folder.path();
        request.replaceQuestion = c.replaceQuestion;
        QStringList asked;
        QObject guard;
        chooseInSaveDialog(&guard, existing, c.answer, asked);
        const QString chosen = responder.file(request);
        EXPECT_EQ(asked.size(), c.dialogQuestions) << asked.join(QLatin1Char('|')).toStdString();
        if (c.dialogQuestions > 0) {
            EXPECT_TRUE(asked.value(0).contains(QStringLiteral("old.txt"))) << asked.value(0).toStdString();
        }
        EXPECT_EQ(chosen, c.chosen ? existing : QString());
    }
}
