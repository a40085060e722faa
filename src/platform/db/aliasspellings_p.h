#pragma once

#include <QHash>
#include <QString>

namespace tiz::db {

// The aliases a statement's own text gives its result columns ("... AS
// Source"), so that a label the server folds to lower case comes back as
// the text writes it. Names inside quotes, literals and comments are not
// aliases; the first spelling of a name in the text wins.
class AliasSpellings
{
public:
    explicit AliasSpellings(const QString &sql);
    // The alias as written whose folded form is `label`; empty when none.
    QString spellingOf(const QString &label) const { return m_byFolded.value(label.toLower()); }

private:
    QHash<QString, QString> m_byFolded;
};

}  // namespace tiz::db
