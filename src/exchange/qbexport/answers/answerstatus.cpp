#include "exchange/qbexport/answers/answerstatus.h"

#include "platform/ui/dialogs.h"

#include <QXmlStreamReader>
#include <algorithm>

namespace qb {

bool loadAnswerElement(const QString &response, const QString &answerElement,
    QDomDocument &document, QDomElement &answer)
{
    using namespace tiz::ui;
    QString reason;
    if (!document.setContent(response, &reason)) {
        msgBox(QStringLiteral("loadXML failed, reason: ") + reason, vbOKOnly | vbExclamation,
            QStringLiteral("Error"));
        return false;
    }
    const QDomNodeList found = document.elementsByTagName(answerElement);
    if (found.isEmpty()) {
        msgBox(QStringLiteral("QuickBooks' answer holds no %1.").arg(answerElement),
            vbOKOnly | vbExclamation, QStringLiteral("Error"));
        return false;
    }
    answer = found.at(0).toElement();
    return true;
}

bool acceptStatus(const QDomElement &answer)
{
    return acceptStatus(answer.attribute(QStringLiteral("statusCode")),
        answer.attribute(QStringLiteral("statusSeverity")), answer.attribute(QStringLiteral("statusMessage")));
}

bool acceptStatus(const QString &code, const QString &severity, const QString &message)
{
    using namespace tiz::ui;
    if (code == u"0")
        return true;
    if (severity == u"Warning") {
        msgBox(message, vbOKOnly | vbExclamation, QStringLiteral("Warning from QuickBooks"));
        return true;
    }
    if (severity == u"Error") {
        msgBox(message, vbOKOnly | vbExclamation, QStringLiteral("Error from QuickBooks"));
        return false;
    }
    return true;
}

namespace answerstatus_detail {

    // Whether the text ends by closing its root element: an answer that
    // broke off on its way is refused even when what is needed came first.
    bool closesRoot(const QString &response, QStringView root)
    {
        QStringView rest = QStringView(response).trimmed();
        if (!rest.endsWith(u'>'))
            return false;
        rest = rest.chopped(1).trimmed();
        if (!rest.endsWith(root))
            return false;
        return rest.chopped(root.size()).endsWith(u"</");
    }

    // Hands the answer to a reader a part at a time, so that reading can
    // stop without the rest ever being converted.
    class ChunkFeeder
    {
    public:
        explicit ChunkFeeder(const QString &text)
            : m_text(text)
        {
        }
        // False when everything has been fed.
        bool feed(QXmlStreamReader &reader)
        {
            if (m_fed >= m_text.size())
                return false;
            qsizetype size = std::min<qsizetype>(kChunk, m_text.size() - m_fed);
            if (m_fed + size < m_text.size() && m_text.at(m_fed + size - 1).isHighSurrogate())
                ++size; // a character is never split
            reader.addData(m_text.mid(m_fed, size));
            m_fed += size;
            return true;
        }

    private:
        // An invoice's TxnID comes within the first few hundred characters.
        static constexpr qsizetype kChunk = 256;
        const QString &m_text;
        qsizetype m_fed = 0;
    };

} // namespace answerstatus_detail

std::optional<AnswerValue> readAnswerValue(
    const QString &response, const QString &answerElement, const QString &valueElement)
{
    using namespace tiz::ui;
    answerstatus_detail::ChunkFeeder feeder(response);
    // One reader per thread, cleared for each answer: an invoice run reads
    // one answer per invoice, and making a reader costs more than reading
    // up to a TxnID. Nothing is called while it reads.
    thread_local QXmlStreamReader reader;
    reader.clear();
    feeder.feed(reader);
    std::optional<AnswerValue> found;
    QString root;
    int answerDepth = -1; // the depth of the answer element while inside it
    int valueDepth = -1; // the depth of the value element while inside it
    int depth = 0;
    bool complete = false; // the answer's status and value are read
    while (!complete) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Invalid) {
            if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && feeder.feed(reader))
                continue; // the text so far ends inside the document: read on
            break;
        }
        if (token == QXmlStreamReader::EndDocument)
            break;
        if (valueDepth >= 0 && (token == QXmlStreamReader::Characters || token == QXmlStreamReader::EntityReference)) {
            found->value += reader.text(); // the value's text, of its children as well
            continue;
        }
        if (token == QXmlStreamReader::EndElement) {
            complete = depth == valueDepth || depth == answerDepth; // the value or else the answer ends
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (++depth == 1)
            root = reader.name().toString();
        if (!found && reader.name() == answerElement) {
            const QXmlStreamAttributes attributes = reader.attributes();
            found = AnswerValue { attributes.value(QStringLiteral("statusCode")).toString(),
                attributes.value(QStringLiteral("statusSeverity")).toString(),
                attributes.value(QStringLiteral("statusMessage")).toString(), {} };
            answerDepth = depth;
        } else if (answerDepth >= 0 && valueDepth < 0 && depth == answerDepth + 2 && reader.name() == valueElement) {
            valueDepth = depth;
        }
    }
    QString failure;
    if (reader.hasError())
        failure = reader.errorString();
    else if (complete && !answerstatus_detail::closesRoot(response, root))
        failure = QStringLiteral("The text ends before its %1 element is closed.").arg(root);
    if (!failure.isEmpty()) {
        msgBox(QStringLiteral("loadXML failed, reason: ") + failure, vbOKOnly | vbExclamation,
            QStringLiteral("Error"));
        return std::nullopt;
    }
    if (!found)
        msgBox(QStringLiteral("QuickBooks' answer holds no %1.").arg(answerElement), vbOKOnly | vbExclamation,
            QStringLiteral("Error"));
    return found;
}

} // namespace qb
