#include "exchange/qbexport/requests/invoicetextwriter.h"

#include <utility>

namespace qb {

namespace invoicetextwriter_detail {

    // What a character becomes: itself (nullptr), a reference, or nothing
    // (a character XML cannot carry is left out, as the stream writer does).
    // Returns whether the character is written as it is.
    bool plainCharacter(char16_t c, bool quoteWhitespace, const char *&replacement)
    {
        replacement = nullptr;
        switch (c) {
        case u'<':
            replacement = "&lt;";
            return false;
        case u'>':
            replacement = "&gt;";
            return false;
        case u'&':
            replacement = "&amp;";
            return false;
        case u'"':
            replacement = "&quot;";
            return false;
        case u'\t':
            replacement = quoteWhitespace ? "&#9;" : nullptr;
            return !quoteWhitespace;
        case u'\n':
            replacement = quoteWhitespace ? "&#10;" : nullptr;
            return !quoteWhitespace;
        case u'\r':
            replacement = quoteWhitespace ? "&#13;" : nullptr;
            return !quoteWhitespace;
        default:
            return c > 0x1f && c < 0xfffe;
        }
    }

} // namespace invoicetextwriter_detail

void InvoiceTextWriter::appendEscaped(QString &to, QStringView value, bool quoteWhitespace)
{
    using invoicetextwriter_detail::plainCharacter;
    const char *replacement = nullptr;
    qsizetype plainFrom = 0; // the run of plain characters not yet appended
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (plainCharacter(value[i].unicode(), quoteWhitespace, replacement))
            continue;
        to.append(value.sliced(plainFrom, i - plainFrom));
        if (replacement)
            to.append(QLatin1StringView(replacement));
        plainFrom = i + 1;
    }
    to.append(value.sliced(plainFrom));
}

void InvoiceTextWriter::begin()
{
    m_text.clear();
    m_text.reserve(4096);
    m_open.clear();
    m_inStartTag = false;
}

void InvoiceTextWriter::endStartTag()
{
    if (m_inStartTag) {
        m_text += u'>';
        m_inStartTag = false;
    }
}

void InvoiceTextWriter::open(QLatin1StringView name)
{
    open(QString(name));
}

void InvoiceTextWriter::open(const QString &name)
{
    endStartTag();
    m_text += u'<';
    m_text += name;
    m_open.append(name);
    m_inStartTag = true;
}

void InvoiceTextWriter::attribute(QLatin1StringView name, const QString &value)
{
    m_text += u' ';
    m_text += name;
    m_text += QLatin1StringView("=\"");
    appendEscaped(m_text, value, true);
    m_text += u'"';
}

template <typename Name> void InvoiceTextWriter::element(const Name &name, const QString &value)
{
    endStartTag();
    m_text += u'<';
    m_text += name;
    m_text += u'>';
    appendEscaped(m_text, value, false);
    m_text += QLatin1StringView("</");
    m_text += name;
    m_text += u'>';
}

void InvoiceTextWriter::text(QLatin1StringView name, const QString &value)
{
    element(name, value);
}

void InvoiceTextWriter::text(const QString &name, const QString &value)
{
    element(name, value);
}

void InvoiceTextWriter::close()
{
    if (m_open.isEmpty())
        return;
    if (m_inStartTag) { // an element without content ends its own tag
        m_text += QLatin1StringView("/>");
        m_inStartTag = false;
    } else {
        m_text += QLatin1StringView("</");
        m_text += m_open.constLast();
        m_text += u'>';
    }
    m_open.removeLast();
}

QString InvoiceTextWriter::take()
{
    while (!m_open.isEmpty())
        close();
    m_text += u'\n'; // as a stream writer ends its document
    return std::exchange(m_text, QString());
}

} // namespace qb
