/*
 * Finds and decodes the picture for an image element's stored path using two caches. One cache is
 * keyed by stored path, so a repeated path skips resolving. The other is keyed by resolved file,
 * so paths that name the same file share one decode. When a path's file cannot be resolved or
 * loaded, the application folder's logo.jpg is used instead.
 */
#include "templates/designer/designerpictures.h"

#include "platform/print/pagepicture.h"
#include "platform/print/picturefileresolver.h"

#include <utility>

namespace tiz::templates {

DesignerPictures::DesignerPictures(QString applicationFolder) : m_applicationFolder(std::move(applicationFolder))
{
}

DesignerPictures::~DesignerPictures() = default;

std::shared_ptr<const print::PagePicture> DesignerPictures::picture(const QString &storedPath)
{
    if (storedPath.trimmed().isEmpty())
        return nullptr;
    const auto known = m_byStoredPath.constFind(storedPath);
    if (known != m_byStoredPath.cend())
        return known.value();
    QString file = print::PictureFileResolver::resolve(storedPath, m_applicationFolder);
    // A load that fails leaves shown null, which sends the lookup on to logo.jpg.
    std::shared_ptr<const print::PagePicture> shown = file.isEmpty() ? nullptr : fileOf(file);
    if (!shown) {
        file = print::PictureFileResolver::resolve(QStringLiteral("logo.jpg"), m_applicationFolder);
        if (!file.isEmpty())
            shown = fileOf(file);
    }
    // The result is cached per stored path even when it is null, so later calls for that path
    // never resolve again.
    m_byStoredPath.insert(storedPath, shown);
    return shown;
}

QImage DesignerPictures::image(const QString &storedPath) const
{
    if (storedPath.trimmed().isEmpty())
        return {};
    // This uses neither cache and reads the file again on each call.
    QString file = print::PictureFileResolver::resolve(storedPath, m_applicationFolder);
    if (file.isEmpty())
        file = print::PictureFileResolver::resolve(QStringLiteral("logo.jpg"), m_applicationFolder);
    return file.isEmpty() ? QImage() : QImage(file);
}

std::shared_ptr<const print::PagePicture> DesignerPictures::fileOf(const QString &resolvedPath)
{
    const auto known = m_byFile.constFind(resolvedPath);
    if (known != m_byFile.cend())
        return known.value();
    std::shared_ptr<const print::PagePicture> loaded = print::PagePicture::load(resolvedPath);
    // Each load attempt is counted, including ones that fail, and its result is cached by file.
    ++m_decodedFiles;
    m_byFile.insert(resolvedPath, loaded);
    return loaded;
}

}  // namespace tiz::templates
