#pragma once

#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace tiz::shell {

// The per-tab set-up of the list menu mnuInvoice, the report menus and the
// toolbar's colours (ApplyTabMenus). It never changes the entries that a
// login's rights show or hide.
class TabMenus
{
public:
    using ActionLookup = std::function<QAction *(const QString &)>;
    using ButtonLookup = std::function<QWidget *(const QString &)>;

    TabMenus(ActionLookup actions, ButtonLookup toolbarButtons);

    void apply(int tab, bool noQuickBooks) const;

private:
    void reset(bool noQuickBooks) const;
    void show(const QString &name, bool visible) const;

    ActionLookup m_action;
    ButtonLookup m_button;
};

} // namespace tiz::shell
