/*
 * Answers the responder's requests with real Qt dialogs, each parented to the active window. A
 * message style is split into fields: the low four bits pick the button set, the 0x70 bits pick
 * the icon, and the default-button flags pick an index in that set; the clicked standard button is
 * then mapped back to the numeric answer. File requests configure a QFileDialog by mode, suffix,
 * filter and overwrite question, while folder requests use the directory picker. Cancelled input,
 * colour and font choices come back as std::nullopt.
 */
#include "platform/ui/widgetresponder.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace tiz::ui {

namespace {

struct ButtonSet
{
    QList<QMessageBox::StandardButton> buttons;
};

ButtonSet buttonsFor(int style)
{
    // The low nibble selects the buttons; e.g. style 292 (256 + 32 + 4) gives 292 & 0x0F = 4,
    // Yes/No. Unknown values fall back to OK alone.
    switch (style & 0x0F) {
    case vbOKCancel: return {{QMessageBox::Ok, QMessageBox::Cancel}};
    case vbAbortRetryIgnore: return {{QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}};
    case vbYesNoCancel: return {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}};
    case vbYesNo: return {{QMessageBox::Yes, QMessageBox::No}};
    case vbRetryCancel: return {{QMessageBox::Retry, QMessageBox::Cancel}};
    default: return {{QMessageBox::Ok}};
    }
}

QMessageBox::Icon iconFor(int style)
{
    // For 292, 292 & 0x70 = 32 gives the question icon; 48 is a value of its own, not 16 plus 32,
    // so it gives the warning icon.
    switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int answerFor(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return vbOK;
    case QMessageBox::Cancel: return vbCancel;
    case QMessageBox::Abort: return vbAbort;
    case QMessageBox::Retry: return vbRetry;
    case QMessageBox::Ignore: return vbIgnore;
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    // Buttons no set offers fall back to Cancel.
    default: return vbCancel;
    }
}

// The program's own texts break their lines with a bare CR (or CR LF); a
// Qt label breaks only at LF and draws a CR within the line.
QString shownLines(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

}  // namespace

int WidgetResponder::message(const MessageRequest &request)
{
    QMessageBox box(iconFor(request.style), request.title, shownLines(request.prompt), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // The program's words and what the user typed in them, never markup.
    box.setTextFormat(Qt::PlainText);
    const ButtonSet set = buttonsFor(request.style);
    for (QMessageBox::StandardButton button : set.buttons)
        box.addButton(button);
    // Button 2 wins if both default flags are set; e.g. 292 carries 256, so No (index 1 of Yes,
    // No) becomes the default.
    int defaultIndex = 0;
    if (request.style & vbDefaultButton2)
        defaultIndex = 1;
    else if (request.style & vbDefaultButton3)
        defaultIndex = 2;
    // An index past the set, such as vbDefaultButton3 with Yes/No, sets no default button.
    if (defaultIndex < set.buttons.size())
        box.setDefaultButton(set.buttons.at(defaultIndex));
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    // Without a click, the box answers Cancel when Cancel is offered, else the single button of a
    // one-button set, else No; e.g. Yes/No gives vbNo, OK alone gives vbOK, and Abort/Retry/Ignore
    // gives vbNo.
    if (clicked == QMessageBox::NoButton)  // closed by Escape or the title bar
        return set.buttons.contains(QMessageBox::Cancel) || set.buttons.size() == 1
                   ? answerFor(set.buttons.contains(QMessageBox::Cancel) ? QMessageBox::Cancel
                                                                          : set.buttons.first())
                   : vbNo;
    return answerFor(clicked);
}

std::optional<QString> WidgetResponder::input(const InputRequest &request)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), request.title,
                                               shownLines(request.prompt), QLineEdit::Normal,
                                               request.defaultText, &ok);
    // ok is false when the user cancelled, whatever text the box held.
    if (!ok)
        return std::nullopt;
    return text;
}

QString WidgetResponder::file(const FileRequest &request)
{
    QWidget *parent = QApplication::activeWindow();
    // Folder requests skip the filter, suffix and overwrite settings.
    if (request.mode == FileRequest::Mode::Folder)
        return QFileDialog::getExistingDirectory(parent, request.title, request.initialPath);
    QFileDialog dialog(parent, request.title, request.initialPath, request.filter);
    const bool save = request.mode == FileRequest::Mode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open accepts only an existing file; save accepts any name.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Qt's dialog asks before it returns an existing file to save over; a
    // caller that asks the program's own question afterwards turns it off.
    dialog.setOption(QFileDialog::DontConfirmOverwrite,
                     save && request.replaceQuestion == ReplaceQuestion::Caller);
    if (!request.selectedFilter.isEmpty())
        dialog.selectNameFilter(request.selectedFilter);
    // A cancel or an empty selection yields the empty text that the Responder contract uses for
    // cancel; only the first selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

std::optional<QColor> WidgetResponder::color(const QColor &initial, const QString &title)
{
    const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow(), title);
    // An invalid colour is how the colour dialog reports a cancel.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<QFont> WidgetResponder::font(const QFont &initial, const QString &title)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, QApplication::activeWindow(), title);
    if (!ok)
        return std::nullopt;
    return chosen;
}

int WidgetResponder::exec(QDialog &dialog)
{
    // The dialog runs its own event loop, and its result code passes through unchanged.
    return dialog.exec();
}

}  // namespace tiz::ui
