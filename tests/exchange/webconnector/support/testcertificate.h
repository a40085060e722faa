#pragma once

#include <QSslCertificate>
#include <QString>
#include <QTemporaryDir>

namespace tiz::test {

// A self-signed certificate for 127.0.0.1 and its key, made by openssl in a
// folder of their own for the test's lifetime. Another subject and other
// alternative names ("DNS:izeziv.test", none when empty) may be given.
class TestCertificate
{
public:
    explicit TestCertificate(const QString &subject = QStringLiteral("/CN=127.0.0.1"),
        const QString &alternativeNames = QStringLiteral("IP:127.0.0.1"));

    bool isReady() const { return m_ready; }
    QString problem() const { return m_problem; }
    QString certificatePath() const { return m_dir.filePath(QStringLiteral("service.crt")); }
    QString keyPath() const { return m_dir.filePath(QStringLiteral("service.key")); }
    QSslCertificate certificate() const;

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
    QString m_problem;
};

} // namespace tiz::test
