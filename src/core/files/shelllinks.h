#pragma once

#include <QString>

class QWidget;

// Mail messages and web pages opened from field text.
namespace Module1 {

// "mailto:" (unless the address starts with it), the address, then
// "?subject=" and "body=" parts as given; every part URL-encoded.
QString MailToLink(const QString &address, const QString &subject, const QString &body);
// Opens a new message in the user's mail program; True when it was handed on.
bool OpenMailTo(const QString &address, const QString &subject, const QString &body);
// Opens an http, https or mailto link (a "www." address counts as http);
// anything else is refused and gives False.
bool ShellOpen(QWidget *form, const QString &link);

}  // namespace Module1
