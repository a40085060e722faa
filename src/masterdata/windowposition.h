#pragma once

#include <QString>

class QWidget;

namespace tiz::masterdata {

// Where a window last stood, kept as two registry values in twips (left and
// top); the size is the window's own.
class WindowPosition
{
public:
    WindowPosition(QString leftKey, QString topKey, int defaultTwips = 2000);

    void restore(QWidget &window) const;
    // A minimised window keeps the stored position. False when the store
    // cannot be written.
    bool save(const QWidget &window) const;

private:
    int readPixels(const QWidget &window, const QString &key) const;

    QString m_leftKey;
    QString m_topKey;
    int m_defaultTwips;
};

}  // namespace tiz::masterdata
