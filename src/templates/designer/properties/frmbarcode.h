#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tiz::templates {

// "Bar Code Properties": the code (a constant or a data field), the text
// switch, the box in millimetres, the symbology and the orientation of one
// bar-code element. The designer fills every control before each showing
// (BarCodeProperties) and reads them back when pbChange says OK was chosen.
// Closing the window counts as Cancel; the dialog is only hidden.
class frmBarCode : public QDialog
{
    Q_OBJECT
public:
    explicit frmBarCode(QWidget *parent = nullptr);

    bool pbChange = false;

    QRadioButton *optCodeText(int index) const { return m_optCodeText[std::size_t(index)]; }
    QLineEdit *txtCode() const { return m_txtCode; }
    QComboBox *cmbField() const { return m_cmbField; }
    QCheckBox *chkWCode() const { return m_chkWCode; }
    QLineEdit *txtHeight() const { return m_sizes[0]; }
    QLineEdit *txtWidth() const { return m_sizes[1]; }
    QLineEdit *txtTop() const { return m_sizes[2]; }
    QLineEdit *txtLeft() const { return m_sizes[3]; }
    QRadioButton *optBarCode(int index) const { return m_optBarCode[std::size_t(index)]; }
    // The option of the selected symbology; -1 when none is.
    int selectedBarCode() const;
    QRadioButton *Option1(int index) const { return m_option1[std::size_t(index)]; }
    QPushButton *cmdOk() const { return m_cmdOk; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }

private:
    QWidget *buildCode();
    QWidget *buildSizes();
    QGroupBox *buildTypes();
    QGroupBox *buildOrientation();
    void cmbField_Click();

    std::array<QRadioButton *, 2> m_optCodeText = {};
    QLineEdit *m_txtCode = nullptr;
    QComboBox *m_cmbField = nullptr;
    QCheckBox *m_chkWCode = nullptr;
    std::array<QLineEdit *, 4> m_sizes = {};
    std::array<QRadioButton *, 12> m_optBarCode = {};
    std::array<QRadioButton *, 2> m_option1 = {};
    QPushButton *m_cmdOk = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};

}  // namespace tiz::templates
