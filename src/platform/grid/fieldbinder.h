#pragma once

#include "platform/db/recordsetobserver.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace tiz::db {
class Recordset;
}

namespace tiz::grid {

// Ties line edits, check boxes and combo boxes to fields of a rowset's
// current row. load() shows the row; what the user changes marks the binding
// dirty, and commit() writes the changed controls into the row's fields
// (the form then updates the rowset). Line edits of text columns with a
// declared length take it as their maximum length.
class FieldBinder : public QObject, private db::RecordsetObserver
{
    Q_OBJECT
public:
    // How a combo box stands for its field: by its text, or by the item data
    // of the chosen entry (a key).
    enum class ComboMode { Text, ItemData };

    explicit FieldBinder(QObject *parent = nullptr);
    ~FieldBinder() override;

    void setRecordset(db::Recordset *recordset);  // not owned
    db::Recordset *recordset() const { return m_recordset; }

    bool bind(QLineEdit *edit, const QString &field);
    bool bind(QCheckBox *box, const QString &field);
    bool bind(QComboBox *combo, const QString &field, ComboMode mode = ComboMode::Text);
    void unbind(QWidget *control);

    // Shows the current row in every bound control (empty at EOF).
    void load();
    // Writes the controls the user changed; false when the rowset refused
    // one (the reason is in the connection's error list).
    bool commit();
    bool isDirty() const { return m_dirty; }
    bool isDirty(QWidget *control) const;
    void clearDirty();

signals:
    void dirtyChanged(bool dirty);
    // A bound control was changed by the user.
    void controlChanged(QWidget *control);

private:
    enum class Kind { LineEdit, CheckBox, ComboBox };
    struct Binding
    {
        QPointer<QWidget> control;
        Kind kind;
        QString field;
        int column = -1;
        ComboMode comboMode = ComboMode::Text;
        bool dirty = false;
    };

    void add(QWidget *control, Kind kind, const QString &field, ComboMode mode);
    void resolveColumns();
    void show(Binding &binding);
    bool write(const Binding &binding);
    void markDirty(QWidget *control);

    void rowAboutToBeInserted(int) override {}
    void rowInserted(int) override {}
    void rowAboutToBeRemoved(int) override {}
    void rowRemoved(int) override {}
    void rowChanged(int) override {}
    void aboutToReset() override {}
    void reset() override;
    void recordsetDestroyed() override { m_recordset = nullptr; resolveColumns(); }

    db::Recordset *m_recordset = nullptr;
    std::vector<Binding> m_bindings;
    bool m_loading = false;
    bool m_dirty = false;
};

}  // namespace tiz::grid
