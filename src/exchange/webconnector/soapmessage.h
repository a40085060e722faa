#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace qb::webconnector {

// How much structure one envelope may carry. A call of the Web Connector is
// an envelope, a body, the operation and a handful of parameters, each a
// text (a qbXML answer arrives escaped, as text); these bounds leave ample
// room for that and keep a hostile envelope from costing more than a glance.
struct SoapLimits
{
    int maxDepth = 64;
    int maxAttributesPerElement = 64;
    int maxElements = 1024;
    // The longest piece of markup (a tag, comment, CDATA section, processing
    // instruction): Qt's reader takes one whole, in time that grows with the
    // square of its length. The largest value a qbXML answer carries is a
    // text of 4,095 characters (a memo, a note), at most 12 KiB in UTF-8; the
    // answer itself comes as escaped text, which the reader takes in pieces.
    int maxMarkupBytes = 16 * 1024;
};

// One call of the Web Connector: a SOAP 1.1 envelope whose body holds the
// operation's element (in the Web Connector's namespace) with one child per
// parameter.
struct SoapCall
{
    QString operation;
    QMap<QString, QString> parameters; // by local name

    QString parameter(const char *name) const { return parameters.value(QString::fromLatin1(name)); }

    // The call of an envelope, or nothing with `problem` saying why: not XML,
    // a document type, beyond the limits, not a SOAP 1.1 envelope, no
    // operation in the body. Read as a stream that stops at the first fault,
    // in time that grows with the envelope's length only; no tree is built.
    static std::optional<SoapCall> parse(
        const QByteArray &envelope, QString *problem, const SoapLimits &limits = {});
    // The call as far as the beginning of an envelope tells it, with the
    // parameters that close within it; held to the same limits.
    static std::optional<SoapCall> parseBeginning(const QByteArray &beginning, const SoapLimits &limits = {});
};

// The answers: "<operation>Response" holding "<operation>Result".
namespace SoapReply {
    inline constexpr auto kServiceNamespace = "http://developer.intuit.com/";
    inline constexpr auto kEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

    QByteArray text(const QString &operation, const QString &result);
    QByteArray number(const QString &operation, int result);
    // An array of strings (authenticate's answer).
    QByteArray strings(const QString &operation, const QStringList &result);
    // A fault; `client` says the caller sent something wrong (else the service failed).
    QByteArray fault(const QString &message, bool client = true);
    // A call of the service (for the tests' client).
    QByteArray call(const QString &operation, const QList<std::pair<QString, QString>> &parameters);
    // A fault's message, or nothing when the envelope holds no fault (for the tests' client).
    std::optional<QString> faultText(const QByteArray &envelope);
    // The result element's text and, for arrays, its strings (for the tests' client).
    std::optional<QStringList> results(const QByteArray &envelope, const QString &operation);
} // namespace SoapReply

} // namespace qb::webconnector
