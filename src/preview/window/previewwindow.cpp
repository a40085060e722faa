/*
 * Builds the preview dialog and drives it: a tool strip of zoom, page navigation and command
 * buttons, a panel area, a scroll area holding a PageCanvas, and a status row. A page source set
 * with setPageSource supplies count, size, margins and painting. Every change of page or zoom ends
 * in ApplyZoom, which paints the current page into a new image at 1/15 pixel per twip times
 * ZoomFactor and hands it to the canvas. ZoomFactor and CurrentPage are the state that navigation,
 * zoom choices and the fit calculations share.
 */
#include "preview/window/previewwindow.h"

#include "core/windows/placement/ordinarywindow.h"
#include "core/windows/placement/scrollingpart.h"
#include "preview/window/pagecanvas.h"
#include "preview/window/pagesource.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

namespace tiz::preview {

namespace {

// The leading number of a text, as the old Val() read it; 0 when none.
double leadingNumber(const QString &text)
{
    // Optional sign, digits with an optional fraction or a bare fraction, after leading spaces: "
    // 12.5%" gives 12.5, "Fit Width" gives 0.
    static const QRegularExpression number(QStringLiteral(R"(^\s*([+-]?(\d+(\.\d*)?|\.\d+)))"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QString &tip)
{
    auto *result = new QPushButton(caption, parent);
    result->setObjectName(QLatin1String(name));
    // No button becomes default on focus, so Enter reaches only the one made default; a tip, when
    // given, is also the accessible name.
    result->setAutoDefault(false);
    if (!tip.isEmpty()) {
        result->setToolTip(tip);
        result->setAccessibleName(tip);
    }
    return result;
}

}  // namespace

PreviewWindow::PreviewWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreviewNew"));
    tiz::core::OrdinaryWindow::apply(*this);
    auto *layout = new QVBoxLayout(this);
    // Order matters: strip, then the panel layout subclasses fill through panelLayout(), then the
    // page area, then the status row.
    buildToolStrip(layout);
    m_panels = new QVBoxLayout;
    layout->addLayout(m_panels);

    picCont = new QScrollArea(this);
    picCont->setObjectName(QStringLiteral("picCont"));
    picCont->setAccessibleName(QStringLiteral("Page"));
    picCont->setFrameShape(QFrame::NoFrame);
    // A page smaller than the viewport sits centred on the dark background.
    picCont->setAlignment(Qt::AlignCenter);
    picCont->setBackgroundRole(QPalette::Dark);
    m_canvas = new PageCanvas;
    // The scroll area takes ownership of the canvas.
    picCont->setWidget(m_canvas);
    // Stretch 1 gives the page area all spare height.
    layout->addWidget(picCont, 1);

    auto *status = new QWidget(this);
    status->setObjectName(QStringLiteral("picCmd"));
    auto *statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    lblRecord = new QLabel(status);
    lblRecord->setObjectName(QStringLiteral("lblRecord"));
    lblPageSize = new QLabel(status);
    lblPageSize->setObjectName(QStringLiteral("lblPageSize"));
    statusLayout->addWidget(lblRecord);
    statusLayout->addWidget(lblPageSize);
    statusLayout->addStretch();
    layout->addWidget(status);
    resize(900, 700);
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::buildToolStrip(QVBoxLayout *layout)
{
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("picControl"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    cmdExport = button(strip, "cmdExport", QStringLiteral("&Save As jpg"), {});
    lblView = new QLabel(QStringLiteral("Zoom"), strip);
    lblView->setObjectName(QStringLiteral("lblView"));
    cboZoom = new QComboBox(strip);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    cboZoom->setEditable(true);
    // Typed values are never added to the list.
    cboZoom->setInsertPolicy(QComboBox::NoInsert);
    cboZoom->addItems({QStringLiteral("200"), QStringLiteral("150"), QStringLiteral("125"),
                       QStringLiteral("100"), QStringLiteral("75"), QStringLiteral("50"),
                       QStringLiteral("25"), QStringLiteral("Fit Width"),
                       QStringLiteral("Fit Height"), QStringLiteral("Fit Page")});
    cboZoom->setCurrentText(QStringLiteral("100"));
    lblView->setBuddy(cboZoom);
    // The combo has the focus and hands its keys to its line edit: Enter is
    // taken where it arrives, before the default button sees it.
    cboZoom->installEventFilter(this);
    cboZoom->lineEdit()->installEventFilter(this);
    // activated fires only on a user's choice from the list, not on the setCurrentText calls
    // elsewhere, so those do not re-run chooseZoom.
    connect(cboZoom, &QComboBox::activated, this,
            [this](int index) { chooseZoom(cboZoom->itemText(index)); });
    row->addWidget(cmdExport);
    row->addWidget(lblView);
    row->addWidget(cboZoom);

    const char *captions[] = {"<<", "<", ">", ">>"};
    const char *tips[] = {"View first page", "View previous page", "View next page", "View last page"};
    for (int i = 0; i < 4; ++i) {
        cmdNavigate[i] = button(strip, "cmdNavigate", QLatin1String(captions[i]), QLatin1String(tips[i]));
        connect(cmdNavigate[i], &QPushButton::clicked, this, [this, i] { navigate(i); });
        row->addWidget(cmdNavigate[i]);
        // The page box goes after the second button, between "<" and ">".
        if (i == 1) {
            txtPage = new QLineEdit(strip);
            txtPage->setObjectName(QStringLiteral("txtPage"));
            txtPage->setAlignment(Qt::AlignCenter);
            txtPage->setAccessibleName(QStringLiteral("Page"));
            // Room for "page / pages" of a long report.
            txtPage->setMinimumWidth(txtPage->fontMetrics().horizontalAdvance(QStringLiteral("9999 / 9999")) + 16);
            txtPage->installEventFilter(this);
            row->addWidget(txtPage);
        }
    }
    cmdPrintOptions = button(strip, "cmdPrintOptions", QStringLiteral("Options"), QStringLiteral("Print Options"));
    cmdPrint = button(strip, "cmdPrint", QStringLiteral("&Print"), QStringLiteral("Print"));
    // Enter anywhere else in the window presses Print.
    cmdPrint->setDefault(true);
    cmdEmail = button(strip, "cmdEmail", QStringLiteral("E-&mail"), QStringLiteral("Send Email"));
    cmdClose = button(strip, "cmdClose", QStringLiteral("E&xit"), QStringLiteral("Exit"));
    connect(cmdPrintOptions, &QPushButton::clicked, this, [this] { printOptionsCommand(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { printCommand(); });
    connect(cmdEmail, &QPushButton::clicked, this, [this] { emailCommand(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { exportCommand(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);  // Esc as well
    for (QPushButton *each : {cmdPrintOptions, cmdPrint, cmdEmail, cmdClose})
        row->addWidget(each);
    // Pages of a printed list or a report are only printed: a window whose
    // pages can be exported, mailed or set up shows those buttons itself.
    for (QPushButton *each : {cmdExport, cmdPrintOptions, cmdEmail})
        each->hide();
    row->addStretch();
    // The strip scrolls in a narrow window: the page takes the room.
    m_strip = new tiz::core::ScrollingPart(strip, Qt::Horizontal, this);
    layout->addWidget(m_strip);
}

void PreviewWindow::setVisible(bool visible)
{
    // m_opened limits the widening to the first show, so a size the user sets later is kept.
    if (visible && !m_opened) {
        m_opened = true;
        const QMargins margins = layout()->contentsMargins();
        const int stripWidth = m_strip->sizeHint().width() + margins.left() + margins.right();
        // The screen's fit shrinks it again where the screen is narrower.
        if (stripWidth > width())
            resize(stripWidth, height());
    }
    QDialog::setVisible(visible);
}

void PreviewWindow::setPageSource(PageSource *source)
{
    m_source = source;
    // A new source always restarts at page 1 and 100 %, with the combo text to match.
    ZoomFactor = 1.0;
    CurrentPage = 1;
    cboZoom->setCurrentText(QStringLiteral("100"));
    // Navigation and the size label are set before ApplyZoom paints, which also refreshes the page
    // box.
    UpdateNavigation();
    ShowPageSize();
    ApplyZoom();
}

int PreviewWindow::PageCount() const
{
    return m_source ? m_source->pageCount() : 0;
}

QSize PreviewWindow::gapPixels() const
{
    if (!m_source)
        return QSize(0, 0);
    // Margins are converted at 100 % and not scaled by the zoom: 700 twips give round(46.7) = 47
    // pixels at any zoom.
    return QSize(qRound(m_source->leftMargin() * pixelsPerTwip()),
                 qRound(m_source->topMargin() * pixelsPerTwip()));
}

// Draws the current page once at the zoom; scrolling only moves it.
void PreviewWindow::ApplyZoom()
{
    // Without a source the size is empty and the image falls back to 1 x 1 pixel. Letter width,
    // 12240 twips, gives 816 pixels at 100 % and 408 at 50 %.
    const QSizeF twips = m_source ? m_source->pageSize() : QSizeF();
    const QSize pixels(std::max(1, qRound(twips.width() * pixelsPerTwip() * ZoomFactor)),
                       std::max(1, qRound(twips.height() * pixelsPerTwip() * ZoomFactor)));
    QImage image(pixels, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);  // 96 dots per inch: 15 twips a pixel at 100 %
    image.setDotsPerMeterY(3780);
    // White first, so a page with nothing painted, or a page number out of range, still shows a
    // blank sheet.
    image.fill(Qt::white);
    if (m_source && CurrentPage >= 1 && CurrentPage <= PageCount()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The painter is ended as it leaves this scope, before the image is moved to the canvas.
        m_source->paintPage(painter, CurrentPage, ZoomFactor);
    }
    m_canvas->setPage(std::move(image), gapPixels());
    // Every redraw returns the view to the page's top-left corner.
    picCont->horizontalScrollBar()->setValue(0);
    picCont->verticalScrollBar()->setValue(0);
    ShowPageNumber();
}

void PreviewWindow::ShowPage(int page)
{
    CurrentPage = page;
    ApplyZoom();
}

void PreviewWindow::UpdateNavigation()
{
    const int count = PageCount();
    const bool any = count > 0;
    // With one page CurrentPage equals both 1 and count, so all four buttons are disabled; with
    // none, the page box is disabled as well.
    cmdNavigate[0]->setEnabled(any && CurrentPage != 1);
    cmdNavigate[1]->setEnabled(any && CurrentPage != 1);
    cmdNavigate[2]->setEnabled(any && CurrentPage != count);
    cmdNavigate[3]->setEnabled(any && CurrentPage != count);
    txtPage->setEnabled(any);
}

void PreviewWindow::ShowPageNumber()
{
    txtPage->setText(QStringLiteral("%1 / %2").arg(CurrentPage).arg(PageCount()));
}

void PreviewWindow::ShowPageSize()
{
    const QSizeF twips = m_source ? m_source->pageSize() : QSizeF();
    lblRecord->setText(QStringLiteral("Record:"));
    // 567 twips to a centimetre: Letter, 12240 x 15840, shows as 21.59cm x 27.94cm.
    lblPageSize->setText(QStringLiteral("%1cm x %2cm")
                             .arg(twips.width() / 567.0, 0, 'f', 2)
                             .arg(twips.height() / 567.0, 0, 'f', 2));
}

double PreviewWindow::FitWidthZoom() const
{
    // No source, or a page of zero width, leaves the zoom as it is.
    const double page = m_source ? m_source->pageSize().width() * pixelsPerTwip() : 0;
    if (page <= 0)
        return ZoomFactor;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Room left after a scroll bar and the gap on both sides, over the page's width at 100 %: (880
    // - 17 - 94) / 816 gives about 0.94. The result can be zero or less in a small window.
    return (picCont->width() - bar - 2 * gapPixels().width()) / page;
}

double PreviewWindow::FitHeightZoom() const
{
    const double page = m_source ? m_source->pageSize().height() * pixelsPerTwip() : 0;
    if (page <= 0)
        return ZoomFactor;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The same for height, with a scroll bar's extent taken off the viewport's height.
    return (picCont->height() - bar - 2 * gapPixels().height()) / page;
}

double PreviewWindow::FitPageZoom() const
{
    // The smaller of the two, so the whole page fits both ways.
    return std::min(FitWidthZoom(), FitHeightZoom());
}

void PreviewWindow::chooseZoom(const QString &text)
{
    const double value = leadingNumber(text);
    // No leading number: one of the fit entries, or text that matches none, which leaves the zoom
    // as it was.
    if (value == 0) {
        double fit = 0;
        if (text == QLatin1String("Fit Width"))
            fit = FitWidthZoom();
        else if (text == QLatin1String("Fit Height"))
            fit = FitHeightZoom();
        else if (text == QLatin1String("Fit Page"))
            fit = FitPageZoom();
        // A fit of zero or less, as in a viewport smaller than the gaps, is ignored.
        if (fit > 0)
            ZoomFactor = fit;
    } else if (value > 0) {
        ZoomFactor = value / 100.0;
    }
    ApplyZoom();
}

void PreviewWindow::typeZoom(const QString &text)
{
    bool ok = false;
    // The user's locale is tried first, then the C format, so "1,5" in a comma locale and "1.5"
    // both read.
    double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        value = text.trimmed().toDouble(&ok);
    if (!ok)
        return;  // no number: the zoom stays
    // Typed values are held to 10 to 200 %: "350" gives 200, and the box is rewritten to show it.
    value = std::clamp(value, 10.0, 200.0);
    ZoomFactor = value / 100.0;
    cboZoom->setCurrentText(QString::number(value));
    ApplyZoom();
}

void PreviewWindow::navigate(int index)
{
    const int count = PageCount();
    if (count < 1)
        return;
    // Index order follows the buttons: first, previous, next, last; previous and next stop at the
    // ends, so "<" on page 1 stays on page 1.
    switch (index) {
    case 0: CurrentPage = 1; break;
    case 1: CurrentPage = std::max(CurrentPage - 1, 1); break;
    case 2: CurrentPage = std::min(CurrentPage + 1, count); break;
    default: CurrentPage = count; break;
    }
    UpdateNavigation();
    ShowPage(CurrentPage);
}

void PreviewWindow::enterPage(const QString &text)
{
    const double number = leadingNumber(text);
    // The box shows "page / pages", so an edited "7 / 10" reads as 7; "2.6" rounds to 3.
    const long page = std::lround(number);
    if (page >= 1 && page <= PageCount()) {
        CurrentPage = int(page);
        UpdateNavigation();
        ShowPage(CurrentPage);
    } else {
        ShowPageNumber();
    }
}

bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == cboZoom || watched == cboZoom->lineEdit()) {
                typeZoom(cboZoom->currentText());
                return true;
            }
            if (watched == txtPage) {
                enterPage(txtPage->text());
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tiz::preview
