#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace tiz::templates {

// The numbered check boxes (Check1) and caption boxes (Text1) of the
// screen and list options: a caption box is editable while its check box is
// checked, and refuses "," (the template text would cut the caption there).
class CheckCaptionBoxes : public QObject
{
    Q_OBJECT
public:
    // What text() writes for a box the dialog does not offer (hidden).
    enum class HiddenBoxes {
        // 0: the list options, whose hidden boxes stand for columns a list
        // keeps out of sight, and which no other writer sets.
        WrittenAsZero,
        // The record the box was given (apply()) as it stands: a screen
        // template's hidden boxes are set by the built-in texts (an invoice's
        // paid amount and balance due) and shown by the editors.
        KeptAsGiven,
    };

    CheckCaptionBoxes(int count, HiddenBoxes hiddenBoxes, QWidget *parent);

    int count() const { return int(m_checks.size()); }
    QCheckBox *check(int index) const { return m_checks.at(index); }
    QLineEdit *caption(int index) const { return m_captions.at(index); }

    // Shows or hides a box with its caption box.
    void setHidden(int index, bool hidden);
    bool isHidden(int index) const;
    // Sets the boxes from a screen template text by the reading rule (the
    // value read as a whole number), keeping each record as given for
    // text(); records naming no box are passed over.
    void apply(const QString &screenText);
    // Every empty caption box takes its check box's caption.
    void fillEmptyCaptions();
    // One record per box in index order; a hidden box as HiddenBoxes says
    // (one that was given no record is cleared and written as 0).
    QString text();

    // Called after a box was checked or cleared (the dialogs' own rules).
    std::function<void(int index, bool checked)> onToggled;

private:
    QList<QCheckBox *> m_checks;
    QList<QLineEdit *> m_captions;
    QList<bool> m_hidden;
    HiddenBoxes m_hiddenBoxes;
    QMap<int, QString> m_givenLines;  // by index: the last record apply() read
};

}  // namespace tiz::templates
