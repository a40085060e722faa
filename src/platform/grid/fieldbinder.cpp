/*
 * Keeps line edits, check boxes and combo boxes in step with named fields of a db::Recordset's
 * current row, which it observes. Each binding holds its field's column number, found by name, a
 * dirty flag, and the value and control state it last showed. Control signals mark bindings dirty
 * unless m_loading says the binder itself is setting them; commit() writes the dirty ones through
 * CellValue::fromText() and shows the row again. load() refreshes the controls but keeps unsaved
 * typing, revert() discards it, and holdLoads()/releaseLoads() turn the changes reported meanwhile
 * into one load.
 */
#include "platform/grid/fieldbinder.h"

#include "platform/grid/cellvalue.h"
#include "platform/grid/numberpattern.h"
#include "platform/text/decimalrounding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace tiz::grid {

FieldBinder::FieldBinder(QObject *parent) : QObject(parent) {}

FieldBinder::~FieldBinder()
{
    if (m_recordset)
        m_recordset->removeObserver(this);
}

// Moves the observer registration to the new rowset and finds the columns again; the controls keep
// what they show until the next load or revert.
void FieldBinder::setRecordset(db::Recordset *recordset)
{
    if (m_recordset)
        m_recordset->removeObserver(this);
    m_recordset = recordset;
    if (m_recordset)
        m_recordset->addObserver(this);
    resolveColumns();
}

void FieldBinder::reset()
{
    // The rowset was re-read or reopened: its columns may have moved, and
    // its rows are others.
    resolveColumns();
    revert();
}

// The rowset is gone: every column becomes -1, so write() refuses and show() shows an Empty value.
void FieldBinder::recordsetDestroyed()
{
    m_recordset = nullptr;
    resolveColumns();
}

void FieldBinder::cursorMoved(int)
{
    // Another row: what was typed belonged to the row left.
    const db::Bookmark now = m_recordset ? m_recordset->bookmark() : 0;
    // No rowset counts as bookmark 0; a notice that lands on the row already shown keeps the
    // typing.
    if (now != m_shownRow)
        revert();
}

void FieldBinder::rowChanged(int row)
{
    // Only the current row matters, and writes made by commit() or show() themselves, while
    // m_loading is set, are ignored.
    if (!m_recordset || row != m_recordset->currentRow() || m_loading)
        return;
    if (m_loadHolds > 0)
        m_loadPending = true;
    else
        load();
}

void FieldBinder::holdLoads()
{
    ++m_loadHolds;
}

void FieldBinder::releaseLoads()
{
    // A release without a hold is ignored; with two holds and several changes, a single load
    // follows the second release.
    if (m_loadHolds == 0 || --m_loadHolds > 0 || !m_loadPending)
        return;
    m_loadPending = false;
    load();
}

void FieldBinder::resolveColumns()
{
    for (Binding &binding : m_bindings) {
        // A field the rowset lacks, or no rowset at all, leaves the column at -1.
        binding.column = m_recordset ? m_recordset->fieldIndex(binding.field) : -1;
        auto *edit = qobject_cast<QLineEdit *>(binding.control.data());
        if (!edit || binding.column < 0)
            continue;
        const db::ColumnInfo &info = m_recordset->column(binding.column);
        // A text column's defined size caps how much the box accepts.
        if (info.type == db::DataType::VarWChar && info.definedSize > 0)
            edit->setMaxLength(info.definedSize);
    }
}

void FieldBinder::add(QWidget *control, Kind kind, const QString &field, ComboMode mode, const QString &format)
{
    // Binding a control again replaces its earlier binding and drops its signal connections to
    // this binder.
    unbind(control);
    Binding binding;
    binding.control = control;
    binding.kind = kind;
    binding.field = field;
    binding.comboMode = mode;
    if (!format.isEmpty())
        binding.pattern.emplace(format);
    m_bindings.push_back(binding);
    resolveColumns();
}

bool FieldBinder::bind(QLineEdit *edit, const QString &field, const QString &numberFormat, int typedDecimals)
{
    if (!edit)
        return false;
    add(edit, Kind::LineEdit, field, ComboMode::Text, numberFormat);
    // A negative count means the pattern's maximumDecimals() is used when writing.
    m_bindings.back().typedDecimals = typedDecimals;
    // textEdited comes only from the user, not from setText(), so no m_loading test is needed
    // here.
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { markDirty(edit); });
    // The binding is kept even when the field is missing; a later reset or setRecordset() may find
    // it.
    return m_bindings.back().column >= 0;
}

bool FieldBinder::setNumberFormat(QLineEdit *edit, const QString &numberFormat, int typedDecimals)
{
    for (Binding &binding : m_bindings) {
        if (binding.control != edit)
            continue;
        binding.pattern.reset();
        if (!numberFormat.isEmpty())
            binding.pattern.emplace(numberFormat);
        binding.typedDecimals = typedDecimals;
        // A box with unsaved typing keeps it; the others are shown again, and forgetting
        // shownState gets past show()'s skip test.
        if (!binding.dirty && m_recordset) {
            binding.shownState.reset();  // shown anew in the new format
            show(binding);
        }
        return true;
    }
    return false;
}

bool FieldBinder::bind(QCheckBox *box, const QString &field)
{
    if (!box)
        return false;
    add(box, Kind::CheckBox, field, ComboMode::Text, QString());
    // stateChanged also fires for setChecked() inside show(), hence the m_loading test.
    connect(box, &QCheckBox::stateChanged, this, [this, box] {
        if (!m_loading)
            markDirty(box);
    });
    return m_bindings.back().column >= 0;
}

bool FieldBinder::bind(QComboBox *combo, const QString &field, ComboMode mode)
{
    if (!combo)
        return false;
    add(combo, Kind::ComboBox, field, mode, QString());
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] {
        if (!m_loading)
            markDirty(combo);
    });
    connect(combo, &QComboBox::editTextChanged, this, [this, combo] {
        if (!m_loading)
            markDirty(combo);
    });
    return m_bindings.back().column >= 0;
}

void FieldBinder::unbind(QWidget *control)
{
    if (!control)
        return;
    disconnect(control, nullptr, this, nullptr);
    std::erase_if(m_bindings, [control](const Binding &binding) { return binding.control == control; });
    updateDirtyFlag();
}

void FieldBinder::markDirty(QWidget *control)
{
    for (Binding &binding : m_bindings)
        if (binding.control == control)
            binding.dirty = true;
    emit controlChanged(control);
    updateDirtyFlag();
}

void FieldBinder::updateDirtyFlag()
{
    const bool dirty = std::any_of(m_bindings.begin(), m_bindings.end(),
                                   [](const Binding &binding) { return binding.dirty; });
    if (dirty == m_dirty)
        return;
    m_dirty = dirty;
    emit dirtyChanged(dirty);
}

bool FieldBinder::isDirty(QWidget *control) const
{
    for (const Binding &binding : m_bindings)
        if (binding.control == control)
            return binding.dirty;
    return false;
}

void FieldBinder::clearDirty()
{
    for (Binding &binding : m_bindings)
        binding.dirty = false;
    updateDirtyFlag();
}

void FieldBinder::keepTyping()
{
    // Catches line edits changed without textEdited, such as text set by code: a box whose text
    // differs from what it was given becomes dirty.
    for (Binding &binding : m_bindings)
        if (binding.control && binding.kind == Kind::LineEdit && !binding.dirty && binding.shownState
            && stateOf(binding) != *binding.shownState)
            binding.dirty = true;
    updateDirtyFlag();
}

Value FieldBinder::currentValue(const Binding &binding) const
{
    return m_recordset && binding.column >= 0 ? m_recordset->value(binding.column) : Value();
}

const Value &FieldBinder::currentValueRef(const Binding &binding) const
{
    static const Value none;
    return m_recordset && binding.column >= 0 ? m_recordset->valueRefAt(m_recordset->currentRow(), binding.column)
                                              : none;
}

QString FieldBinder::stateOf(const Binding &binding) const
{
    QWidget *control = binding.control.data();
    switch (binding.kind) {
    case Kind::LineEdit:
        return static_cast<QLineEdit *>(control)->text();
    case Kind::CheckBox:
        return static_cast<QCheckBox *>(control)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::ComboBox: {
        const auto *combo = static_cast<QComboBox *>(control);
        // Index and text together, so a change of either one counts as a change of state.
        return QString::number(combo->currentIndex()) + QLatin1Char('\n') + combo->currentText();
    }
    }
    return {};
}

void FieldBinder::show(Binding &binding)
{
    QWidget *control = binding.control.data();
    if (!control)
        return;
    // A box or switch that still shows this very value is left as it is:
    // writing it again costs a layout of its text on every change of the row
    // (a header total written three times per line edit), and it would move
    // the caret of a box being read. A list box is always set again: its
    // entries may have been filled anew under the same text. The field is
    // compared where it is held: every control is asked at each change.
    const Value &held = currentValueRef(binding);
    // Kinds are compared first because operator== counts Integer 1 and Double 1.0 equal; the
    // control must also still hold the state it was given.
    if (binding.kind != Kind::ComboBox && binding.shownState && held.kind() == binding.shownValue.kind()
        && held == binding.shownValue && stateOf(binding) == *binding.shownState)
        return;
    // Copied before any control is set: a control's signal may write the row.
    const Value value = held;
    // Saving and restoring m_loading lets show() run inside commit() without ending commit()'s
    // guard early.
    const bool wasLoading = m_loading;
    m_loading = true;
    switch (binding.kind) {
    case Kind::LineEdit: {
        auto *edit = static_cast<QLineEdit *>(control);
        // The number pattern applies only to numeric values; text held in the field is shown
        // through displayText().
        if (binding.pattern && value.isNumber())
            edit->setText(binding.pattern->format(value.toDouble()));
        else
            edit->setText(CellValue::displayText(value));
        edit->setCursorPosition(0);
        break;
    }
    case Kind::CheckBox:
        static_cast<QCheckBox *>(control)->setChecked(value.toBool());
        break;
    case Kind::ComboBox: {
        auto *combo = static_cast<QComboBox *>(control);
        int found = -1;
        if (binding.comboMode == ComboMode::ItemData) {
            // Item data is matched by its text against the value's text; Null and Empty match no
            // item, leaving the list unselected.
            for (int i = 0; i < combo->count() && found < 0; ++i)
                if (!value.isEmptyOrNull() && Value(combo->itemData(i).toString()) == Value(value.toText()))
                    found = i;
        } else {
            // MatchFixedString compares the whole text without regard to case.
            found = combo->findText(value.toText(), Qt::MatchFixedString);
        }
        combo->setCurrentIndex(found);
        // An editable list with no match shows the value's text in Text mode and clears the edit
        // text in the other modes.
        if (found < 0 && combo->isEditable())
            combo->setEditText(binding.comboMode == ComboMode::Text ? value.toText() : QString());
        break;
    }
    }
    m_loading = wasLoading;
    binding.shownValue = value;
    // The state is read back after setting, so any change the control made to what it was given is
    // part of it.
    binding.shownState = stateOf(binding);
}

void FieldBinder::showRow(bool keepTyping)
{
    // The bookmark lets cursorMoved() tell a move to another row.
    m_shownRow = m_recordset ? m_recordset->bookmark() : 0;
    for (Binding &binding : m_bindings) {
        if (!binding.control)
            continue;
        if (keepTyping && binding.dirty) {
            // The field changed under what the user typed: the typing wins
            // at commit() even if it equals what was shown before.
            const Value now = currentValue(binding);
            // commit() skips a binding whose state equals shownState; with none kept, the typing
            // is written.
            if (now.kind() != binding.shownValue.kind() || now != binding.shownValue)
                binding.shownState.reset();
            continue;
        }
        // Every other binding shows its field afresh and loses its dirty mark.
        binding.dirty = false;
        show(binding);
    }
    updateDirtyFlag();
}

void FieldBinder::load()
{
    showRow(true);
}

void FieldBinder::revert()
{
    showRow(false);
}

bool FieldBinder::write(const Binding &binding)
{
    QWidget *control = binding.control.data();
    // False when nothing can be written; otherwise the rowset's setValue() decides the result.
    if (!control || !m_recordset || binding.column < 0)
        return false;
    const db::ColumnInfo &info = m_recordset->column(binding.column);
    Value value;
    switch (binding.kind) {
    case Kind::LineEdit:
        value = CellValue::fromText(static_cast<QLineEdit *>(control)->text(), info);
        // What the box shows of the number is what it holds.
        if (binding.pattern && value.isNumber())
            value = Value(text::roundedOnDecimalValue(
                value.toDouble(), binding.typedDecimals >= 0 ? binding.typedDecimals : binding.pattern->maximumDecimals()));
        break;
    case Kind::CheckBox: {
        const bool checked = static_cast<QCheckBox *>(control)->isChecked();
        // A column of another kind gets 1 or 0.
        value = info.kind == Value::Kind::Bool ? Value(checked) : Value(checked ? 1 : 0);
        break;
    }
    case Kind::ComboBox: {
        auto *combo = static_cast<QComboBox *>(control);
        if (binding.comboMode == ComboMode::ItemData) {
            const QVariant data = combo->currentIndex() >= 0 ? combo->currentData() : QVariant();
            // No current item writes Null; item data goes through its text to the column's kind.
            value = data.isValid() ? CellValue::fromText(data.toString(), info) : Value::null();
        } else {
            value = CellValue::fromText(combo->currentText(), info);
        }
        break;
    }
    }
    return m_recordset->setValue(binding.column, value);
}

bool FieldBinder::commit()
{
    // ok turns false if any write fails; a failed binding stays dirty, is kept by showRow(true),
    // and is tried again at the next commit().
    bool ok = true;
    // Writing a field tells rowChanged(): the controls are shown again below,
    // once, not while the others are still being written.
    const bool wasLoading = m_loading;
    m_loading = true;
    for (Binding &binding : m_bindings) {
        if (!binding.dirty || !binding.control)
            continue;
        if (binding.shownState && stateOf(binding) == *binding.shownState) {
            binding.dirty = false;  // back to what it showed: nothing to write
            continue;
        }
        if (write(binding))
            binding.dirty = false;
        else
            ok = false;
    }
    m_loading = wasLoading;
    // Written fields are shown again as the rowset now holds them, in their display format.
    showRow(true);
    return ok;
}

}  // namespace tiz::grid
