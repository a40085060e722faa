/*
 * Turns a dump entry's kind and name into a phrase for the user. A fixed table gives some of
 * pg_dump's kinds their words and the form of their name, and any other kind is told lower-cased.
 * Every name passes through readable(), so a huge name cannot swell a refusal.
 */
#include "core/database/serverrestore/dump/dumpentrywords.h"

#include "core/database/serverrestore/dump/dumptableofcontents.h"


namespace Module1 {

namespace {

    // How an entry's name reads: as it stands, "table name" (an object of a
    // table), or a routine's name with its arguments.
    enum class NameForm { Plain, OfTable, Routine };

    // One row of the table. The kind is written exactly as pg_dump writes it, in upper case,
    // because wordsOf compares without folding case.
    struct KindWords
    {
        const char *kind;
        const char *words;
        NameForm form;
    };

    // pg_dump's kinds whose words are not the kind itself, lower-cased.
    const KindWords kKindWords[] = {
        { "TRIGGER", "trigger", NameForm::OfTable },
        { "RULE", "rule", NameForm::OfTable },
        { "POLICY", "policy", NameForm::OfTable },
        { "CONSTRAINT", "constraint", NameForm::OfTable },
        { "FK CONSTRAINT", "constraint", NameForm::OfTable },
        { "CHECK CONSTRAINT", "constraint", NameForm::OfTable },
        { "FUNCTION", "function", NameForm::Routine },
        { "PROCEDURE", "function", NameForm::Routine },
        { "AGGREGATE", "function", NameForm::Routine },
        { "MATERIALIZED VIEW", "view", NameForm::Plain },
        { "TABLE DATA", "table", NameForm::Plain },
        { "BLOB", "large object", NameForm::Plain },
        { "BLOBS", "large objects", NameForm::Plain },
        { "BLOB METADATA", "large objects", NameForm::Plain },
        { "LARGE OBJECT", "large object", NameForm::Plain },
    };

    // A linear search with a case-sensitive comparison. It gives nullptr for any kind not listed,
    // and of() then tells that kind lower-cased, in the plain form.
    const KindWords *wordsOf(const QString &kind)
    {
        for (const KindWords &words : kKindWords)
            if (kind == QLatin1String(words.kind))
                return &words;
        return nullptr;
    }

} // namespace

QString DumpEntryWords::readable(const QString &name)
{
    // A name of 70 characters comes out as its first 63 followed by "…", 64 characters in all.
    constexpr qsizetype kLongestName = 63;
    if (name.size() <= kLongestName)
        return name;
    return name.left(kLongestName) + QStringLiteral("…");
}

QString DumpEntryWords::of(const DumpEntry &entry, const QString &table)
{
    const KindWords *known = wordsOf(entry.kind);
    const QString words = known ? QString::fromLatin1(known->words) : readable(entry.kind.toLower());
    const NameForm form = known ? known->form : NameForm::Plain;
    const bool foreignSchema = !entry.schema.isEmpty() && entry.schema != QLatin1String("public");
    const QString prefix = foreignSchema ? readable(entry.schema) + QLatin1Char('.') : QString();
    QString name = entry.name;
    // A name with no space, or one that starts with a space, falls through to the plain form
    // below.
    if (form == NameForm::OfTable) {
        // "invoice wipe": the table, then the object's own name.
        const qsizetype space = name.indexOf(QLatin1Char(' '));
        // The name splits only at a space past its first character, so "invoice wipe" gives "the
        // trigger wipe on invoice". A schema other than public prefixes the table, not the object.
        if (space > 0)
            return QStringLiteral("the %1 %2 on %3")
                .arg(words, readable(name.mid(space + 1)), prefix + readable(name.left(space)));
    }
    // The argument list is dropped, so "intrude(integer)" is told as "the function intrude".
    if (form == NameForm::Routine && name.contains(QLatin1Char('(')))
        name = name.left(name.indexOf(QLatin1Char('(')));
    // "CAST (integer AS text)", "EXTENSION citext" (a comment's): the kind
    // stands in the name already.
    if (name.startsWith(entry.kind + QLatin1Char(' ')))
        name = name.mid(entry.kind.size() + 1);
    name = readable(name);
    // This form needs the table that tableOf found. Here the schema prefix goes on the index's
    // name, and the table is told bare.
    if (entry.kind == QLatin1String("INDEX") && !table.isEmpty())
        return QStringLiteral("the index %1 on %2").arg(prefix + name, readable(table));
    // These kinds stand for all large objects together, so no name is told.
    if (entry.kind == QLatin1String("BLOBS") || entry.kind == QLatin1String("BLOB METADATA"))
        return QStringLiteral("the %1").arg(words);
    // trimmed() drops the trailing space left when the name is empty.
    return QStringLiteral("the %1 %2").arg(words, prefix + name).trimmed();
}

} // namespace Module1
