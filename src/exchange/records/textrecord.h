#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstddef>

namespace qb {

// A record of texts exactly as QuickBooks wrote them. Members are addressed
// by the derived class's member enum (record[Customer::ListID]) or, for code
// that works from tables, by their name.
template<typename Derived, int Count> class TextRecord
{
public:
    static constexpr int memberCount = Count;

    QString &operator[](int member) { return m_values[std::size_t(member)]; }
    const QString &operator[](int member) const { return m_values[std::size_t(member)]; }

    static QString memberName(int member)
    {
        return QString::fromLatin1(Derived::memberNames()[std::size_t(member)]);
    }
    static QStringList memberNameList()
    {
        QStringList names;
        for (int i = 0; i < Count; ++i)
            names.append(memberName(i));
        return names;
    }
    // -1 when the record has no member of that name.
    static int memberIndex(QStringView name)
    {
        for (int i = 0; i < Count; ++i)
            if (name == QLatin1String(Derived::memberNames()[std::size_t(i)]))
                return i;
        return -1;
    }

    // By name; the empty text for a name the record does not have.
    QString value(QStringView name) const
    {
        const int index = memberIndex(name);
        return index < 0 ? QString() : m_values[std::size_t(index)];
    }
    // False (and nothing written) for a name the record does not have.
    bool setValue(QStringView name, const QString &text)
    {
        const int index = memberIndex(name);
        if (index < 0)
            return false;
        m_values[std::size_t(index)] = text;
        return true;
    }

private:
    std::array<QString, Count> m_values;
};

} // namespace qb

// Helpers for the member lists of the record classes: one list gives both the
// enum and the table of names, so they cannot drift apart.
#define QB_MEMBER_ENUM(name) name,
#define QB_MEMBER_NAME(name) #name,
