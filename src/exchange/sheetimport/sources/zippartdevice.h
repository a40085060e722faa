#pragma once

#include <QIODevice>
#include <QString>

typedef struct zip_file zip_file_t;

namespace tiz::sheetimport {

// One part of a zip package, read as it unpacks and never past a bound:
// a part that unpacks to more (a few hundred bytes of blanks inflate to
// gigabytes), or that does not unpack, ends early with the reason kept.
class ZipPartDevice : public QIODevice
{
public:
    // The bound is the size the package declares for the part, or the most
    // the import reads of a part when it declares none.
    ZipPartDevice(zip_file_t *file, const QString &name, qint64 bound, bool declared);
    ~ZipPartDevice() override;
    ZipPartDevice(const ZipPartDevice &) = delete;
    ZipPartDevice &operator=(const ZipPartDevice &) = delete;

    bool isSequential() const override { return true; }
    // Why the part ended early; "" when it was read to its end.
    const QString &problem() const { return m_problem; }

    // The reason given for a part past the bound.
    static QString tooLarge(const QString &name, qint64 bound);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    zip_file_t *m_file = nullptr;
    QString m_name;
    qint64 m_bound = 0;
    bool m_declared = false;
    qint64 m_unpacked = 0;
    QString m_problem;
};

}  // namespace tiz::sheetimport
