#pragma once

#include "lists/frame/listwindow.h"
#include "lists/frame/pickerpopup.h"

#include <QList>
#include <span>

class QAction;
class QMenu;

namespace tiz::lists {

// A pop-up list another window picks from: its sort, filter (and more)
// entries are on a popup over the rows ("mnuView").
class PickerListWindow : public ListWindow
{
public:
    // Sort entry `number` of the popup (1 the first).
    virtual void mnuSort_Click(int number) = 0;

    QAction *popupEntry(const QString &name) const;
    QMenu *mnuView = nullptr;

protected:
    PickerListWindow(QWidget *window, const QColor &filterOff);

    // The bar: New, Edit, Delete, Find and Filter, then the window's `own`
    // buttons.
    QWidget *buildBar(std::span<const FrameButton> own);
    // The popup with the numbered sort `entries`, over the rows.
    void buildPopup(const QList<PickerSortEntry> &entries);

    // Reads the stored sort into mbSortString and shows it on the popup.
    virtual void readSort() = 0;
    // The load's steps after the window's own, under a wait cursor:
    // criteria, sort, rows, and the rows shown with their columns laid out
    // (`applyColumns`) on the first row. False (shown) on failure.
    bool loadRows(db::Connection &db, const std::function<void()> &applyColumns);

    bool entryChecked(const QString &name) const override;
    void checkEntry(const QString &name, bool checked) override;
    void showSortDirection(bool descending) override;
};

} // namespace tiz::lists
