#pragma once

#include "core/lookupeditors/lookupeditordescriptor.h"
#include "core/lookupeditors/lookuprecord.h"

#include <QDialog>
#include <QHash>
#include <cstdint>
#include <memory>

class QCheckBox;
class QGridLayout;
class QComboBox;
class QPushButton;

namespace tiz::db {
class Connection;
}

namespace tiz::core {

class PaymentTermsLayout;

// The editor of one row of a lookup list (customer, vendor and job types,
// locations, payment terms, customer messages, sales tax codes, payment and
// shipping methods), shaped by its descriptor. The caller sets pbNew and
// pbKey, may put a proposed name into the name box, calls load(), runs the
// window with showModal() and reads pbOK, pbKey and pbText (pbTerm).
class LookupEditor : public QDialog
{
    Q_OBJECT

public:
    LookupEditor(const LookupEditorDescriptor &descriptor, db::Connection &connection, QWidget *parent = nullptr);
    ~LookupEditor() override;

    bool pbNew = false;
    std::int32_t pbKey = 0;
    bool pbOK = false;
    QString pbText;
    QString pbTerm;  // payment terms: the name after OK, "" after Cancel

    const LookupEditorDescriptor &descriptor() const { return m_descriptor; }

    // Reads the row (or starts a new one) and fills the controls. False when
    // the row could not be read; the reason has been shown.
    bool load();
    bool showModal();

    // The name box ("Text1" or "Text1(0)").
    void setName(const QString &name);
    QString name() const;
    QWidget *control(const QString &name) const;
    QCheckBox *Check2 = nullptr;  // "Subtype of" / "Sublocation of"
    QComboBox *Combo1Parent = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    // OK: validates, saves and hides; stays open after a refusal.
    void okClicked();
    void reject() override;

private:
    void buildControls();
    void buildParentChoice(QGridLayout *grid, int row);
    void fillParents();
    void showRow();
    void keepCompanyLocationName();
    bool nameAccepted();
    QString fullName() const;
    std::int32_t chosenParent() const;
    bool collect(LookupRecord::Values &values);
    bool refuse(const QString &text, const QString &title);
    void showSaveFailure();

    const LookupEditorDescriptor &m_descriptor;
    db::Connection &m_connection;
    std::unique_ptr<LookupRecord> m_record;
    std::unique_ptr<PaymentTermsLayout> m_terms;
    QHash<QString, QWidget *> m_controls;
    bool m_rowFound = true;
    bool m_nameKept = false;  // the company's own location: its name and place are not written
};

}  // namespace tiz::core
