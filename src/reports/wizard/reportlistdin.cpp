#include "reports/wizard/reportlistdin.h"

#include "controls/commondlg.h"
#include "reports/wizard/reportcatalogue.h"
#include "reports/wizard/reportprinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <cmath>

namespace tiz::reports {

namespace reportlistdin_detail {

constexpr int kTwipsPerPixel = 15;  // at 96 dots per inch

// Places of the rows inside Frame1, in twips.
constexpr int kFirstRowTop = 650;
constexpr int kRowPitch = 350;
constexpr int kRowHeight = 315;
constexpr int kStripTop = 600;
constexpr int kStripWidth = 255;
constexpr int kFrameLeft = 36;
constexpr int kFrameTop = 600;
constexpr int kFrameWidth = 7092;
constexpr int kFrameHeight = 5265;
// The right edge of the rows' field boxes: what stands right of it moves
// right when the longest field name needs a wider box.
constexpr int kFieldColumnRight = 2415;
constexpr int kFieldColumnLeft = 690;

QFont arial(double points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void paint(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// How much wider than designed the rows' field boxes must be, in pixels,
// for the longest field name of any report to show whole in `font`.
int fieldColumnExtra(const QFont &font)
{
    QString longest;
    for (const QString &name : ReportCatalogue::names())
        if (const std::optional<ReportEntry> entry = ReportCatalogue::entry(name))
            for (const ReportField &field : entry->fields)
                if (QFontMetrics(font).horizontalAdvance(field.caption) > QFontMetrics(font).horizontalAdvance(longest))
                    longest = field.caption;
    QComboBox probe;
    probe.setFont(font);
    probe.addItem(longest);
    const int designed = ReportListDin::twipsToPixels(kFieldColumnRight - kFieldColumnLeft);
    return std::max(0, probe.sizeHint().width() - designed);
}

QString rowName(const char *control, int row)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(control)).arg(row);
}

// A row's place in the frame, for controls that lie directly in it.
QRect rowRect(int row, int left, int width)
{
    return QRect(left, kFirstRowTop + row * kRowPitch, width, kRowHeight);
}

QRect pixels(const QRect &twips)
{
    return QRect(ReportListDin::twipsToPixels(twips.x()), ReportListDin::twipsToPixels(twips.y()),
                 ReportListDin::twipsToPixels(twips.width()), ReportListDin::twipsToPixels(twips.height()));
}

}  // namespace reportlistdin_detail

int ReportListDin::twipsToPixels(int twips)
{
    using namespace reportlistdin_detail;
    return int(std::lround(double(twips) / kTwipsPerPixel));
}

QRect ReportListDin::placed(const QRect &twips) const
{
    QRect place = reportlistdin_detail::pixels(twips);
    for (const ColumnShift &shift : m_shifts) {
        if (twips.left() >= shift.fromTwips)
            place.translate(shift.pixels, 0);
        else if (twips.left() + twips.width() >= shift.fromTwips)
            place.setWidth(place.width() + shift.pixels);
    }
    return place;
}

int ReportListDin::shiftAt(int twips) const
{
    int pixels = 0;
    for (const ColumnShift &shift : m_shifts)
        if (twips >= shift.fromTwips)
            pixels += shift.pixels;
    return pixels;
}

int ReportListDin::frameWidth() const
{
    return twipsToPixels(reportlistdin_detail::kFrameWidth) + shiftAt(reportlistdin_detail::kFrameWidth);
}

ReportListDin::ReportListDin(db::Connection &connection, QWidget *parent)
    : QWidget(parent), m_connection(connection)
{
    setObjectName(QStringLiteral("ReportListDin"));
    setWindowTitle(QStringLiteral("Report Wizard"));
    mbFonts = ReportFonts::design(0);
    buildWindow();
}

ReportListDin::~ReportListDin() = default;

void ReportListDin::setReportPrinter(ReportPrinter printer)
{
    m_printer = std::move(printer);
}

void ReportListDin::buildWindow()
{
    using namespace reportlistdin_detail;
    buildTopBar();
    buildFrame();
    // The form's cancel button: Esc closes the wizard.
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->hide();
    connect(cmdClose, &QPushButton::clicked, this, &ReportListDin::cmdClose_Click);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &ReportListDin::cmdClose_Click);
    // The font and file dialogs of the menu commands.
    m_dialog = new CommonDlg(this);
    m_dialog->setObjectName(QStringLiteral("dlgCommonDialog"));
    setMinimumSize(twipsToPixels(kFrameLeft + 40) + frameWidth(), twipsToPixels(kFrameTop + kFrameHeight + 40));
}

void ReportListDin::buildTopBar()
{
    using namespace reportlistdin_detail;
    Picture4 = new QFrame(this);
    Picture4->setObjectName(QStringLiteral("Picture4"));
    paint(Picture4, palette().color(QPalette::ToolTipBase));
    Picture4->setGeometry(pixels(QRect(36, 36, 7080, 516)));

    cmdOK = new QPushButton(QStringLiteral("&Print  Report"), Picture4);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setFont(arial(8.4, true));
    cmdOK->setGeometry(pixels(QRect(36, 78, 1356, 360)));
    connect(cmdOK, &QPushButton::clicked, this, &ReportListDin::cmdOK_Click);

    ListReports = new QComboBox(Picture4);
    ListReports->setObjectName(QStringLiteral("ListReports"));
    ListReports->setAccessibleName(QStringLiteral("Report"));
    ListReports->setFont(arial(9.6, true));
    ListReports->setGeometry(pixels(QRect(1548, 90, 2940, 336)));
    connect(ListReports, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            ListReports_Click();
    });

    chkFilter = new QCheckBox(QStringLiteral("Print Report Filter"), Picture4);
    chkFilter->setObjectName(QStringLiteral("chkFilter"));
    chkFilter->setLayoutDirection(Qt::RightToLeft);  // the box on the right
    chkFilter->setFont(arial(8.4, true));
    chkFilter->setGeometry(pixels(QRect(4740, 120, 1824, 255)));
}

QFrame *ReportListDin::buildStrip(const char *name, const QColor &colour, int leftTwips)
{
    using namespace reportlistdin_detail;
    auto *strip = new QFrame(Frame1);
    strip->setObjectName(QLatin1String(name));
    paint(strip, colour);
    strip->setGeometry(placed(QRect(leftTwips, kStripTop, kStripWidth, RowCount * kRowPitch + 50)));
    return strip;
}

// The column headings of the rows, bottom-aligned on the border's top. A
// strip's heading stands on the strip's colour as the heading cell of its
// column, over the strip: a strip that its heading had to pass moves right
// under it, and what stands right of it with it. Each heading is at least as
// wide as its longest word and starts an em after the one before it, so that
// none is cut or reads as one caption with its neighbour (a space apart,
// "Sum:" and "Sort by:" read as "Sum: by:" on their last line), and is as
// tall as its wrapped lines with its first line off the cell's top.
void ReportListDin::buildHeadings(int borderTop)
{
    using namespace reportlistdin_detail;
    const QColor darkBlue(0, 0, 128);
    const QColor lightBlue(176, 196, 255);
    struct Heading
    {
        int index;
        const char *caption;
        int left;
        int width;
        const QColor *ground;
        int stripLeft;  // twips; -1: the heading of no strip
    };
    const Heading headings[] = {
        {0, "Group by:", 0, 430, &darkBlue, 96},        {3, "Show  columns:", 430, 600, &lightBlue, 408},
        {4, "Filter", 2460, 795, nullptr, -1},          {2, "Sum: ", 6100, 360, &lightBlue, 6168},
        {1, "Sort by: ", 6440, 600, &darkBlue, 6480},
    };
    int previousRight = 0;
    for (const Heading &h : headings) {
        auto *label = new QLabel(QLatin1String(h.caption), Frame1);
        label->setObjectName(rowName("Label2", h.index));
        label->setFont(arial(7.8, true));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        const QFontMetrics metrics = label->fontMetrics();
        // A heading cell keeps its text off its sides and its top.
        const int padding = h.ground ? 2 : 0;
        // A strip's heading is as wide as its strip, a column's as designed.
        const int width = twipsToPixels(h.stripLeft >= 0 ? kStripWidth : h.width);
        QRect place(twipsToPixels(h.left) + shiftAt(h.left), 0, width, 0);
        int longestWord = 0;
        for (const QString &word : QString::fromLatin1(h.caption).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            longestWord = qMax(longestWord, metrics.horizontalAdvance(word) + 2 + 2 * padding);
        place.setWidth(qMax(place.width(), longestWord));
        if (previousRight > 0)
            place.moveLeft(qMax(place.left(), previousRight + 1 + metrics.horizontalAdvance(QLatin1Char('M'))));
        if (h.stripLeft >= 0) {
            const int stripLeft = twipsToPixels(h.stripLeft) + shiftAt(h.stripLeft);
            if (place.left() > stripLeft)
                m_shifts.push_back({h.stripLeft, place.left() - stripLeft});
        }
        const QRect lines = metrics.boundingRect(QRect(0, 0, place.width() - 2 * padding, 1000),
                                                 Qt::AlignLeft | Qt::TextWordWrap, QString::fromLatin1(h.caption));
        const int height = lines.height() + padding;
        place.setTop(borderTop - height);
        place.setHeight(height);
        label->setGeometry(place);
        if (h.ground) {
            paint(label, *h.ground);
            QPalette ink = label->palette();
            ink.setColor(QPalette::WindowText, h.ground->lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black));
            label->setPalette(ink);
            label->setContentsMargins(padding, padding, padding, 0);
        }
        previousRight = place.right();
        Label2[std::size_t(h.index)] = label;
    }
}

void ReportListDin::buildFrame()
{
    using namespace reportlistdin_detail;
    Frame1 = new QGroupBox(QString(46, QLatin1Char(' ')) + QStringLiteral("Report Wizard"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFlat(true);
    m_shifts = { { kFieldColumnRight, fieldColumnExtra(arial(7.8, false)) } };
    // The headings move strips, and with them what stands right of them.
    buildHeadings(placed(QRect(0, kStripTop - 30, 0, 0)).top());

    // The dark blue rectangle round the rows.
    auto *border = new QFrame(Frame1);
    border->setObjectName(QStringLiteral("Shape1"));
    border->setFrameStyle(QFrame::Box | QFrame::Plain);
    border->setLineWidth(2);
    QPalette borderColour = border->palette();
    borderColour.setColor(QPalette::WindowText, QColor(0, 0, 128));
    border->setPalette(borderColour);
    border->setGeometry(placed(QRect(0, kStripTop - 30, 7060, RowCount * kRowPitch + 110)));
    border->lower();

    lblLocation = new QLabel(QStringLiteral("Location"), Frame1);
    lblLocation->setObjectName(QStringLiteral("lblLocation"));
    lblLocation->setGeometry(pixels(QRect(1584, 48, 1000, 255)));
    cmbLocation = new QComboBox(Frame1);
    cmbLocation->setObjectName(QStringLiteral("cmbLocation"));
    cmbLocation->setGeometry(placed(QRect(2640, 0, 2148, 315)));
    lblLocation->setBuddy(cmbLocation);
    cmbLocation->setAccessibleName(QStringLiteral("Location"));
    lblLocation->hide();
    cmbLocation->hide();

    const QColor darkBlue(0, 0, 128);
    const QColor lightBlue(176, 196, 255);
    // Created in this order so that Tab runs down each column: the group
    // option, the show ticks, the rows' boxes, the sum ticks, the sort
    // option.
    Picture2 = buildStrip("Picture2", darkBlue, 96);
    Picture5 = buildStrip("Picture5", lightBlue, 408);
    for (int i = 0; i < RowCount; ++i) {
        grpReport[std::size_t(i)] = new QRadioButton(Picture2);
        chkReport[std::size_t(i)] = new QCheckBox(Picture5);
    }
    for (int i = 0; i < RowCount; ++i)
        buildRow(i);
    Picture3 = buildStrip("Picture3", lightBlue, 6168);
    Picture1 = buildStrip("Picture1", darkBlue, 6480);
    for (int i = 0; i < RowCount; ++i) {
        sbtTotal[std::size_t(i)] = new QCheckBox(Picture3);
        srtReport[std::size_t(i)] = new QRadioButton(Picture1);
    }

    // The options and ticks of the strips.
    for (int i = 0; i < RowCount; ++i) {
        const std::size_t r = std::size_t(i);
        const QString number = QString::number(i + 1);
        const QRect inStrip = pixels(QRect(20, kFirstRowTop - kStripTop + i * kRowPitch, kStripWidth - 20, kRowHeight));
        const struct
        {
            QAbstractButton *button;
            const char *name;
            QString accessible;
        } options[] = {
            {grpReport[r], "grpReport", QStringLiteral("Group by row %1").arg(number)},
            {chkReport[r], "chkReport", QStringLiteral("Show row %1").arg(number)},
            {sbtTotal[r], "sbtTotal", QStringLiteral("Sum row %1").arg(number)},
            {srtReport[r], "srtReport", QStringLiteral("Sort by row %1").arg(number)},
        };
        for (const auto &option : options) {
            option.button->setObjectName(rowName(option.name, i));
            option.button->setAccessibleName(option.accessible);
            option.button->setGeometry(inStrip);
        }
        connect(grpReport[r], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                grpReport_Click(i);
        });
    }
}

void ReportListDin::buildRow(int i)
{
    using namespace reportlistdin_detail;
    const std::size_t r = std::size_t(i);
    const QString number = QString::number(i + 1);
    const QFont rowFont = arial(7.8, false);

    Combo1[r] = new QComboBox(Frame1);
    Combo1[r]->setObjectName(rowName("Combo1", i));
    Combo1[r]->setAccessibleName(QStringLiteral("Field of row %1").arg(number));
    Combo1[r]->setGeometry(placed(rowRect(i, kFieldColumnLeft, kFieldColumnRight - kFieldColumnLeft)));
    connect(Combo1[r], &QComboBox::currentIndexChanged, this, [this, i] {
        if (!m_filling)
            Combo1_Click(i);
    });

    Combo2[r] = new QComboBox(Frame1);
    Combo2[r]->setObjectName(rowName("Combo2", i));
    Combo2[r]->setAccessibleName(QStringLiteral("Filter of row %1").arg(number));
    Combo2[r]->setGeometry(placed(rowRect(i, 2460, 795)));
    connect(Combo2[r], &QComboBox::currentIndexChanged, this, [this, i] {
        if (!m_filling)
            Combo2_Click(i);
    });

    Text1[r] = new QLineEdit(Frame1);
    Text1[r]->setObjectName(rowName("Text1", i));
    Text1[r]->setAccessibleName(QStringLiteral("First value of row %1").arg(number));
    Text1[r]->setGeometry(placed(rowRect(i, 3300, kValueBoxTwips)));

    Label1[r] = new QLabel(QStringLiteral("to:"), Frame1);
    Label1[r]->setObjectName(rowName("Label1", i));
    Label1[r]->setGeometry(placed(rowRect(i, 4590, 240)));

    Text2[r] = new QLineEdit(Frame1);
    Text2[r]->setObjectName(rowName("Text2", i));
    Text2[r]->setAccessibleName(QStringLiteral("Second value of row %1").arg(number));
    Text2[r]->setGeometry(placed(rowRect(i, 4830, kValueBoxTwips)));

    for (QWidget *control : std::initializer_list<QWidget *>{Combo1[r], Combo2[r], Text1[r], Label1[r], Text2[r]})
        control->setFont(rowFont);
    for (QLineEdit *box : {Text1[r], Text2[r]}) {
        box->installEventFilter(this);
        box->hide();
    }
    Label1[r]->hide();
}

void ReportListDin::resizeEvent(QResizeEvent *event)
{
    using namespace reportlistdin_detail;
    QWidget::resizeEvent(event);
    // The top bar and the frame follow the window's width; the rows keep
    // their places. Below the margins they keep their designed size.
    const int width = std::max(twipsToPixels(7080), this->width() - twipsToPixels(40));
    Picture4->setGeometry(twipsToPixels(20), twipsToPixels(4), width, Picture4->height());
    const int frameTop = Picture4->y() + Picture4->height() + twipsToPixels(20);
    Frame1->setGeometry(twipsToPixels(20), frameTop, std::max(frameWidth(), width),
                        std::max(twipsToPixels(kFrameHeight), this->height() - frameTop - twipsToPixels(40)));
}

int ReportListDin::chosenLocationKey() const
{
    // The first entry, "<All locations>", stands for every location.
    const int index = cmbLocation->currentIndex();
    if (!m_entry.isLocationReport() || index < 1)
        return 0;
    return cmbLocation->itemData(index).toInt();
}

}  // namespace tiz::reports
