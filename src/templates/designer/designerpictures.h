#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <memory>

namespace tiz::print {
class PagePicture;
}

namespace tiz::templates {

// The pictures of the designer's image elements, each file decoded once
// while the designer is open. A path naming no file shows the application
// folder's "logo.jpg" when there is one; the element keeps its own path.
class DesignerPictures
{
public:
    explicit DesignerPictures(QString applicationFolder);
    ~DesignerPictures();

    // Nothing for an empty path, or when neither file can be shown.
    std::shared_ptr<const print::PagePicture> picture(const QString &storedPath);
    // The raster picture shown for a stored path, to turn or mirror; a null
    // image when there is none (or it is a metafile).
    QImage image(const QString &storedPath) const;
    int decodedFiles() const { return m_decodedFiles; }

private:
    std::shared_ptr<const print::PagePicture> fileOf(const QString &resolvedPath);

    QString m_applicationFolder;
    QHash<QString, std::shared_ptr<const print::PagePicture>> m_byStoredPath;
    QHash<QString, std::shared_ptr<const print::PagePicture>> m_byFile;
    int m_decodedFiles = 0;
};

}  // namespace tiz::templates
