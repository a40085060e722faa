#pragma once

#include "templates/screen/templaterow.h"

#include <QDialog>
#include <memory>

class QLabel;

namespace tiz::db {
class Connection;
}

namespace tiz::templates {

class CheckCaptionBoxes;

// "List Options": the columns a master-data list shows and their headings,
// kept as the list's template row ("ProductList", "CustomerList",
// "VendorList").
class frmListOptions : public QDialog
{
    Q_OBJECT
public:
    static constexpr int BoxCount = 26;

    explicit frmListOptions(db::Connection &connection, QWidget *parent = nullptr);
    ~frmListOptions() override;

    QString pbRegim;
    bool pbNeedSave = false;

    // Reads the list's row, or prepares its first one (stored by OK only).
    bool load();
    bool showModal();
    void okClicked();

    CheckCaptionBoxes &boxes() const { return *m_boxes; }
    QLabel *title() const { return m_title; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyKind();

    db::Connection &m_connection;
    std::unique_ptr<TemplateRow> m_row;
    CheckCaptionBoxes *m_boxes = nullptr;
    QLabel *m_title = nullptr;
};

}  // namespace tiz::templates
