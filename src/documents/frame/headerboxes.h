#pragma once

#include <QObject>

class QComboBox;
class QLineEdit;

namespace tiz::documents {

class DocumentEditor;

// The header's text boxes, check boxes and lookup combos as the user meets
// them: focus colours, what a change marks and recalculates, the check
// boxes' grid switches, the validation of a box that is left, and the
// template combo's choice kept while it has the focus.
class HeaderBoxes : public QObject
{
    Q_OBJECT
public:
    explicit HeaderBoxes(DocumentEditor &editor);

    // What a click of "Serial " does: the serial column follows the
    // document's switch and the document counts as changed.
    void serialClicked() { checkClicked(2); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectBoxes();
    void textEdited(int index);
    void checkClicked(int index);
    void focusIn(QWidget *control);
    void focusOut(QWidget *control);
    // A changed box takes the normal form of its column and goes into the row.
    void validate(int index, QLineEdit *box);
    void setColumnShown(const QString &field, bool shown);
    bool isColouredCombo(const QObject *control) const;

    DocumentEditor &m_editor;
};

}  // namespace tiz::documents
