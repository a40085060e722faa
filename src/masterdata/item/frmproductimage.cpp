/*
 * Shows one picture in a label, either unscaled or, with Stretch checked, scaled to the label
 * without keeping its aspect ratio. Toggling the box and resizing the window both re-run
 * applySizing. A null picture leaves the label empty.
 */
#include "masterdata/item/frmproductimage.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tiz::masterdata {

frmProductImage::frmProductImage(const QPixmap &picture, QWidget *parent) : QDialog(parent), m_picture(picture)
{
    setObjectName(QStringLiteral("frmProductImage"));
    setWindowTitle(QStringLiteral("Item picture"));
    imgProduct = new QLabel(this);
    imgProduct->setObjectName(QStringLiteral("imgProduct"));
    imgProduct->setAccessibleName(QStringLiteral("Item picture"));
    imgProduct->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    chkStretch = new QCheckBox(QStringLiteral("Stretch"), this);
    chkStretch->setObjectName(QStringLiteral("chkStretch"));
    connect(chkStretch, &QCheckBox::toggled, this, &frmProductImage::applySizing);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(chkStretch);
    layout->addWidget(imgProduct, 1);
    resize(433, 367);  // 6500 x 5500 twips
    applySizing();
}

void frmProductImage::applySizing()
{
    if (m_picture.isNull()) {
        imgProduct->clear();
        return;
    }
    // Scaling always starts from the stored original, so repeated resizes do not blur the picture.
    imgProduct->setPixmap(chkStretch->isChecked() ? m_picture.scaled(imgProduct->size(), Qt::IgnoreAspectRatio,
                                                                     Qt::SmoothTransformation)
                                                  : m_picture);
}

// Every key that reaches the dialog accepts it, whatever the key.
void frmProductImage::keyPressEvent(QKeyEvent *)
{
    accept();
}

void frmProductImage::mouseDoubleClickEvent(QMouseEvent *)
{
    accept();
}

void frmProductImage::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Only the stretched picture depends on the label's size, so the unscaled one is left alone.
    if (chkStretch && chkStretch->isChecked())
        applySizing();
}

}  // namespace tiz::masterdata
