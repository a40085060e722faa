/*
 * Opens the fixed-layout preview in two ways. openFixedLayoutPreview() runs a modal frmPreview, or
 * an installed opener in its place. openStatementWindow() leaves a frmPreview open without
 * blocking. installStatementPreview() connects the latter to the lists' statement command.
 */
#include "layouts/preview/fixedlayoutpreview.h"

#include "core/connection/database.h"
#include "layouts/preview/frmpreview.h"
#include "platform/ui/dialogs.h"
#include "preview/window/leftopenpreview.h"
#include "preview/window/previewopener.h"

#include <memory>

namespace tiz::layouts {

namespace fixedlayoutpreview_detail {

FixedLayoutPreviewOpener &installedOpener()
{
    // One function-local opener serves every call; an empty std::function means none is installed.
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
    // A failed load, or a print-at-once run that Form_Load has already printed, ends here without
    // showing the window.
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

void openStatementWindow(QWidget *parent, const QString &kind, const QList<std::int32_t> &keys,
                         const QString &dateFrom, const QString &dateTo)
{
    if (!Module1::gConnection) {
        ui::msgBox(QStringLiteral("Printing needs an open company database."));
        return;
    }
    auto window = std::make_unique<frmPreview>(*Module1::gConnection, parent);
    window->pbRegim = kind;
    window->printKeys = keys;
    window->pbDateFrom = dateFrom;
    window->pbDateTo = dateTo;
    if (!window->Form_Load())
        return;
    // release() hands the window over without deleting it; on a failed load above, the unique_ptr
    // deletes it instead.
    preview::LeftOpenPreview::show(*window.release());
}

void installStatementPreview()
{
    preview::setStatementPreviewOpener([](const preview::PrintRequest &request, QWidget *parent) {
        QList<std::int32_t> keys;
        // Only each record's key is passed on, with the request's kind and dates.
        for (const preview::PrintRequest::Record &record : request.records)
            keys << record.key;
        openStatementWindow(parent, request.kind, keys, request.dateFrom, request.dateTo);
    });
}

}  // namespace tiz::layouts
