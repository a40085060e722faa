/*
 * Runs the List Options dialog. It builds 26 numbered check and caption boxes under a title and
 * fills them from the list kind's stored template row. When the kind has no row yet, it checks the
 * first columns instead. On OK it writes the boxes back into that row. The caller sets pbRegim,
 * calls load() and then showModal(), whose result is pbNeedSave. applyKind() runs at load and
 * again at each show, so the kind's title, captions and hidden boxes are laid over whatever the
 * row gave.
 */
#include "templates/options/frmlistoptions.h"

#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "templates/options/checkcaptionboxes.h"
#include "templates/screen/screenkinds.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tiz::templates {

namespace {

// The first boxes a list without a template shows.
constexpr int kFirstShownColumns = 11;

}  // namespace

frmListOptions::frmListOptions(db::Connection &connection, QWidget *parent)
    : QDialog(parent), m_connection(connection)
{
    setObjectName(QStringLiteral("frmListOptions"));
    setWindowTitle(QStringLiteral("List Options"));
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(QStringLiteral("Product List Options"), this);
    m_title->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(m_title);
    m_boxes = new CheckCaptionBoxes(BoxCount, CheckCaptionBoxes::HiddenBoxes::WrittenAsZero, this);
    auto *grid = new QGridLayout;
    // The boxes fill two columns of 13: box i goes to row i % 13 and grid column (i / 13) * 2,
    // with its caption beside it, so box 14 lands in row 1, columns 2 and 3.
    const int half = BoxCount / 2;
    for (int i = 0; i < BoxCount; ++i) {
        grid->addWidget(m_boxes->check(i), i % half, (i / half) * 2);
        grid->addWidget(m_boxes->caption(i), i % half, (i / half) * 2 + 1);
    }
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmListOptions::~frmListOptions() = default;

bool frmListOptions::load()
{
    pbNeedSave = false;
    m_row = std::make_unique<TemplateRow>(m_connection);
    bool found = false;
    // A read failure, or finding no row and failing to start a new one, ends the load with the
    // connection's first error.
    if (!m_row->openFirstOfKind(pbRegim, found) || (!found && !m_row->openNew(pbRegim))) {
        ui::msgBox(QStringLiteral("The list options could not be read:\n")
                   + m_connection.errors().value(0).description);
        return false;
    }
    if (found) {
        m_title->setText(m_row->text("TemplateName"));
        m_boxes->apply(m_row->text("TemplateScreen"));
    } else {
        // Not stored until OK: Cancel leaves the list with its own columns.
        for (int i = 0; i < kFirstShownColumns; ++i)
            m_boxes->check(i)->setChecked(true);
    }
    applyKind();
    return true;
}

bool frmListOptions::showModal()
{
    ui::execModal(*this);
    return pbNeedSave;
}

void frmListOptions::showEvent(QShowEvent *event)
{
    applyKind();
    QDialog::showEvent(event);
}

void frmListOptions::applyKind()
{
    // For a kind ListKinds knows, the title set from the stored name is replaced by the kind's
    // own, and each box takes the kind's caption and visibility; for an unknown kind the boxes
    // stay as loaded.
    if (ListKinds::isKnown(pbRegim)) {
        m_title->setText(ListKinds::title(pbRegim));
        for (int i = 0; i < BoxCount; ++i) {
            m_boxes->check(i)->setText(ListKinds::caption(pbRegim, i));
            m_boxes->setHidden(i, ListKinds::hidden(pbRegim, i));
        }
    }
    m_boxes->fillEmptyCaptions();
}

void frmListOptions::okClicked()
{
    m_row->setText("TemplateName", m_title->text());
    m_row->setText("FormName", pbRegim);
    m_row->setText("TemplateScreen", m_boxes->text());
    std::int32_t key = 0;
    // A failed save leaves the dialog open with pbNeedSave false, so showModal() reports a save
    // only after an OK that succeeds.
    if (!m_row->save(key)) {
        ui::msgBox(QStringLiteral("The list options could not be saved:\n")
                   + m_connection.errors().value(0).description);
        return;
    }
    pbNeedSave = true;
    accept();
}

}  // namespace tiz::templates
