#pragma once

#include <QString>

namespace tiz::mail {

// Where and as whom the mail goes out (the company's mail settings).
struct SmtpSettings
{
    QString server;
    quint16 port = 25;
    QString from;
    QString user;
    QString password;

    // Login only when both user name and password are given.
    bool withLogin() const { return !user.trimmed().isEmpty() && !password.trimmed().isEmpty(); }
};

}  // namespace tiz::mail
