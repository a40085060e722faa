#pragma once

#include "platform/db/recordset.h"
#include "platform/db/rows/recordsetobserver.h"
#include "platform/db/value.h"
#include "platform/grid/numberpattern.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace tiz::grid {

// Ties line edits, check boxes and combo boxes to fields of a rowset's
// current row. The controls show the row and follow it: what code writes
// into the row shows at once, and another current row shows in every
// control. What the user changes marks the binding dirty and stays in the
// control until commit() writes it into the row (the form then updates the
// rowset) or revert() drops it. Line edits of text columns with a declared
// length take it as their maximum length; a line edit may show numbers in a
// display format ("###,##0.00"), and a number typed into it is taken at the
// places the format shows, half away from zero on its decimal value.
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

    // `numberFormat`: a NumberPattern for numbers; empty shows them plainly.
    // `typedDecimals`: the places a number typed into the box is taken at;
    // below 0, the places the format shows at most (a format may show more
    // places than a number is typed at: money shows the places it holds).
    bool bind(QLineEdit *edit, const QString &field, const QString &numberFormat = QString(), int typedDecimals = -1);
    // The format and typed places of a bound line edit, changed (the
    // company's amount decimals changed); the box shows its field again
    // unless the user changed it. False when the box is not bound.
    bool setNumberFormat(QLineEdit *edit, const QString &numberFormat, int typedDecimals = -1);
    bool bind(QCheckBox *box, const QString &field);
    bool bind(QComboBox *combo, const QString &field, ComboMode mode = ComboMode::Text);
    void unbind(QWidget *control);

    // Shows the current row (empty at EOF) in every control the user has
    // not changed; changed controls keep what was typed.
    void load();
    // While held, changes written to the shown row are shown once, at the
    // last release, not after each write (a document's totals are written
    // field by field).
    void holdLoads();
    void releaseLoads();
    // Shows the current row in every control and forgets the user's changes.
    void revert();
    // Writes the controls the user changed into the row; a control whose
    // text is back to what it showed writes nothing, so a value shown
    // rounded or with a two-digit year keeps its stored form. False when the
    // rowset refused one (the reason is in the connection's error list);
    // that control stays changed.
    bool commit();
    bool isDirty() const { return m_dirty; }
    bool isDirty(QWidget *control) const;
    void clearDirty();
    // Every line edit whose text the user changed since it was shown counts
    // as typed, also where another handler of the same edit runs ahead of
    // the binder's own: a load that follows keeps it.
    void keepTyping();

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
        // The display format of numbers, read once; none: shown plainly.
        std::optional<NumberPattern> pattern;
        int typedDecimals = -1;
        int column = -1;
        ComboMode comboMode = ComboMode::Text;
        bool dirty = false;
        Value shownValue;
        // The control's state as shown; none when the field changed under
        // the user's typing, so that commit() writes what was typed.
        std::optional<QString> shownState;
    };

    void add(QWidget *control, Kind kind, const QString &field, ComboMode mode, const QString &format);
    void resolveColumns();
    Value currentValue(const Binding &binding) const;
    // The same where the row holds it (valid until the row is written).
    const Value &currentValueRef(const Binding &binding) const;
    void show(Binding &binding);
    void showRow(bool keepTyping);
    QString stateOf(const Binding &binding) const;
    bool write(const Binding &binding);
    void markDirty(QWidget *control);
    void updateDirtyFlag();

    void rowAboutToBeInserted(int) override {}
    void rowInserted(int) override {}
    void rowAboutToBeRemoved(int) override {}
    void rowRemoved(int) override {}
    void rowChanged(int row) override;
    void aboutToReset() override {}
    void reset() override;
    void cursorMoved(int row) override;
    void recordsetDestroyed() override;

    db::Recordset *m_recordset = nullptr;
    std::vector<Binding> m_bindings;
    db::Bookmark m_shownRow = 0;
    bool m_loading = false;
    int m_loadHolds = 0;
    bool m_loadPending = false;
    bool m_dirty = false;
};

}  // namespace tiz::grid
