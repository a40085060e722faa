#pragma once

#include "preview/loading/printersettings.h"

#include <QFrame>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tiz::preview {

// The template preview's page set-up on the window itself: top, left and
// bottom margin in millimetres, the right margin that results (read only),
// orientation and "Fill whole page".
class PrintOptionsFrame : public QFrame
{
    Q_OBJECT

public:
    explicit PrintOptionsFrame(QWidget *parent = nullptr);

    // Shows the settings; the right margin is what the page leaves beside
    // the template's head band.
    void fill(const PrinterSettings &settings, double pageWidth, double headBandWidth);
    // The settings as the boxes give them: margins typed as numbers are
    // taken in whole millimetres (1 mm or less counts as 2 mm); other texts
    // keep the margin.
    PrinterSettings chosen(const PrinterSettings &current) const;

    // A margin box's text in twips; nothing when it is no number.
    static std::optional<double> marginTwips(const QString &millimetres);

    QLineEdit *txtTop = nullptr;
    QLineEdit *txtLeft = nullptr;
    QLineEdit *txtBottom = nullptr;
    QLineEdit *txtRight = nullptr;
    QRadioButton *optPortrait = nullptr;
    QRadioButton *optLandscape = nullptr;
    QCheckBox *chkWholeDoc = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

signals:
    void confirmed();
};

}  // namespace tiz::preview
