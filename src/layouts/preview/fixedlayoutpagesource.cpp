/*
 * Lays out a print list into its own PageDisplayList through FixedLayoutLoader and paints single
 * pages from it on demand. load() must run first, and paintPage ignores pages outside 1 to the
 * count that load found.
 */
#include "layouts/preview/fixedlayoutpagesource.h"

#include "core/settings/modini.h"
#include "layouts/preview/fixedlayoutloader.h"
#include "platform/app/applicationfolder.h"
#include "platform/print/fixedlayoutcontext.h"
#include "preview/options/documentprintsettings.h"

namespace tiz::layouts {

FixedLayoutPageSource::FixedLayoutPageSource(db::Connection &connection, const print::TextMeasurer &measurer)
    : m_connection(connection), m_measurer(measurer)
{
}

bool FixedLayoutPageSource::load(const QString &kind, const QList<std::int32_t> &keys, QSizeF pageSize,
                                 const QStringList &period)
{
    // Clearing the list and count first means a failed or empty load shows no pages from the
    // previous one.
    m_list.clear();
    m_pageSize = pageSize;
    m_pageCount = 0;
    const QString settingsPath = modINI::MainSettingsPath();
    FixedLayoutLoader loader(m_connection, m_measurer, settingsPath);
    loader.setPeriod(period.value(0), period.value(1));
    print::FixedLayoutContext context(m_list, pageSize.width(), pageSize.height());
    std::shared_ptr<const print::PagePicture> logo;
    // The logo is read only for kinds with a fixed layout; other kinds keep a null logo and load()
    // returns false for them.
    if (!FixedLayoutLoader::unavailable(kind))
        logo = m_list.picture(preview::DocumentPrintSettings::logo(settingsPath), ApplicationFolder::path());
    const bool loaded = loader.load(kind, keys, context, std::move(logo));
    // The context's LayoutPage after layout is the page count.
    m_pageCount = context.LayoutPage;
    m_problems = loader.problems();
    return loaded;
}

void FixedLayoutPageSource::paintPage(QPainter &painter, int page, double zoom)
{
    if (page >= 1 && page <= m_pageCount)
        m_painter.paintPage(painter, m_list, page, zoom);
}

}  // namespace tiz::layouts
