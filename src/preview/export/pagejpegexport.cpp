/*
 * Exports the previewed page image as a JPEG. The common dialog picks the path first; cJpeg then
 * encodes the whole image in memory, and ReplaceFileWith writes it. A failure in any of the
 * encoder's three steps becomes the text of a message box.
 */
#include "preview/export/pagejpegexport.h"

#include "controls/commondlg.h"
#include "platform/app/applicationfolder.h"
#include "platform/ui/dialogs.h"
#include "preview/jpeg/cjpeg.h"
#include "preview/export/exportfile.h"

#include <QApplication>
#include <QImage>

namespace tiz::preview {

namespace pagejpegexport_detail {

// The encoded file, or the reason it could not be made.
bool encodePage(const QImage &page, QByteArray &bytes, QString &error)
{
    cJpeg encoder;
    encoder.setQuality(90);
    // Luminance is sampled 2 x 2 and both chroma components 1 x 1, so each chroma sample covers
    // four luminance samples.
    if (auto failure = encoder.SetSamplingFrequencies(2, 2, 1, 1, 1, 1)) {
        error = failure->description;
        return false;
    }
    // The whole image is sampled from (0, 0). A failure here, such as a side above 65535 pixels or
    // too little memory, gets its own message giving the size.
    if (encoder.SampleImage(page, page.width(), page.height(), 0, 0) != cJpeg::SampleDone) {
        error = QStringLiteral("The page of %1 x %2 pixels cannot be saved as a JPEG file.")
                    .arg(page.width())
                    .arg(page.height());
        return false;
    }
    if (auto failure = encoder.Encode(bytes)) {
        error = failure->description;
        return false;
    }
    return true;
}

}  // namespace pagejpegexport_detail

bool SavePageAsJpeg(CommonDlg &dialog, const QImage &shownPage, const QString &proposedName)
{
    dialog.DialogTitle = QStringLiteral("Save document as jpg file");
    dialog.CancelError = false;
    dialog.Filter = QStringLiteral("Image JPG Files (*.jpg)|*.jpg");
    dialog.DefaultExt = QStringLiteral("jpg");
    dialog.InitialDir = ApplicationFolder::path();
    dialog.setFileName(proposedName);
    dialog.FLAGS = 0;
    // As in the HTML export, a FLAGS value still zero after the dialog counts as a cancel.
    if (!dialog.ShowSave() || dialog.FileName().isEmpty() || dialog.FLAGS == 0)
        return false;
    const QString path = dialog.FileName();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QByteArray bytes;
    QString error;
    // Short-circuits: nothing is written unless encoding succeeded, and whichever step fails
    // leaves its reason in error.
    const bool saved = pagejpegexport_detail::encodePage(shownPage, bytes, error)
                       && ReplaceFileWith(path, bytes, error);
    QApplication::restoreOverrideCursor();
    if (!saved)
        ui::msgBox(error);
    return saved;
}

}  // namespace tiz::preview
