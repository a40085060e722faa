#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;

namespace tiz::templates {

// "Coordinates": the two corners of a shape or the two ends of a line as
// four texts. pbOK tells the caller whether OK closed it; every showing
// starts with it false, so closing by the frame counts as Cancel.
class frmCoordinates : public QDialog
{
    Q_OBJECT
public:
    explicit frmCoordinates(QWidget *parent = nullptr);

    bool pbOK = false;

    // X 1, Y 1, X 2, Y 2.
    void setTexts(const QStringList &texts);
    QStringList texts() const;
    QLineEdit *box(int index) const { return m_boxes[index]; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_boxes[4] = {};
};

}  // namespace tiz::templates
