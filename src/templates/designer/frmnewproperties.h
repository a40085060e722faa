#pragma once

#include "templates/designer/templatedesignerrequest.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QGraphicsView;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tiz::db {
class Connection;
}

namespace tiz::templates {

class DesignerDocument;
class DesignerPictures;
class DesignerRuler;
class DesignerScene;
class DesignerTemplateRow;

// "Invoice Wizard": the band designer of print templates. It edits the
// Template row whose key the opener passes as a page of four bands, and
// stores the template in the row or in .dtm files. The opener sets the pb
// members (or applies a request), calls load() and shows it modally.
class frmNewProperties : public QDialog
{
    Q_OBJECT
public:
    explicit frmNewProperties(db::Connection &connection, QWidget *parent = nullptr);
    ~frmNewProperties() override;

    std::int32_t pbKey = 0;
    QString pbRegim;
    QString mbCurrent_Form;
    QString iFile;
    QString pbProductCode;
    TemplateFieldCatalogue catalogue;

    void apply(const TemplateDesignerRequest &request);
    // The window's load: bands, grid, field lists and the template of the row.
    void load();
    // Shows the window modally; returns pbKey.
    std::int32_t showModal();

    DesignerDocument &document() const { return *m_document; }
    DesignerScene &scene() const { return *m_scene; }
    QGraphicsView *viewport() const { return m_view; }
    DesignerRuler *ruler(bool horizontal) const { return horizontal ? m_rulerHor : m_rulerVer; }
    QLineEdit *gridBox() const { return m_txtGrid; }
    QCheckBox *snapToGrid() const { return m_chkGrid; }
    QPushButton *inchButton() const { return m_chkInch; }
    int gridStep() const;

    // The File commands.
    void mnuNew_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();
    void mnuOpen_Click();

    // The designer's text forms, as the File commands use them.
    void LoadTemplateText(const QString &text, const QString &templateName);
    void LoadTemplateFile(const QString &path);
    // Stores the template in the row; false (after a message) when nothing
    // was stored.
    bool SaveTemplateText();
    bool SaveTemplateFile(const QString &path);

    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    QWidget *buildToolBar();
    void buildMenus();
    void connectHandlers();
    void layOutBands();
    void DrawRulers();
    void txtGrid_LostFocus();
    void chkInch_Click();
    void fillFieldCombos();
    void chooseTool(int index);
    void notAvailable(const QString &what);
    void setFileCaption(const QString &path);
    void unload();

    db::Connection &m_connection;
    std::unique_ptr<DesignerTemplateRow> m_row;
    std::unique_ptr<DesignerPictures> m_pictures;
    DesignerDocument *m_document = nullptr;
    DesignerScene *m_scene = nullptr;
    QGraphicsView *m_view = nullptr;
    DesignerRuler *m_rulerHor = nullptr;
    DesignerRuler *m_rulerVer = nullptr;
    QLineEdit *m_txtGrid = nullptr;
    QCheckBox *m_chkGrid = nullptr;
    QPushButton *m_chkInch = nullptr;
    std::array<QComboBox *, 4> m_cmbField = {};
    std::array<QPushButton *, 6> m_option1 = {};
    bool m_unloaded = false;
};

}  // namespace tiz::templates
