/*
 * Makes a self-signed RSA certificate and its key by running the openssl command into the object's
 * temporary folder. It records either readiness or the reason for failing, so a test can check
 * isReady() and report problem().
 */
#include "testcertificate.h"

#include <QProcess>

namespace tiz::test {

TestCertificate::TestCertificate(const QString &subject, const QString &alternativeNames)
{
    // -nodes writes the key unencrypted, so it loads without a passphrase. The certificate is
    // valid for 2 days.
    QStringList arguments { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", subject };
    if (!alternativeNames.isEmpty())
        arguments << "-addext" << QStringLiteral("subjectAltName=") + alternativeNames;
    arguments << "-keyout" << keyPath() << "-out" << certificatePath();
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), arguments);
    // Failure covers a run still going after 60 s, a crash, and a nonzero exit. The problem text
    // joins openssl's stderr with QProcess's own error text.
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit
        || openssl.exitCode() != 0) {
        m_problem = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(openssl.readAllStandardError())
            + openssl.errorString();
        return;
    }
    // A clean exit is not enough: the written file must also parse as a certificate.
    m_ready = !certificate().isNull();
    if (!m_ready)
        m_problem = QStringLiteral("openssl wrote no readable certificate");
}

QSslCertificate TestCertificate::certificate() const
{
    // The first certificate in the file is used. QList::value gives a null certificate when the
    // file holds none.
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(certificatePath());
    return certificates.value(0);
}

} // namespace tiz::test
