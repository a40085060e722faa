#include "layouts/preview/fixedlayoutpreview.h"

#include "core/connection/database.h"
#include "layouts/preview/frmpreview.h"
#include "platform/ui/dialogs.h"

namespace tiz::layouts {

namespace fixedlayoutpreview_detail {

FixedLayoutPreviewOpener &installedOpener()
{
    static FixedLayoutPreviewOpener opener;
    return opener;
}

void openFixedLayoutWindow(QWidget *parent, const QString &kind, const QList<std::int32_t> &keys, bool print)
{
    if (!Module1::gConnection) {
        ui::msgBox(QStringLiteral("Printing needs an open company database."));
        return;
    }
    frmPreview window(*Module1::gConnection, parent);
    window.pbRegim = kind;
    window.pbPrint = print;
    window.printKeys = keys;
    if (!window.Form_Load() || print)
        return;
    ui::execModal(window);
}

}  // namespace fixedlayoutpreview_detail

void openFixedLayoutPreview(QWidget *parent, const QString &kind, const QList<std::int32_t> &keys, bool print)
{
    using namespace fixedlayoutpreview_detail;
    if (installedOpener())
        installedOpener()(parent, kind, keys, print);
    else
        openFixedLayoutWindow(parent, kind, keys, print);
}

void setFixedLayoutPreviewOpener(FixedLayoutPreviewOpener opener)
{
    fixedlayoutpreview_detail::installedOpener() = std::move(opener);
}

}  // namespace tiz::layouts
