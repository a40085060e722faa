#pragma once

#include "templates/screen/templaterow.h"

#include <QDialog>
#include <QMap>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

namespace tiz::db {
class Connection;
}

namespace tiz::templates {

class CheckCaptionBoxes;

// "Screen Options": names a template and chooses the fields the document
// editors show for it, with their captions. The caller sets the pb members,
// calls load() and shows the dialog; it reads pbNeedSave and pbKey back.
class frmScreenOptions : public QDialog
{
    Q_OBJECT
public:
    static constexpr int BoxCount = 44;

    explicit frmScreenOptions(db::Connection &connection, QWidget *parent = nullptr);
    ~frmScreenOptions() override;

    QString pbRegim;
    std::int32_t pbKey = -1;
    bool pbNew = false;
    bool pbNeedSave = false;
    QString pbName;

    // Reads or prepares the row and fills the boxes. False (after a message)
    // when the row cannot be read or the key names none.
    bool load();
    bool showModal();

    CheckCaptionBoxes &boxes() const { return *m_boxes; }
    QLineEdit *templateName() const { return m_name; }
    QLabel *regimLabel() const { return m_regim; }

    // The commands of the buttons and the File menu.
    void okClicked();
    void saveAs();
    void importFile();

protected:
    void showEvent(QShowEvent *event) override;
    // F1 (also sent by Help > Context) opens the program's help.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildForm();
    void applyKind();
    void locationRule(int index, bool checked);
    bool prepareNewRow();

    db::Connection &m_connection;
    std::unique_ptr<TemplateRow> m_row;
    CheckCaptionBoxes *m_boxes = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_regim = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QWidget *m_frames[3] = {};
};

}  // namespace tiz::templates
