#pragma once

// A real SMTP server for the mail tests: the Python script beside this file,
// started on a free port of 127.0.0.1 and stopped when the object goes.

#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tiz::test {

class SmtpPeer
{
public:
    static constexpr const char *kUser = "mailer";
    static constexpr const char *kPassword = "s3cret pass";

    // With a certificate and key the server offers STARTTLS.
    explicit SmtpPeer(const QString &certificate = {}, const QString &key = {})
    {
        QStringList arguments{script("smtp_peer.py"), "--store", m_store.path(), "--user", kUser,
                              "--password", kPassword};
        if (!certificate.isEmpty())
            arguments << "--cert" << certificate << "--key" << key;
        m_process.start("/usr/bin/python3", arguments);
        if (!m_process.waitForStarted(10000) || !m_process.waitForReadyRead(20000)) {
            ADD_FAILURE() << "SMTP peer did not start: " << m_process.readAllStandardError().toStdString();
            return;
        }
        m_port = static_cast<quint16>(m_process.readLine().trimmed().toUInt());
        if (m_port == 0)
            ADD_FAILURE() << "SMTP peer gave no port";
    }

    ~SmtpPeer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }

    quint16 port() const { return m_port; }

    // The raw bytes of the n-th stored message (1-based).
    QByteArray stored(int n) const
    {
        QFile file(m_store.filePath(QString("%1.eml").arg(n)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    int storedCount() const { return int(QDir(m_store.path()).entryList({"*.eml"}, QDir::Files).size()); }

    // Envelope of the n-th message: mail_from, rcpt_tos, tls.
    QJsonObject envelope(int n) const
    {
        QFile file(m_store.filePath(QString("%1.json").arg(n)));
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }

    // The n-th message as Python's email package parses it.
    QJsonObject parsed(int n) const
    {
        QProcess parser;
        parser.start("/usr/bin/python3", {script("mail_parts.py"), m_store.filePath(QString("%1.eml").arg(n))});
        if (!parser.waitForFinished(30000) || parser.exitCode() != 0) {
            ADD_FAILURE() << "mail_parts.py failed: " << parser.readAllStandardError().toStdString();
            return {};
        }
        return QJsonDocument::fromJson(parser.readAllStandardOutput()).object();
    }

    static QString script(const QString &name) { return sourceDir() + "/tests/mail/" + name; }

private:
    QTemporaryDir m_store;
    QProcess m_process;
    quint16 m_port = 0;
};

}  // namespace tiz::test
