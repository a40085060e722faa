#pragma once

#include <QHash>
#include <QList>
#include <QString>

class QGridLayout;
class QLabel;
class QRadioButton;
class QWidget;

namespace tiz::core {

// The payment-terms editor's own arrangement: the name, then the boxes of
// "Standart" terms and of "Date Driven" terms, each group enabled only while
// its option is chosen. The two discount boxes show one column.
class PaymentTermsLayout
{
public:
    // Creates the controls (registered in `controls` by name) on `owner`.
    PaymentTermsLayout(QWidget *owner, QGridLayout *grid, QHash<QString, QWidget *> &controls);

    void setDateDriven(bool dateDriven);
    bool dateDriven() const;

    QRadioButton *standard = nullptr;     // Option1(0)
    QRadioButton *dateDrivenOption = nullptr;  // Option1(1)

private:
    void enableGroups();

    QList<QWidget *> m_standardWidgets;
    QList<QWidget *> m_dateDrivenWidgets;
};

}  // namespace tiz::core
