#pragma once

#include <QObject>

class QComboBox;

namespace tiz::documents {

class DocumentEditor;

// The tax-item combos beside the two taxes: a chosen tax item gives its
// key and rate to the tax; "<Add new>" adds a sales-tax item through the
// item editor.
class TaxItemCombos : public QObject
{
    Q_OBJECT
public:
    explicit TaxItemCombos(DocumentEditor &editor);

    // Tax 1 or 2: the combo's choice (while the document is loaded).
    void chosen(int tax);

private:
    void addTaxItem(int tax);

    DocumentEditor &m_editor;
};

}  // namespace tiz::documents
