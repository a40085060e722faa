#pragma once

#include "platform/db/value.h"
#include "platform/registry/userregistry.h"

// Values of the per-user registry store.
namespace modReg {

using tiz::registry::RegistryRoot;

// Where the mail account defaults of a new company row come from.
inline const QString kMailAccountKey =
    QStringLiteral("Software\\Microsoft\\Internet Account Manager\\Accounts\\00000001");
inline const QString kSmtpServerValue = QStringLiteral("SMTP Server");
inline const QString kSmtpEmailValue = QStringLiteral("SMTP Email Address");

// The value's text, cut at its first NUL character, when it is plain text;
// Empty when the key or the value is missing or of another type.
tiz::Value GetRegString(RegistryRoot root, const QString &subKey, const QString &valueName);

}  // namespace modReg
