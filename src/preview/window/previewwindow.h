#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tiz::preview {

class PageCanvas;
class PageSource;

// The print preview: one page at a time at a zoom, page navigation and a
// page box, print, export and e-mail buttons, and the page size. Pages come
// from an interchangeable page source; what printing, export, e-mail and the
// print options do is left to the window that shows a kind of pages, which
// shows the buttons of the commands it has (Print is always there).
class PreviewWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PreviewWindow(QWidget *parent = nullptr);
    ~PreviewWindow() override;

    // Opened for the first time, the window is wide enough for its whole
    // tool strip (with the buttons its kind of pages shows), where the
    // screen allows.
    void setVisible(bool visible) override;

    // Shows page 1 of the source (not owned) at 100 %.
    void setPageSource(PageSource *source);
    PageSource *pageSource() const { return m_source; }
    int PageCount() const;

    double ZoomFactor = 1.0;
    int CurrentPage = 1;

    void ApplyZoom();
    void ShowPage(int page);
    void UpdateNavigation();
    void ShowPageNumber();
    void ShowPageSize();
    double FitWidthZoom() const;
    double FitHeightZoom() const;
    double FitPageZoom() const;

    // A zoom chosen from the list, and one typed and confirmed with Enter.
    void chooseZoom(const QString &text);
    void typeZoom(const QString &text);
    void navigate(int index);
    void enterPage(const QString &text);

    const PageCanvas &canvas() const { return *m_canvas; }
    QScrollArea &pageArea() const { return *picCont; }

    QPushButton *cmdExport = nullptr;
    QLabel *lblView = nullptr;
    QComboBox *cboZoom = nullptr;
    std::array<QPushButton *, 4> cmdNavigate{};
    QLineEdit *txtPage = nullptr;
    QPushButton *cmdPrintOptions = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdEmail = nullptr;
    QPushButton *cmdClose = nullptr;
    QScrollArea *picCont = nullptr;
    QLabel *lblRecord = nullptr;
    QLabel *lblPageSize = nullptr;

protected:
    virtual void printCommand() {}
    virtual void printOptionsCommand() {}
    virtual void exportCommand() {}
    virtual void emailCommand() {}
    // Where windows put a panel of their own between the tool strip and the page.
    QVBoxLayout *panelLayout() const { return m_panels; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolStrip(QVBoxLayout *layout);
    QSize gapPixels() const;
    double pixelsPerTwip() const { return 1.0 / 15.0; }

    PageSource *m_source = nullptr;
    PageCanvas *m_canvas = nullptr;
    QVBoxLayout *m_panels = nullptr;
    QWidget *m_strip = nullptr;
    bool m_opened = false;
};

}  // namespace tiz::preview
