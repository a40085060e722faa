/*
 * Parses a request text into a QDomDocument. A hand-written reader handles the narrow shape of XML
 * the requests use, and QDomDocument::setContent reads anything else. PlainRequestReader walks the
 * text once with one position, m_at. It reads an optional declaration, then processing
 * instructions and one root element, recursing through element and content and building nodes as
 * it goes. Any refusal makes read() false; readPeerRequest then discards the partly built document
 * and lets setContent read the whole text afresh.
 */
#include "qbpeerreader.h"

#include <QSet>

namespace tiz::test {

namespace qbpeerreader_detail {

    // Bounds the recursion of element and content; a deeper request is refused here and so goes to
    // setContent.
    constexpr int kDeepest = 64;

    bool isSpace(QChar c)
    {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
    }

    // The reader of the plain requests. Every answer it gives is the one
    // setContent gives; it gives none (read() is false) for whatever lies
    // outside what it knows, faults included.
    class PlainRequestReader
    {
    public:
        PlainRequestReader(QStringView text, QDomDocument &document)
            : m_text(text)
            , m_document(document)
        {
        }

        bool read()
        {
            // The declaration is looked for only at the very start. One after leading blanks
            // reaches instruction, which refuses the target xml.
            if (!declaration())
                return false;
            bool rootRead = false;
            while (true) {
                skipSpace();
                // Ends with rootRead, so an empty text or one with no element is refused.
                if (atEnd())
                    return rootRead;
                if (!startsWith(u"<"))
                    return false;
                if (startsWith(u"<?")) {
                    if (!instruction())
                        return false;
                } else if (startsWith(u"<!") || rootRead) {
                    return false;
                } else {
                    if (!element(nullptr, 0))
                        return false;
                    rootRead = true;
                }
            }
        }

    private:
        bool atEnd() const { return m_at >= m_text.size(); }
        bool startsWith(QStringView what) const { return m_text.sliced(m_at).startsWith(what); }
        void skipSpace()
        {
            while (!atEnd() && isSpace(m_text[m_at]))
                ++m_at;
        }

        // <?xml version="1.0"?> (blanks before ?> allowed), or none.
        bool declaration()
        {
            if (!startsWith(u"<?xml"))
                return true;
            // The first "?>" ends the declaration, even if it sits inside quotes.
            const qsizetype end = m_text.indexOf(u"?>", m_at);
            if (end < 0)
                return false;
            const QStringView inside = m_text.sliced(m_at + 5, end - m_at - 5);
            // "<?xml" must be followed by a blank, and only version 1.0 is taken, with no encoding
            // or standalone.
            if (inside.isEmpty() || !isSpace(inside[0]))
                return false;
            const QStringView version = inside.trimmed();
            if (version != u"version=\"1.0\"" && version != u"version='1.0'")
                return false;
            // The data is stored as version='1.0' whichever quotes the text used.
            m_document.appendChild(
                m_document.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version='1.0'")));
            m_at = end + 2;
            return true;
        }

        // <?target data?> in the prolog or after the root.
        bool instruction()
        {
            m_at += 2;
            QString target;
            // The target must follow "<?" directly, and xml in any casing is refused here.
            if (!name(target) || target.compare(u"xml", Qt::CaseInsensitive) == 0)
                return false;
            const qsizetype end = m_text.indexOf(u"?>", m_at);
            // A blank must follow the target, so an instruction with no data, such as "<?a?>", is
            // refused.
            if (end < 0 || end == m_at || !isSpace(m_text[m_at]))
                return false;
            const QStringView data = m_text.sliced(m_at, end - m_at);
            const QStringView trimmed = data.trimmed();
            // Data ending in a blank, as in "<?a b ?>", is refused. The stored data is the trimmed
            // text.
            if (trimmed.isEmpty() || isSpace(data.last()) || !plainCharacters(trimmed))
                return false;
            m_document.appendChild(m_document.createProcessingInstruction(target, trimmed.toString()));
            m_at = end + 2;
            return true;
        }

        // An ASCII name without a colon.
        bool name(QString &found)
        {
            const qsizetype start = m_at;
            while (!atEnd()) {
                const char16_t c = m_text[m_at].unicode();
                // A name starts with a letter or underscore, and digits, hyphens and dots may only
                // follow. "a1.b" reads whole, while "1a" gives no name.
                const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
                const bool more = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
                if (!letter && !(more && m_at > start))
                    break;
                ++m_at;
            }
            if (m_at == start)
                return false;
            found = m_text.sliced(start, m_at - start).toString();
            return true;
        }

        // Characters XML carries as they are: no control characters (tabs
        // and line feeds apart), no halves of pairs, no non-characters.
        static bool plainCharacters(QStringView text)
        {
            for (const QChar c : text) {
                const char16_t u = c.unicode();
                // A carriage return counts as a control character here, so text holding one goes
                // to setContent.
                if ((u < 0x20 && u != u'\t' && u != u'\n') || (u >= 0xd800 && u <= 0xdfff) || u >= 0xfffe)
                    return false;
            }
            return true;
        }

        // Text up to the next '<' with the predefined entities replaced.
        bool decoded(QStringView raw, QString &text, bool attribute)
        {
            text.clear();
            text.reserve(raw.size());
            for (qsizetype i = 0; i < raw.size(); ++i) {
                const QChar c = raw[i];
                if (c == u'&') {
                    // Only the five predefined entities are known; "&#60;" or "&nbsp;" fails here
                    // and goes to setContent.
                    static const std::pair<QStringView, QChar> entities[] = { { u"&lt;", u'<' }, { u"&gt;", u'>' },
                        { u"&amp;", u'&' }, { u"&quot;", u'"' }, { u"&apos;", u'\'' } };
                    bool known = false;
                    for (const auto &[entity, replacement] : entities)
                        if (raw.sliced(i).startsWith(entity)) {
                            text += replacement;
                            // Skips the rest of the entity, and the loop's ++i steps past its last
                            // character. For "&amp;x", i goes from 0 to 4, then 5 reads 'x'.
                            i += entity.size() - 1;
                            known = true;
                            break;
                        }
                    if (!known)
                        return false;
                    continue;
                }
                if (attribute && (c == u'\t' || c == u'\n')) // values are normalized
                    return false;
                text += c;
            }
            // The raw text is checked, so characters produced by an entity, such as '<' from
            // "&lt;", never fail this test.
            return plainCharacters(raw) && !raw.contains(u"]]>");
        }

        // An element and what it holds, appended to parent (null: to the document).
        bool element(QDomNode *parent, int depth)
        {
            // The root has depth 0, so depths 0 to 64 are read, and a 66th level is refused.
            if (depth > kDeepest)
                return false;
            ++m_at; // '<'
            QString tag;
            if (!name(tag))
                return false;
            // The element is attached before its attributes are read, so a later refusal leaves it
            // behind for readPeerRequest to discard.
            QDomElement created = m_document.createElement(tag); // makes the document on first use
            if (parent)
                parent->appendChild(created);
            else
                m_document.appendChild(created);
            QSet<QString> attributes;
            while (true) {
                // Lets the test below require a blank before each attribute. In "<a b='1'c='2'>",
                // the second attribute starts where the quote ended and is refused.
                const qsizetype before = m_at;
                skipSpace();
                if (atEnd())
                    return false;
                if (startsWith(u"/>")) {
                    m_at += 2;
                    return true;
                }
                if (m_text[m_at] == u'>') {
                    ++m_at;
                    break;
                }
                QString attribute;
                // A repeated attribute name is refused as well.
                if (m_at == before || !name(attribute) || attributes.contains(attribute)
                    || attribute.startsWith(u"xml", Qt::CaseInsensitive)) // namespaces are for setContent
                    return false;
                attributes.insert(attribute);
                skipSpace();
                if (atEnd() || m_text[m_at] != u'=')
                    return false;
                ++m_at;
                skipSpace();
                if (atEnd() || (m_text[m_at] != u'"' && m_text[m_at] != u'\''))
                    return false;
                const QChar quote = m_text[m_at++];
                // The value ends at the next quote of the same kind, so the other kind may appear
                // inside it.
                const qsizetype end = m_text.indexOf(quote, m_at);
                if (end < 0)
                    return false;
                const QStringView raw = m_text.sliced(m_at, end - m_at);
                QString value;
                if (raw.contains(u'<') || !decoded(raw, value, true))
                    return false;
                created.setAttribute(attribute, value);
                m_at = end + 1;
            }
            return content(created, tag, depth);
        }

        bool content(QDomElement &created, const QString &tag, int depth)
        {
            // A QDomNode copy of created, for element's pointer parameter; both refer to the same
            // element.
            QDomNode node = created;
            QString text;
            while (!atEnd()) {
                const qsizetype next = m_text.indexOf(u'<', m_at);
                if (next < 0)
                    return false;
                if (next > m_at) {
                    const QStringView raw = m_text.sliced(m_at, next - m_at);
                    // Text that is only blanks, as in indented requests, is refused. Other text
                    // between child elements becomes separate text nodes.
                    if (raw.trimmed().isEmpty() || !decoded(raw, text, false))
                        return false; // blanks between elements are for setContent to judge
                    created.appendChild(m_document.createTextNode(text));
                    m_at = next;
                }
                if (startsWith(u"</")) {
                    m_at += 2;
                    QString closing;
                    // The closing name must match the opening one exactly, and blanks are allowed
                    // only before '>'.
                    if (!name(closing) || closing != tag)
                        return false;
                    skipSpace();
                    if (atEnd() || m_text[m_at] != u'>')
                        return false;
                    ++m_at;
                    return true;
                }
                // Comments, CDATA and instructions inside an element are refused. Any other '<'
                // starts a child one level deeper.
                if (startsWith(u"<!") || startsWith(u"<?") || !element(&node, depth + 1))
                    return false;
            }
            // Text that ends before the closing tag is refused.
            return false;
        }

        QStringView m_text;
        qsizetype m_at = 0;
        QDomDocument &m_document;
    };

} // namespace qbpeerreader_detail

bool readPeerRequest(const QString &text, QDomDocument &document)
{
    // Starts from an empty document, so nothing from a previous read remains.
    document = QDomDocument();
    if (qbpeerreader_detail::PlainRequestReader(text, document).read())
        return true;
    // Drops the nodes the plain reader built before it refused.
    document = QDomDocument();
    return document.setContent(text);
}

} // namespace tiz::test
