/*
 * Builds the modal Coordinates dialog: four labelled line edits in a two-by-two grid, laid out
 * from the kBoxes table, above OK and Cancel buttons. The buttons set pbOK before accept or
 * reject, showEvent clears it each time the dialog appears, and setTexts and texts move the four
 * values in and out in the table's order.
 */
#include "templates/designer/editing/frmcoordinates.h"

#include "core/windows/keys/entermoveson.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tiz::templates {

namespace frmcoordinates_detail {

// One box of the grid: its object name, the caption shown beside it and the grid cell it sits in.
struct CoordinateBox
{
    const char *name;
    const char *caption;
    int row;
    int column;
};
// The order here sets m_boxes' order: X 1, Y 1, X 2, Y 2. Row 0 holds the X values and row 1 the Y
// values; column 0 is the first point and column 1 the second.
const CoordinateBox kBoxes[] = {
    {"txtX1", "X 1:", 0, 0},
    {"txtY1", "Y 1:", 1, 0},
    {"txtX2", "X 2:", 0, 1},
    {"txtY2", "Y 2:", 1, 1},
};

}  // namespace frmcoordinates_detail

frmCoordinates::frmCoordinates(QWidget *parent) : QDialog(parent)
{
    using namespace frmcoordinates_detail;
    setObjectName(QStringLiteral("frmCoordinates"));
    setWindowTitle(QStringLiteral("Coordinates"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    for (int i = 0; i < 4; ++i) {
        const CoordinateBox &b = kBoxes[i];
        auto *caption = new QLabel(QString::fromLatin1(b.caption), this);
        caption->setFont(bold);
        m_boxes[i] = new QLineEdit(this);
        m_boxes[i]->setObjectName(QString::fromLatin1(b.name));
        // The caption without its trailing colon, so "X 1:" is read out as "X 1".
        m_boxes[i]->setAccessibleName(QString::fromLatin1(b.caption).chopped(1));
        caption->setBuddy(m_boxes[i]);
        // Each logical column takes two grid columns, caption then box: X 2 (column 1) gets its
        // caption at grid column 2 and its box at column 3.
        grid->addWidget(caption, b.row, b.column * 2);
        grid->addWidget(m_boxes[i], b.row, b.column * 2 + 1);
    }
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        pbOK = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        pbOK = false;
        reject();
    });
    // Enter in a box moves on; only the window's own button acts.
    tiz::core::EnterMovesOn::install(*this);
}

void frmCoordinates::showEvent(QShowEvent *event)
{
    pbOK = false;
    QDialog::showEvent(event);
}

void frmCoordinates::setTexts(const QStringList &texts)
{
    // Missing entries blank their boxes and extra entries are ignored: {"10", "20"} fills X 1 and
    // Y 1 and empties X 2 and Y 2.
    for (int i = 0; i < 4; ++i)
        m_boxes[i]->setText(i < texts.size() ? texts[i] : QString());
}

QStringList frmCoordinates::texts() const
{
    QStringList texts;
    // Always four texts in m_boxes' order, whatever setTexts was given.
    for (QLineEdit *box : m_boxes)
        texts << box->text();
    return texts;
}

}  // namespace tiz::templates
