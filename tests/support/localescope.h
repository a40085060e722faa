#pragma once

#include <QLocale>

namespace tiz::test {

// Pins the user's locale for one test and puts the C locale back after it.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(QLocale::c()); }
    LocaleScope(const LocaleScope &) = delete;
    LocaleScope &operator=(const LocaleScope &) = delete;
};

}  // namespace tiz::test
