#pragma once

#include "core/login/mainwindowcommands.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>

namespace tiz::test {

// A main window of commands and navigation rows only, installed for its
// lifetime. Commands not set yet count as visible and enabled, except those
// listed as hidden in the window's design.
class FakeMainWindow : public core::MainWindowCommands
{
public:
    explicit FakeMainWindow(QStringList designHidden = { "mnuListEstimates", "mnuNewEstimate" })
        : m_designHidden(std::move(designHidden))
    {
        restoreNavigation();
        install(this);
    }
    ~FakeMainWindow() override { install(nullptr); }

    void setCommandVisible(const QString &name, bool visible) override { m_visible[name] = visible; }
    void setCommandEnabled(const QString &name, bool enabled) override { m_enabled[name] = enabled; }
    bool isCommandVisible(const QString &name) const override
    {
        return m_visible.value(name, !m_designHidden.contains(name));
    }
    bool isCommandEnabled(const QString &name) const override { return m_enabled.value(name, true); }
    void clearNavigation() override { rows.clear(); }
    void addNavigationRow(const QString &caption, int tab) override { rows.append({ caption, tab }); }
    void restoreNavigation() override
    {
        rows = { { " Items", 10 }, { "Vendors", 2 }, { "Receiving", 4 }, { "Customers", 6 },
            { "Shipping", 8 }, { "Locations", 1 }, { "Transfers", 23 }, { "Reports", 11 } };
    }

    QStringList captions() const
    {
        QStringList list;
        for (const auto &row : rows)
            list << row.first;
        return list;
    }

    QList<QPair<QString, int>> rows;

private:
    QStringList m_designHidden;
    QHash<QString, bool> m_visible;
    QHash<QString, bool> m_enabled;
};

} // namespace tiz::test
