#include "platform/grid/fieldbinder.h"

#include "platform/db/recordset.h"
#include "platform/grid/cellvalue.h"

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
    // The rowset was re-read or reopened: its columns may have moved.
    resolveColumns();
}

void FieldBinder::resolveColumns()
{
    for (Binding &binding : m_bindings) {
        binding.column = m_recordset ? m_recordset->fieldIndex(binding.field) : -1;
        auto *edit = qobject_cast<QLineEdit *>(binding.control.data());
        if (!edit || binding.column < 0)
            continue;
        const db::ColumnInfo &info = m_recordset->column(binding.column);
        if (info.type == db::DataType::VarWChar && info.definedSize > 0)
            edit->setMaxLength(info.definedSize);
    }
}

void FieldBinder::add(QWidget *control, Kind kind, const QString &field, ComboMode mode)
{
    unbind(control);
    Binding binding;
    binding.control = control;
    binding.kind = kind;
    binding.field = field;
    binding.comboMode = mode;
    m_bindings.push_back(binding);
    resolveColumns();
}

bool FieldBinder::bind(QLineEdit *edit, const QString &field)
{
    if (!edit)
        return false;
    add(edit, Kind::LineEdit, field, ComboMode::Text);
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { markDirty(edit); });
    return m_bindings.back().column >= 0;
}

bool FieldBinder::bind(QCheckBox *box, const QString &field)
{
    if (!box)
        return false;
    add(box, Kind::CheckBox, field, ComboMode::Text);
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
    add(combo, Kind::ComboBox, field, mode);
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
}

void FieldBinder::markDirty(QWidget *control)
{
    for (Binding &binding : m_bindings)
        if (binding.control == control)
            binding.dirty = true;
    const bool was = m_dirty;
    m_dirty = true;
    emit controlChanged(control);
    if (!was)
        emit dirtyChanged(true);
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
    if (m_dirty) {
        m_dirty = false;
        emit dirtyChanged(false);
    }
}

void FieldBinder::show(Binding &binding)
{
    QWidget *control = binding.control.data();
    if (!control)
        return;
    const Value value = m_recordset && binding.column >= 0 ? m_recordset->value(binding.column) : Value();
    switch (binding.kind) {
    case Kind::LineEdit:
        static_cast<QLineEdit *>(control)->setText(CellValue::displayText(value));
        static_cast<QLineEdit *>(control)->setCursorPosition(0);
        break;
    case Kind::CheckBox:
        static_cast<QCheckBox *>(control)->setChecked(value.toBool());
        break;
    case Kind::ComboBox: {
        auto *combo = static_cast<QComboBox *>(control);
        int found = -1;
        if (binding.comboMode == ComboMode::ItemData) {
            for (int i = 0; i < combo->count() && found < 0; ++i)
                if (!value.isEmptyOrNull() && Value(combo->itemData(i).toString()) == Value(value.toText()))
                    found = i;
        } else {
            found = combo->findText(value.toText(), Qt::MatchFixedString);
        }
        combo->setCurrentIndex(found);
        if (found < 0 && combo->isEditable())
            combo->setEditText(binding.comboMode == ComboMode::Text ? value.toText() : QString());
        break;
    }
    }
}

void FieldBinder::load()
{
    m_loading = true;
    for (Binding &binding : m_bindings)
        show(binding);
    m_loading = false;
    clearDirty();
}

bool FieldBinder::write(const Binding &binding)
{
    QWidget *control = binding.control.data();
    if (!control || !m_recordset || binding.column < 0)
        return false;
    const db::ColumnInfo &info = m_recordset->column(binding.column);
    Value value;
    switch (binding.kind) {
    case Kind::LineEdit:
        value = CellValue::fromText(static_cast<QLineEdit *>(control)->text(), info);
        break;
    case Kind::CheckBox: {
        const bool checked = static_cast<QCheckBox *>(control)->isChecked();
        value = info.kind == Value::Kind::Bool ? Value(checked) : Value(checked ? 1 : 0);
        break;
    }
    case Kind::ComboBox: {
        auto *combo = static_cast<QComboBox *>(control);
        if (binding.comboMode == ComboMode::ItemData) {
            const QVariant data = combo->currentIndex() >= 0 ? combo->currentData() : QVariant();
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
    bool ok = true;
    for (Binding &binding : m_bindings) {
        if (!binding.dirty)
            continue;
        if (write(binding))
            binding.dirty = false;
        else
            ok = false;
    }
    if (ok)
        clearDirty();
    return ok;
}

}  // namespace tiz::grid
