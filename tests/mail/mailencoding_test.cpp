// Encoded header words (RFC 2047) around characters outside the Basic
// Multilingual Plane: wherever a word ends, each word holds whole UTF-8
// sequences and Python's own mail package reads the original text back.
#include "mail/message/mailencoding.h"
#include "support/qstringprinter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <gtest/gtest.h>

using tiz::mail::MailEncoding;

namespace mailencoding_test {

// The texts of the headers as Python's email.header decodes them.
QStringList decodedByPython(const QList<QByteArray> &headers)
{
    QJsonArray list;
    for (const QByteArray &header : headers)
        list.append(QString::fromLatin1(header));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json, sys\n"
                                 "from email.header import decode_header, make_header\n"
                                 "headers = json.load(sys.stdin)\n"
                                 "print(json.dumps([str(make_header(decode_header(h))) for h in headers]))\n")});
    if (!python.waitForStarted(30000)) {
        ADD_FAILURE() << "python3 did not start";
        return {};
    }
    python.write(QJsonDocument(list).toJson(QJsonDocument::Compact));
    python.closeWriteChannel();
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << "python3 failed: " << python.readAllStandardError().toStdString();
        return {};
    }
    QStringList decoded;
    for (const QJsonValue &value : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        decoded << value.toString();
    return decoded;
}

// Checks the form of every word of an encoded text: "=?utf-8?B?…?=", at
// most 75 characters, its bytes whole UTF-8 sequences on their own.
void expectWholeWords(const QByteArray &encoded, const QString &original)
{
    static const QRegularExpression word(QStringLiteral("^=\\?utf-8\\?B\\?([A-Za-z0-9+/=]*)\\?=$"));
    const QList<QByteArray> lines = encoded.split('\n');
    QString joined;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (i + 1 < lines.size()) {
            ASSERT_TRUE(line.endsWith('\r')) << encoded.constData();
            line.chop(1);
        }
        if (i > 0) {
            ASSERT_TRUE(line.startsWith(' ')) << encoded.constData();  // a folded line goes on
            line.remove(0, 1);
        }
        EXPECT_LE(line.size(), 75) << line.constData();
        const QRegularExpressionMatch match = word.match(QString::fromLatin1(line));
        ASSERT_TRUE(match.hasMatch()) << line.constData();
        const QByteArray bytes = QByteArray::fromBase64(match.captured(1).toLatin1());
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString part = utf8.decode(bytes);
        EXPECT_FALSE(utf8.hasError()) << "word " << i << " of " << encoded.constData() << " cuts a character";
        joined += part;
    }
    EXPECT_EQ(joined, original);
}

struct Sample
{
    QString text;
    QByteArray encoded;
};

// Texts with a four-byte character at every place around the end of a word:
// after 0 to 60 one-byte, two-byte or three-byte characters.
QList<QString> textsAroundTheWordLimit()
{
    const QString grinning = QString::fromUcs4(U"\U0001F600");
    const QString cjkExtensionB = QString::fromUcs4(U"\U00020000");
    const QString cjkLast = QString::fromUcs4(U"\U0002A6D6");
    const QString before[] = {QStringLiteral("a"), QString::fromUtf8("\xc3\xbc"), QString::fromUtf8("\xe2\x82\xac")};
    QList<QString> texts;
    for (const QString &filler : before) {
        for (int n = 0; n <= 60; ++n) {
            texts << filler.repeated(n) + grinning + QStringLiteral(" end");
            texts << filler.repeated(n) + cjkExtensionB + cjkLast + grinning;
        }
    }
    for (int n = 1; n <= 40; ++n)
        texts << grinning.repeated(n);
    texts << QStringLiteral("x") + (cjkExtensionB + QStringLiteral("y")).repeated(30);
    return texts;
}

TEST(MailEncodingWords, SubjectsWithFourByteCharactersAtEveryPlaceAroundTheWordLimit)
{
    QList<Sample> samples;
    for (const QString &text : textsAroundTheWordLimit())
        samples.append({text, MailEncoding::headerText(text)});
    for (const Sample &sample : samples) {
        SCOPED_TRACE(sample.text.toStdString());
        expectWholeWords(sample.encoded, sample.text);
    }
    QList<QByteArray> headers;
    for (const Sample &sample : samples)
        headers << sample.encoded;
    const QStringList decoded = decodedByPython(headers);
    ASSERT_EQ(decoded.size(), samples.size());
    for (qsizetype i = 0; i < samples.size(); ++i)
        EXPECT_EQ(decoded[i], samples[i].text) << samples[i].encoded.constData();
}

TEST(MailEncodingWords, SenderNamesWithFourByteCharactersKeepTheAddressAsItIs)
{
    const QString address = QStringLiteral("<sales@example.com>");
    QList<Sample> names;
    for (const QString &text : textsAroundTheWordLimit()) {
        const QString name = text.trimmed();
        const QByteArray encoded = MailEncoding::addressHeader(name + QLatin1Char(' ') + address);
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(encoded.endsWith(' ' + address.toLatin1())) << encoded.constData();
        names.append({name, encoded.left(encoded.size() - address.size() - 1)});
        expectWholeWords(names.last().encoded, name);
    }
    QList<QByteArray> headers;
    for (const Sample &name : names)
        headers << name.encoded;
    const QStringList decoded = decodedByPython(headers);
    ASSERT_EQ(decoded.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_EQ(decoded[i], names[i].text) << names[i].encoded.constData();
}

}  // namespace mailencoding_test
