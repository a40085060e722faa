#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QString>

namespace qb {

// Writes the XML text of a run's request documents straight into one string,
// escaping as QXmlStreamWriter does (the texts are the same to the byte):
// an invoice run writes thousands of documents, and a stream writer spends
// most of its time appending one character at a time. Made once per run;
// each document's text is taken whole.
class InvoiceTextWriter
{
public:
    void begin(); // a new document

    // Element names are plain XML names and are written as given.
    void open(QLatin1StringView name);
    void open(const QString &name);
    void attribute(QLatin1StringView name, const QString &value); // right after open
    void text(QLatin1StringView name, const QString &value); // <name>value</name>
    void text(const QString &name, const QString &value);
    void close(); // the innermost open element

    QString take(); // closes every open element, ends the line and hands the text over

    // Appends value as element text (quoteWhitespace false) or as an
    // attribute value (true).
    static void appendEscaped(QString &to, QStringView value, bool quoteWhitespace);

private:
    void endStartTag();
    template <typename Name> void element(const Name &name, const QString &value);

    QString m_text;
    QList<QString> m_open; // the names of the open elements, outermost first
    bool m_inStartTag = false; // the last element's start tag is not ended yet
};

} // namespace qb
