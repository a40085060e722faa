#pragma once

#include <QString>

class QAction;
class QWidget;

namespace tiz::lists {

// The entries of the main window's menus a docked list sets (captions,
// check marks), found by name in the window that hosts the list. Without a
// host window (a list shown on its own) there are none.
class MenuEntries
{
public:
    explicit MenuEntries(QWidget *window = nullptr)
        : m_window(window)
    {
    }
    void setWindow(QWidget *window) { m_window = window; }

    QAction *entry(const QString &name) const;
    void setCaption(const QString &name, const QString &caption) const;
    void setChecked(const QString &name, bool checked) const;
    bool isChecked(const QString &name) const;
    // The Sorting entry's caption and check mark for the sort's direction.
    void showSortDirection(bool descending) const;

private:
    QWidget *m_window;
};

} // namespace tiz::lists
