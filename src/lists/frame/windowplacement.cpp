/*
 * Converts a picker's stored size between twips, kept in the registry store under name + key, and
 * the window's pixels at 1440 twips per logical inch. For example at 96 dpi a stored 7200 reads as
 * 7200 * 96 / 1440 = 480 pixels and is written back as 480 * 1440 / 96 = 7200; integer division
 * drops any fraction.
 */
#include "lists/frame/windowplacement.h"

#include "platform/registry/registrystore.h"

#include <QWidget>

namespace tiz::lists::WindowPlacement {

using tiz::registry::RegistryStore;

int read(const QWidget &window, const QString &name, const QString &key, int fallback)
{
    // The fallback goes in as text in stored form, so a missing key is converted the same way as a
    // stored one.
    return RegistryStore::value(name + key, QString::number(fallback)).toInt() * window.logicalDpiX()
        / 1440;
}

void write(const QWidget &window, const QString &name, const QString &key, int pixels)
{
    RegistryStore::setValue(name + key, QString::number(pixels * 1440 / window.logicalDpiX()));
}

void readSize(QWidget &window, const QString &name, int width, int height)
{
    window.resize(read(window, name, QStringLiteral("nWidth"), width),
        read(window, name, QStringLiteral("nHeight"), height));
}

void writeSize(const QWidget &window, const QString &name)
{
    write(window, name, QStringLiteral("nWidth"), window.width());
    write(window, name, QStringLiteral("nHeight"), window.height());
}

} // namespace tiz::lists::WindowPlacement
