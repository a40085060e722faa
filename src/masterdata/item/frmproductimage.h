#pragma once

#include <QDialog>
#include <QPixmap>

class QCheckBox;
class QLabel;

namespace tiz::masterdata {

// The item picture enlarged: at its own size or stretched to the window
// ("Stretch"); any key or a double-click closes it.
class frmProductImage : public QDialog
{
    Q_OBJECT
public:
    explicit frmProductImage(const QPixmap &picture, QWidget *parent = nullptr);

    QLabel *imgProduct = nullptr;
    QCheckBox *chkStretch = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applySizing();
    QPixmap m_picture;
};

}  // namespace tiz::masterdata
