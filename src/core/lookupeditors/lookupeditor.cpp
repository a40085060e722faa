/*
 * A modal dialog that edits one lookup row, with controls built from a descriptor's field list and
 * registered in m_controls by control name. load() opens a LookupRecord for pbNew and pbKey,
 * limits text lengths and fills the controls, plus the parent combo and payment-terms state when
 * present. OK checks, in order, for an empty name, a row that still exists, the name's size and
 * uniqueness, and each field's value. It then saves and accepts, leaving pbKey, pbOK and pbText
 * for the caller. Any refusal keeps the dialog open. The company's own location is special: its
 * name and parent are never written.
 */
#include "core/lookupeditors/lookupeditor.h"

#include "core/windows/keys/entermoveson.h"
#include "core/windows/textboxtabs.h"
#include "core/fillers/combofillers.h"
#include "core/fillers/comboselection.h"
#include "core/lookupeditors/paymenttermslayout.h"
#include "core/values/lookups.h"
#include "db/views/locationname.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/numericconversion.h"
#include "core/windows/dialogs/messages.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tiz::core {

namespace {

using Kind = LookupField::Kind;

// Reads line edits, plain text boxes and combo text. Any other widget, check boxes included, and a
// null pointer give an empty string.
QString textOf(const QWidget *widget)
{
    if (auto *line = qobject_cast<const QLineEdit *>(widget))
        return line->text();
    if (auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return text->toPlainText();
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentText();
    return {};
}

// Widgets of other types, and null, are left untouched.
void setTextOf(QWidget *widget, const QString &value)
{
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        line->setText(value);
    else if (auto *text = qobject_cast<QPlainTextEdit *>(widget))
        text->setPlainText(value);
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        combo->setCurrentText(value);
}

// A number as the user reads and types it (the locale's separators).
QString numberText(const Value &value)
{
    // A null or empty value shows as an empty box rather than 0.
    if (value.isEmptyOrNull())
        return {};
    // Up to 15 significant digits in the default locale, so 0.1 shows as 0.1 rather than a long
    // binary expansion.
    return QLocale().toString(value.toDouble(), 'g', 15);
}

// Only these three integer types take the whole-number path in collect; every other number is
// stored as a double.
bool isWholeNumber(db::DataType type)
{
    return type == db::DataType::SmallInt || type == db::DataType::Integer || type == db::DataType::BigInt;
}

}  // namespace

LookupEditor::LookupEditor(const LookupEditorDescriptor &descriptor, db::Connection &connection, QWidget *parent)
    : QDialog(parent), m_descriptor(descriptor), m_connection(connection)
{
    setObjectName(descriptor.formName);
    setWindowTitle(descriptor.caption);
    buildControls();
    // Enter in a box moves on; only OK stores the row.
    tiz::core::EnterMovesOn::install(*this);
}

LookupEditor::~LookupEditor() = default;

QWidget *LookupEditor::control(const QString &name) const
{
    // Null when no control has that name.
    return m_controls.value(name);
}

void LookupEditor::setName(const QString &name)
{
    setTextOf(control(m_descriptor.nameControl), name);
}

QString LookupEditor::name() const
{
    return textOf(control(m_descriptor.nameControl));
}

void LookupEditor::buildControls()
{
    auto *grid = new QGridLayout;
    int row = 0;
    // The payment-terms layout places and registers its own controls first. The field loop starts
    // below its rows and skips those controls.
    if (m_descriptor.paymentTermsLayout) {
        m_terms = std::make_unique<PaymentTermsLayout>(this, grid, m_controls);
        row = grid->rowCount();
    }
    QString lastCaption;
    int linesUnderCaption = 0;
    for (const LookupField &field : m_descriptor.fields) {
        // A control created earlier, for example by the terms layout, is not built a second time.
        if (m_controls.contains(field.control))
            continue;
        QWidget *widget = nullptr;
        switch (field.kind) {
        case Kind::Check:
            widget = new QCheckBox(field.caption, this);
            break;
        case Kind::MultiLine:
            widget = new QPlainTextEdit(this);
            TextBoxTabs::install(static_cast<QPlainTextEdit *>(widget));
            break;
        case Kind::Choice: {
            auto *combo = new QComboBox(this);
            // Editable, so the user may type a value that is not among the choices.
            combo->setEditable(true);
            combo->addItems(field.choices);
            widget = combo;
            break;
        }
        case Kind::Line:
        case Kind::Number: {
            auto *line = new QLineEdit(this);
            if (field.centred)
                line->setAlignment(Qt::AlignCenter);
            widget = line;
            break;
        }
        }
        widget->setObjectName(field.control);
        m_controls.insert(field.control, widget);
        // Boxes without a caption continue the one above (the address lines).
        if (!field.caption.isEmpty()) {
            lastCaption = field.caption;
            linesUnderCaption = 1;
        } else if (!lastCaption.isEmpty()) {
            QString caption = lastCaption;
            caption.remove(QLatin1Char(':'));
            widget->setAccessibleName(QStringLiteral("%1 line %2").arg(caption.trimmed()).arg(++linesUnderCaption));
        }
        // A check box carries its own caption, so it gets no label and spans columns 1 and 2.
        if (field.kind == Kind::Check) {
            grid->addWidget(widget, row++, 1, 1, 2);
        } else {
            auto *label = new QLabel(field.caption, this);
            label->setBuddy(widget);
            grid->addWidget(label, row, 0);
            grid->addWidget(widget, row++, 1, 1, 2);
        }
    }
    // The parent row goes after all field rows.
    if (m_descriptor.hasParent)
        buildParentChoice(grid, row);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &LookupEditor::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &LookupEditor::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

// The combo stays disabled until Check2 is checked, and the toggled connection keeps the two in
// step. Both are registered under the names "Check2" and "Combo1".
void LookupEditor::buildParentChoice(QGridLayout *grid, int row)
{
    Check2 = new QCheckBox(m_descriptor.parent.checkCaption, this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Combo1Parent = new QComboBox(this);
    Combo1Parent->setObjectName(QStringLiteral("Combo1"));
    Combo1Parent->setEnabled(false);
    connect(Check2, &QCheckBox::toggled, Combo1Parent, &QComboBox::setEnabled);
    m_controls.insert(QStringLiteral("Check2"), Check2);
    m_controls.insert(QStringLiteral("Combo1"), Combo1Parent);
    grid->addWidget(Check2, row, 0);
    grid->addWidget(Combo1Parent, row, 1, 1, 2);
}

bool LookupEditor::load()
{
    // The name typed before load is read first because showRow overwrites the box with the stored
    // name. It is put back afterwards.
    const QString proposedName = name();
    m_record = std::make_unique<LookupRecord>(m_connection, m_descriptor);
    bool found = false;
    if (!m_record->open(pbNew, pbKey, found)) {
        Module1::ShowErrorList(m_connection.errors());
        return false;
    }
    pbNew = m_record->isNew();
    // A new row counts as found. An existing key that was not found makes OK refuse later instead
    // of saving.
    m_rowFound = found || pbNew;
    for (const LookupField &field : m_descriptor.fields) {
        auto *line = qobject_cast<QLineEdit *>(control(field.control));
        if (line && field.kind == Kind::Line) {
            // A limit in the descriptor wins over the column's defined size; a result of 0 or less
            // leaves the box unlimited.
            const int size = field.maxLength > 0 ? field.maxLength : m_record->definedSize(field.column);
            if (size > 0)
                line->setMaxLength(size);
        }
    }
    showRow();
    if (!proposedName.isEmpty())
        setName(proposedName);
    if (m_descriptor.hasParent)
        fillParents();
    if (m_terms)
        m_terms->setDateDriven(m_record->value(QStringLiteral("DateDriven")).toBool());
    // The name is kept only for an existing row at the company's location, and only when the
    // descriptor has a hint.
    m_nameKept = !pbNew && !m_descriptor.companyLocationHint.isEmpty()
        && pbKey == LocationName::kCompanyLocation;
    if (m_nameKept)
        keepCompanyLocationName();
    // Reset so that a dialog closed without OK reports false.
    pbOK = false;
    return true;
}

// The company's own location keeps the name it is stored under, by which
// every line of no location stands there: the box shows the name the user
// knows it by, and neither it nor the place under another location changes.
void LookupEditor::keepCompanyLocationName()
{
    // When the lookup fails, the errors are shown and the box is left empty.
    const std::optional<QString> shown = Module1::GetLocationName(m_connection, pbKey);
    if (!shown)
        Module1::ShowErrorList(m_connection.errors());
    setName(shown.value_or(QString()));
    if (auto *box = qobject_cast<QLineEdit *>(control(m_descriptor.nameControl))) {
        box->setReadOnly(true);
        box->setToolTip(m_descriptor.companyLocationHint);
        box->setAccessibleDescription(m_descriptor.companyLocationHint);
    }
    // The parent cannot be changed either, since it is not written for this row.
    if (Check2) {
        Check2->setEnabled(false);
        Combo1Parent->setEnabled(false);
    }
}

// Check boxes take a bool, numbers use the locale text, and other fields go through FieldText.
void LookupEditor::showRow()
{
    for (const LookupField &field : m_descriptor.fields) {
        QWidget *widget = control(field.control);
        const Value value = m_record->value(field.column);
        if (auto *check = qobject_cast<QCheckBox *>(widget))
            check->setChecked(value.toBool());
        else if (field.kind == Kind::Number)
            setTextOf(widget, numberText(value));
        else
            setTextOf(widget, Module1::FieldText(value).toText());
    }
}

void LookupEditor::fillParents()
{
    // 0 for a new row, so no item is excluded below and the location filler receives 0.
    const std::int32_t ownKey = pbNew ? 0 : pbKey;
    bool filled = false;
    switch (m_descriptor.parent.filler) {
    case ParentRule::Filler::CustomerTypes:
        filled = Module1::FillCustomerTypeCombo(m_connection, Combo1Parent, true);
        break;
    case ParentRule::Filler::VendorTypes:
        filled = Module1::FillVendorTypeCombo(m_connection, Combo1Parent, true);
        break;
    case ParentRule::Filler::JobTypes:
        filled = Module1::FillJobTypeCombo(m_connection, Combo1Parent);
        break;
    case ParentRule::Filler::Locations:
        filled = Module1::FillLocationCombo(m_connection, Combo1Parent, ownKey, false);
        break;
    }
    if (!filled) {
        Module1::ShowErrorList(m_connection.errors());
        return;
    }
    // A row is never its own parent.
    if (ownKey > 0) {
        const int own = Combo1Parent->findData(int(ownKey));
        if (own >= 0)
            Combo1Parent->removeItem(own);
    }
    // NumOrZero turns a null Parent into 0, which leaves Check2 unchecked and no item selected.
    const std::int32_t parent = std::int32_t(Module1::NumOrZero(m_record->value(QStringLiteral("Parent"))));
    // Cleared first so that a row with no parent shows no preselected item.
    Combo1Parent->setCurrentIndex(-1);
    if (parent > 0) {
        Check2->setChecked(true);
        Module1::SelectComboItem(Combo1Parent, parent);
    }
}

std::int32_t LookupEditor::chosenParent() const
{
    // Only a listed row is a parent: "<Add new>" and the separator carry 0.
    if (!Check2 || !Check2->isChecked() || Combo1Parent->currentIndex() < 0)
        return 0;
    // Negative item data is clamped to 0, which means no parent.
    return std::max(0, Combo1Parent->currentData().toInt());
}

// A parent "Retail" with the name "Online" gives "Retail:Online"; without a chosen parent it is
// the name alone.
QString LookupEditor::fullName() const
{
    if (chosenParent() > 0)
        return Combo1Parent->currentText() + QLatin1Char(':') + name();
    return name();
}

// Returns false so callers can return its result directly. Focus goes back to the name box.
bool LookupEditor::refuse(const QString &text, const QString &title)
{
    tiz::ui::msgBox(text, tiz::ui::vbOKOnly, title);
    if (QWidget *box = control(m_descriptor.nameControl))
        box->setFocus();
    return false;
}

bool LookupEditor::collect(LookupRecord::Values &values)
{
    for (const LookupField &field : m_descriptor.fields) {
        QWidget *widget = control(field.control);
        if (auto *check = qobject_cast<QCheckBox *>(widget)) {
            // Check boxes store a bool and skip the text checks.
            values << qMakePair(field.column, Value(check->isChecked()));
            continue;
        }
        QString text = textOf(widget);
        if (field.kind == Kind::Number) {
            const Value typed(text.trimmed());
            // A blank number box stores 0 rather than null.
            if (text.trimmed().isEmpty()) {
                values << qMakePair(field.column, Value(0));
            } else if (!Module1::IsNumeric(typed)) {
                widget->setFocus();
                tiz::ui::msgBox(QStringLiteral("Please enter a number."), tiz::ui::vbOKOnly, m_descriptor.emptyTitle);
                return false;
            } else if (isWholeNumber(m_record->type(field.column))) {
                // An empty result means the value does not fit a whole number; the overflow text
                // is shown and nothing is saved.
                const auto whole = modFunctions::ToLong(typed);
                if (!whole) {
                    widget->setFocus();
                    tiz::ui::msgBox(modFunctions::OverflowText(typed), tiz::ui::vbOKOnly, m_descriptor.emptyTitle);
                    return false;
                }
                values << qMakePair(field.column, Value(*whole));
            } else {
                values << qMakePair(field.column, Value(modFunctions::ToDouble(typed)));
            }
            continue;
        }
        if (field.control == m_descriptor.nameControl) {
            // A kept name is not written, so the stored name stays.
            if (m_nameKept)
                continue;
            text = text.trimmed();
        }
        const int size = m_record->definedSize(field.column);
        // The length check counts characters against the column's defined size; a size of 0 or
        // less means no limit.
        if (size > 0 && text.size() > size) {
            widget->setFocus();
            tiz::ui::msgBox(QStringLiteral("The text is too long: at most %1 characters fit.").arg(size),
                            tiz::ui::vbOKOnly, m_descriptor.emptyTitle);
            return false;
        }
        // An empty box is stored as null rather than an empty string.
        values << qMakePair(field.column, text.isEmpty() ? Value::null() : Value(text));
    }
    // Parent and FullName are written only when the row is not the company's own location.
    if (m_descriptor.hasParent && !m_nameKept) {
        const std::int32_t parent = chosenParent();
        const QString full = parent > 0 ? Combo1Parent->currentText() + QLatin1Char(':') + name().trimmed()
                                        : name().trimmed();
        values << qMakePair(QStringLiteral("Parent"), Value(parent))
               << qMakePair(QStringLiteral("FullName"), Value(full));
    }
    if (m_terms)
        values << qMakePair(QStringLiteral("DateDriven"), Value(m_terms->dateDriven()));
    return true;
}

// The typed name fits and is no other row's; else a refusal has been shown.
bool LookupEditor::nameAccepted()
{
    const QString typed = name();
    // Depending on the descriptor, the comparison uses either the parent-qualified full name or
    // the bare name, trimmed in both cases.
    const QString compared = m_descriptor.compare == NameCompare::FullName ? fullName().trimmed() : typed.trimmed();
    const int nameSize = m_record->definedSize(m_descriptor.nameColumn);
    if (nameSize > 0 && compared.size() > nameSize)
        return refuse(QStringLiteral("The name is too long: at most %1 characters fit.").arg(nameSize),
                      m_descriptor.emptyTitle);
    // Passes -1 for a new row and the row's own key otherwise. An empty result means the check
    // itself failed, which is different from the name being in use.
    const auto inUse = m_record->nameInUse(compared, pbNew ? -1 : pbKey);
    if (!inUse) {
        Module1::ShowErrorList(m_connection.errors());
        return false;
    }
    if (*inUse)
        return refuse(m_descriptor.duplicateText, m_descriptor.duplicateTitle);
    return true;
}

void LookupEditor::okClicked()
{
    const QString typed = name();
    // Checks run in order, and each refusal returns with the dialog still open.
    if (!m_nameKept && typed.trimmed().isEmpty()) {
        refuse(m_descriptor.emptyText, m_descriptor.emptyTitle);
        return;
    }
    if (!m_rowFound) {
        refuse(QStringLiteral("This record no longer exists; another user may have deleted it. Nothing was saved."),
               m_descriptor.caption);
        return;
    }
    if (!m_nameKept && !nameAccepted())
        return;
    LookupRecord::Values values;
    if (!collect(values))
        return;
    // Errors are cleared so that showSaveFailure sees only those from this save.
    m_connection.clearErrors();
    std::int32_t key = 0;
    if (!m_record->save(values, key)) {
        showSaveFailure();
        return;
    }
    // Takes the key that save reports, which gives a new row its key.
    pbKey = key;
    pbOK = true;
    // pbText is the name as typed, without trimming.
    pbText = typed;
    if (m_terms)
        pbTerm = typed;
    accept();
}

// A write conflict gets its own message; any other failure shows the full error list.
void LookupEditor::showSaveFailure()
{
    for (const ProviderError &error : m_connection.errors()) {
        if (error.number == db::Recordset::WriteConflictError) {
            tiz::ui::msgBox(QStringLiteral("This record was changed or deleted by another user after it was "
                                           "opened. Nothing was saved."),
                            tiz::ui::vbOKOnly | tiz::ui::vbExclamation, m_descriptor.caption);
            return;
        }
    }
    Module1::ShowErrorList(m_connection.errors());
}

void LookupEditor::reject()
{
    // Cancel leaves pbOK false and clears pbTerm, so the caller sees no name.
    pbOK = false;
    if (m_terms)
        pbTerm.clear();
    QDialog::reject();
}

bool LookupEditor::showModal()
{
    tiz::ui::execModal(*this);
    // True only after OK saved the row.
    return pbOK;
}

}  // namespace tiz::core
