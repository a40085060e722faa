#pragma once

#include <QWidget>

namespace tiz::templates {

// The sample bars of the label wizard: the module string drawn across the
// picture, each module whole twips wide (at 15 twips a pixel, and never
// thinner than a pixel); POSTNET as full and half bars.
class LabelSample : public QWidget
{
public:
    explicit LabelSample(QWidget *parent = nullptr);

    void setModules(const QString &modules, bool postnet);
    // The module width in twips for the picture's width in twips.
    static int moduleTwips(int pictureTwips, qsizetype modules);
    // The picture at its size, as painted on the screen.
    QImage render() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintBars(QPainter &painter) const;

    QString m_modules;
    bool m_postnet = false;
};

}  // namespace tiz::templates
