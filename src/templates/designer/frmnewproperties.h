#pragma once

#include "templates/designer/controls/designercontrolevents.h"
#include "templates/designer/templatedesignerrequest.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <QPointF>
#include <QStringList>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGraphicsView;
class QMenuBar;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace tiz::db {
class Connection;
}

namespace tiz::templates {

class DesignerCursor;
class DesignerDocument;
class DesignerEditCommands;
class DesignerEditing;
class DesignerEditItems;
class DesignerPictures;
class DesignerRuler;
class DesignerScene;
class DesignerTemplateRow;
class LabelTextMenu;
class frmBarCode;

// "Invoice Wizard": the band designer of print templates. It edits the
// Template row whose key the opener passes as a page of four bands, and
// stores the template in the row or in .dtm files. The opener sets the pb
// members (or applies a request), calls load() and shows it modally.
// The property commands act on the selected element (gDesignerSelection);
// the shape and line controls pass their input on through
// DesignerControlEvents.
class frmNewProperties : public QDialog, private DesignerControlEvents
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

    // The toolbar's field list of a band (0 head ... 3 footer).
    QComboBox *fieldList(int band) const { return m_cmbField[std::size_t(band)]; }
    // "<none>", then the band's non-blank captions, for each band.
    void FillFieldCombos();
    // A choice in a band's field list: the selected data field takes the
    // caption, data-field name and format of that catalogue entry.
    void cmbField_Click(int band);
    // Selects an element (noDesignerSelection: none) and shows its menu.
    void select(int id);
    // The menu of an element kind (label 0 ... line 5).
    QMenu *elementMenu(int kind) const;
    DesignerEditing &editing() const { return *m_editing; }
    DesignerEditCommands &editCommands() const { return *m_commands; }
    DesignerEditItems &editItems() const { return *m_editItems; }
    LabelTextMenu &labelTextMenu() const { return *m_labelText; }
    frmBarCode &barCodeDialog();

    // The element commands, for the selected element.
    void mnuDelete_Click();
    void mnuCopy_Click();
    void mnuCut_Click();
    void mnuPaste_Click();
    // 0 left, 1 right, 2 centred; checks the item of the selection's menu.
    void Justify(int alignment);
    void mnuBackColor_Click();
    void mnuLineColor_Click();
    void mnuShapeColor_Click();
    void mnuWidth_Click(int width);
    void mnuLWidth_Click(int width);
    // 0 rectangle, 4 rounded rectangle.
    void ShapeKind(int kind);
    void mnuCoordinates_Click();
    void mnuShapeCoordinates_Click();
    // The band's Edit pop-up at a point of the band (twips).
    void PopUpEditMenu(TemplateBand band, QPointF point);
    void mnuFont_Click();
    void mnuBarCodeProperties_Click();
    void mnuLoadPicture_Click();
    // Turns the selected picture a quarter turn; its box swaps its sides.
    void TurnElementQuarter();
    // Mirrors the selected picture left to right, or top to bottom.
    void RotateImage(bool horizontal);
    // Shows the element's bar code afresh; an encoder's refusal of its
    // code is shown once here, not at every repaint.
    void DrawBarCode(int id);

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
    // Typing into a field list is refused: a list is chosen from, and a
    // typed letter would otherwise choose an entry by its first letter.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    // The ground round the page and the band names on it in the window's
    // colours, so that the names read under the desktop's scheme.
    void followWorkspaceColours();
    QWidget *buildToolBar();
    void buildMenus();
    void connectHandlers();
    void layOutBands();
    void DrawRulers();
    void txtGrid_LostFocus();
    void chkInch_Click();
    void buildElementMenus(QMenuBar *bar);
    void showFieldList(int id);
    void controlMouseDown(int elementId, int button, int shift, double x, double y) override;
    void controlMouseMove(int elementId, int button, int shift, double x, double y) override;
    void controlMouseUp(int elementId, int button, int shift, double x, double y) override;
    void controlKeyDown(int elementId, int keyCode, int shift) override;
    void controlResized(int elementId) override;
    void labelGotFocus(int elementId) override;
    bool labelKeyDown(int elementId, int keyCode, int shift, const QString &typed) override;
    // A label's text was edited (typing or its text menu): its caret and
    // selection are shown afresh, and a refusal is told.
    void labelEdited(int elementId);
    // The cursor override of a shape's or line's handle under the pointer.
    void handleCursor(int set, int index);
    void chooseTool(int index);
    void releaseToolButtons();
    void showSelectionMenus(int id);
    void checkItem(const char *name, bool checked);
    void checkWidths(const char *prefix, int width);
    void connectBands();
    void bandPressed(TemplateBand band, int button, QPointF point);
    void bandReleased(int button);
    void focusCreated(int id);
    void handleEvent(int set, int index, int event, int buttons, QPointF point);
    void syncEditItems();
    void popUp(QMenu *menu);
    std::optional<std::int32_t> chooseColour();
    QStringList askCoordinates(const QStringList &texts);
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
    std::array<QMenu *, 6> m_elementMenus = {};
    std::unique_ptr<DesignerEditing> m_editing;
    std::unique_ptr<DesignerEditCommands> m_commands;
    std::unique_ptr<DesignerEditItems> m_editItems;
    std::unique_ptr<DesignerCursor> m_cursor;
    LabelTextMenu *m_labelText = nullptr;
    // A label, field, image or bar code being moved: where it was grabbed.
    QPointF m_elementGrab;
    bool m_elementGrabbed = false;
    bool m_elementMoved = false;
    frmBarCode *m_barCodeDialog = nullptr;
    bool m_unloaded = false;
};

}  // namespace tiz::templates
