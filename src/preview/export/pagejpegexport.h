#pragma once

#include <QString>

class CommonDlg;
class QImage;

namespace tiz::preview {

// Saves the page as the window shows it (its zoom, 15 twips a pixel) as a
// JPEG file chosen in the save dialog, at quality 90 with the luminance
// sampled 2 x 2. Cancel writes nothing; a failure is shown and keeps any
// file of that name as it was. True when a file was written.
bool SavePageAsJpeg(CommonDlg &dialog, const QImage &shownPage, const QString &proposedName);

}  // namespace tiz::preview
