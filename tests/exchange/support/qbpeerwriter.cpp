#include "qbpeerwriter.h"

#include <QDomNamedNodeMap>
#include <QTextStream>

namespace tiz::test {

namespace qbpeerwriter_detail {

    constexpr int kIndent = 2;

    // Text as QDom writes it: element text keeps its quotes, line feeds and
    // tabs; attribute values quote them; '>' only after "]]".
    void appendEncoded(QString &text, QStringView value, bool attribute)
    {
        qsizetype plainFrom = 0;
        const auto replace = [&](qsizetype at, QStringView replacement) {
            text.append(value.sliced(plainFrom, at - plainFrom));
            text.append(replacement);
            plainFrom = at + 1;
        };
        for (qsizetype i = 0; i < value.size(); ++i) {
            switch (value[i].unicode()) {
            case u'<':
                replace(i, u"&lt;");
                break;
            case u'&':
                replace(i, u"&amp;");
                break;
            case u'"':
                if (attribute)
                    replace(i, u"&quot;");
                break;
            case u'>':
                if (i >= 2 && value[i - 1] == u']' && value[i - 2] == u']')
                    replace(i, u"&gt;");
                break;
            case u'\r':
                replace(i, u"&#xd;");
                break;
            case u'\n':
                if (attribute)
                    replace(i, u"&#xa;");
                break;
            case u'\t':
                if (attribute)
                    replace(i, u"&#x9;");
                break;
            default:
                break;
            }
        }
        text.append(value.sliced(plainFrom));
    }

    // Whether the node and everything under it are elements and text only.
    bool plainNodes(const QDomNode &node)
    {
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.nodeType() == QDomNode::TextNode)
                continue;
            if (child.nodeType() != QDomNode::ElementNode)
                return false;
            const QDomElement element = child.toElement();
            if (!element.namespaceURI().isNull() || !plainNodes(child))
                return false;
        }
        return true;
    }

    void appendElement(QString &text, const QDomElement &element, int depth)
    {
        const qsizetype blanks = depth * kIndent;
        if (!element.previousSibling().isText())
            text.resize(text.size() + blanks, u' ');
        text += u'<';
        text += element.tagName();
        const QDomNamedNodeMap attributes = element.hasAttributes() ? element.attributes() : QDomNamedNodeMap();
        for (int i = 0; i < attributes.count(); ++i) { // in the order QDom keeps them
            const QDomAttr attribute = attributes.item(i).toAttr();
            text += u' ';
            text += attribute.name();
            text += QLatin1StringView("=\"");
            appendEncoded(text, attribute.value(), true);
            text += u'"';
        }
        const QDomNode first = element.firstChild();
        if (first.isNull()) {
            text += QLatin1StringView("/>");
        } else {
            text += u'>';
            if (!first.isText())
                text += u'\n';
            for (QDomNode child = first; !child.isNull(); child = child.nextSibling()) {
                if (child.isText())
                    appendEncoded(text, child.nodeValue(), false);
                else
                    appendElement(text, child.toElement(), depth + 1);
            }
            if (!element.lastChild().isText())
                text.resize(text.size() + blanks, u' ');
            text += QLatin1StringView("</");
            text += element.tagName();
            text += u'>';
        }
        if (!element.nextSibling().isText())
            text += u'\n';
    }

} // namespace qbpeerwriter_detail

void appendPeerAnswer(QString &text, const QDomDocument &answer)
{
    using namespace qbpeerwriter_detail;
    if (!plainNodes(answer) || !answer.doctype().name().isEmpty()) {
        QTextStream stream(&text);
        answer.save(stream, kIndent);
        return;
    }
    for (QDomNode child = answer.firstChild(); !child.isNull(); child = child.nextSibling())
        if (child.isText())
            appendEncoded(text, child.nodeValue(), false);
        else
            appendElement(text, child.toElement(), 0);
}

} // namespace tiz::test
