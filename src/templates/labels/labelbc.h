#pragma once

#include "platform/print/printfont.h"
#include "templates/labels/labelsheetspec.h"

#include <QDialog>
#include <array>
#include <memory>

class CommonDlg;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTextEdit;

namespace tiz::templates {

class LabelSample;

// The label wizard: one label's description, price, bar code and code text
// with their sizes in millimetres, shown as a sample and printed as a sheet
// of identical labels. It stores nothing; every opening starts from its
// defaults and what the opener passes.
class LabelBC : public QDialog
{
    Q_OBJECT

public:
    explicit LabelBC(QWidget *parent = nullptr);
    ~LabelBC() override;

    // Set by the opener before Form_Load.
    QString pbProductCode;
    QString pbInvDescription;
    QString pbSalesPrice;

    // Worked out by RefreshLabel; lengths in whole twips, the margin in mm.
    QString strDataToEncode;
    QString pbDataCodeN;
    int TypeOfBarCode = 3;
    double mbMargin = 5;
    int mbLWidth = 0;
    int mbLHeight = 0;
    int mbBWidth = 0;
    int mbBHeight = 0;
    int mbDHeight = 0;
    int mbPHeight = 0;
    int mbCHeight = 0;

    void Form_Load();
    void RefreshLabel();
    // The rules applied when a box is left.
    void txtMargin_LostFocus();
    void txtQuantity_LostFocus();
    void txtLabelHeight_LostFocus();
    void txtLabelLength_LostFocus();
    void txtBarCodeHeight_LostFocus();
    void txtBarCodeLength_LostFocus();
    void cmdFont_Click();
    void cmdPageSetup_Click();
    void cmdPrint_Click();

    // The sheet as the preview receives it.
    LabelSheetSpec sheet() const;
    QPrinter &printer() { return *m_printer; }
    CommonDlg &commonDialog() { return *m_dialog; }
    // The box whose font "Font" edits.
    QWidget *fontTarget() const { return m_fontTarget; }
    const LabelSample &sample() const { return *pctBarCode; }

    QFrame *Shape1 = nullptr;
    QTextEdit *txtDescription = nullptr;
    QLineEdit *txtSalesPrice = nullptr;
    LabelSample *pctBarCode = nullptr;
    QLabel *lblCode = nullptr;
    QLineEdit *txtDataEnCode = nullptr;
    QGroupBox *fraTypes = nullptr;
    std::array<QRadioButton *, 12> optBarCode{};
    QCheckBox *chkWdescription = nullptr;
    QCheckBox *chkWPrice = nullptr;
    QCheckBox *chkWBarCode = nullptr;
    QCheckBox *chkWCode = nullptr;
    QLineEdit *txtBarCodeHeight = nullptr;
    QLineEdit *txtLabelHeight = nullptr;
    QLineEdit *txtMargin = nullptr;
    QLineEdit *txtBarCodeLength = nullptr;
    QLineEdit *txtLabelLength = nullptr;
    QLineEdit *txtQuantity = nullptr;
    QCheckBox *chkTwoCol = nullptr;
    QCheckBox *chkWShape = nullptr;
    QCheckBox *chkRounded = nullptr;
    QPushButton *cmdFont = nullptr;
    QPushButton *cmdPageSetup = nullptr;
    QPushButton *cmdPrint = nullptr;  // cmdType(0)
    QPushButton *cmdClose = nullptr;
    QStatusBar *StatusBar1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSample();
    QWidget *buildTypes();
    QWidget *buildSizes();
    QWidget *buildButtons();
    void connectChanges();
    void applyQuantityRule();
    void encodeSample();
    void placeSample();
    // A size box read and bounded to 10 mm .. the printable height; nothing
    // when its text is no number.
    std::optional<double> boundedSize(QLineEdit *box) const;
    double printableHeight() const;  // twips
    double printableWidth() const;   // twips
    print::PrintFont fontOf(const QWidget *box) const;
    void setFontOf(QWidget *box, const print::PrintFont &font);

    std::unique_ptr<QPrinter> m_printer;
    CommonDlg *m_dialog = nullptr;
    QWidget *m_sampleArea = nullptr;
    QWidget *m_fontTarget = nullptr;
    bool m_includeCheckDigit = true;
    bool m_inQuantityRule = false;
    print::PrintFont m_descriptionFont;
    print::PrintFont m_priceFont;
    print::PrintFont m_codeFont;
    // Sample geometry in twips.
    double m_outlineWidth = 0;
    double m_outlineHeight = 0;
};

// Opens the wizard modally for a code, a description and a price text.
void openLabelWizard(const QString &code, const QString &description, const QString &price,
                     QWidget *parent = nullptr);

}  // namespace tiz::templates
