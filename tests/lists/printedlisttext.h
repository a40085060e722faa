#pragma once

#include "preview/window/previewwindow.h"
#include "support/scriptedresponder.h"

#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <functional>

namespace tiz::test {

// Runs a list's print command, looks at its preview through `inspect`,
// prints from the preview into the PDF file `pdf` and gives back its text
// as pdftotext lays it out.
inline QString printedListText(ScriptedResponder &answers, const QString &pdf, const std::function<void()> &print,
                               const std::function<void(preview::PreviewWindow &)> &inspect = {})
{
    answers.answerModal([&answers, pdf, inspect](QDialog &dialog) {
        auto &window = static_cast<preview::PreviewWindow &>(dialog);
        if (inspect)
            inspect(window);
        answers.answerModal([pdf](QDialog &printDialog) {
            auto &printer = static_cast<QPrintDialog &>(printDialog);
            printer.printer()->setOutputFormat(QPrinter::PdfFormat);
            printer.printer()->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
        window.cmdPrint->click();
        return int(QDialog::Accepted);
    });
    print();
    QProcess text;
    text.start("pdftotext", { "-layout", pdf, "-" });
    if (!text.waitForFinished(30000))
        return {};
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace tiz::test
