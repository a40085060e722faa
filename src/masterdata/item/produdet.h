#pragma once

#include "masterdata/item/itemkindlayout.h"

#include <QDialog>
#include <QHash>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace tiz::db {
class Connection;
class Recordset;
}
namespace tiz::grid {
class GridView;
class RecordsetModel;
}

namespace tiz::masterdata {

class ItemComponents;
class ItemPicture;
class ItemRecord;
class WindowPosition;

// The item editor ("Item"): one Product row of any kind, its picture, its
// stock per location and, for groups and assemblies, its components. The
// caller sets the pb members, calls load(), runs showModal() and reads
// pbNeedSave, pbInvKey and pbInvNomer.
class ProduDet : public QDialog
{
    Q_OBJECT

public:
    explicit ProduDet(db::Connection &connection, QWidget *parent = nullptr);
    ~ProduDet() override;

    QString pbRegim;
    std::int32_t pbInvKey = -1;
    bool pbNew = true;
    bool pbNeedSave = false;
    std::int32_t pbType = -1;
    std::int32_t pbCustomer = -1;
    QString pbInvNomer;
    bool pbRepeat = false;

    // False when the item could not be read (the reason has been shown).
    bool load();
    bool showModal();

    // The kind shown and its layout.
    int kind() const { return m_kind; }
    const ItemKindLayout &layout() const { return m_layout; }

    // The box of a Product column (txtFields), its check box.
    QLineEdit *field(const QString &column) const;
    QTextEdit *commentsBox() const { return m_comments; }
    QCheckBox *checkBox(const QString &column) const;

    QLineEdit *txtParent = nullptr;
    QCheckBox *chkSubItem = nullptr;
    QLineEdit *txtRate = nullptr;
    QLineEdit *txtTaxAgency = nullptr;
    QComboBox *cmbMethodList = nullptr;   // cmbFields(0)
    QComboBox *cmbMethodSales = nullptr;  // cmbFields(1)
    QComboBox *cmbDepartment = nullptr;   // cmbFields(2)
    QComboBox *cmbTaxCode = nullptr;
    QComboBox *cmbPaymentMethod = nullptr;
    QComboBox *cmbPrefVendor = nullptr;
    QComboBox *cmbTemplate = nullptr;
    QLabel *lblOnHand = nullptr;
    QLabel *Picture1 = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdLabel = nullptr;
    QPushButton *cmdLabelTemplate = nullptr;
    QGroupBox *Frame1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QGroupBox *Frame3 = nullptr;
    QGroupBox *Frame4 = nullptr;
    QGroupBox *FrameDop = nullptr;
    QGroupBox *FrameTax = nullptr;
    grid::GridView *DataGrid1 = nullptr;  // components
    grid::GridView *DataGrid2 = nullptr;  // stock per location

    ItemComponents *components() const { return m_components.get(); }
    ItemPicture *picture() const { return m_picture.get(); }
    db::Recordset *locationStock() const;

    // The commands.
    bool okClicked();
    void calculateClicked();
    void imageClicked();
    void removeImageClicked();
    void enlargeClicked();
    void onLocationsClicked();
    void parentPickerClicked();
    void taxAgencyPickerClicked();
    void helpClicked();
    void printClicked();
    void labelTemplateClicked();
    void labelClicked();
    // Picks an item for the current component row (a new row when
    // `newRow`) through the item picker.
    void pickComponent(bool newRow);
    void reject() override;
    // Closing (OK or Cancel) keeps the window's position for the next time.
    void done(int result) override;

private:
    static const WindowPosition &placement();
    void buildControls();
    QGroupBox *buildDescriptionFrame();
    QGroupBox *buildPriceFrame();
    QGroupBox *buildLimitsFrame();
    QGroupBox *buildExtraFrame();
    QGroupBox *buildTaxFrame();
    QGroupBox *buildComponentFrame();
    QLayout *buildButtons();
    // The size that shows every frame of the kind without scrolling.
    QSize designSize() const;
    QLineEdit *addField(const QString &column, QWidget *parent);
    void connectDirtyMarks();
    void markDirty();
    // A choice in the tax-code, payment-method or template combo:
    // "<Add new>" opens its editor and refills the combo.
    void lookupComboChosen(QComboBox *combo);
    void rememberComboKeys();

    bool loadRow();
    void fillCombos();
    void showRow();
    void showStockFigure();
    void fillPreferredVendors();
    void showStoredPicture();
    void applyKind(int kind);
    void loadComponents();
    void setSubItem(bool on);

    bool refuse(const QString &text, const QString &title, QWidget *focus);
    bool validate(QString &fullName);
    bool writeRow(const QString &fullName);
    // The box still shows the stored number as the load showed it.
    bool shownAsStored(const QLineEdit *box) const;
    bool saveComponents(std::optional<QList<struct ComponentLine>> &lines);
    void showSaveFailure(const QString &failure);
    bool takeOtherUsersChange();
    std::int32_t ownKey() const { return pbNew ? -1 : pbInvKey; }
    std::optional<std::int32_t> pickRecord(const QString &regim, std::int32_t current);
    // The looked-up name, or empty after showing why the lookup failed.
    QString shownName(const std::optional<QString> &name);

    db::Connection &m_connection;
    QWidget *m_content = nullptr;  // the frames, inside a scroll area
    std::unique_ptr<ItemRecord> m_item;
    std::unique_ptr<ItemPicture> m_picture;
    std::unique_ptr<ItemComponents> m_components;
    std::unique_ptr<db::Recordset> m_locationRows;
    std::unique_ptr<grid::RecordsetModel> m_componentModel;
    std::unique_ptr<grid::RecordsetModel> m_locationModel;
    QHash<QString, QLineEdit *> m_fields;
    QHash<QString, QCheckBox *> m_checks;
    // A number box's text as the load showed its stored value: a box the
    // user left so keeps the stored value with all its places.
    QHash<const QLineEdit *, QString> m_shownNumbers;
    QHash<QString, QWidget *> m_captions;
    QHash<QComboBox *, std::int32_t> m_comboKeys;  // the key each lookup combo shows
    QTextEdit *m_comments = nullptr;
    QComboBox *m_kindCombo = nullptr;
    QLabel *m_discountNote = nullptr;
    QLabel *m_rateCaption = nullptr;
    QLabel *m_agencyCaption = nullptr;
    QLabel *m_descriptionCaption = nullptr;
    ItemKindLayout m_layout;
    int m_kind = 0;
    bool m_loadEnd = false;
};

}  // namespace tiz::masterdata
