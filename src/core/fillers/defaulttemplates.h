#pragma once

#include "platform/db/batchstep.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::core {

// The built-in template of one record kind.
struct DefaultTemplate
{
    QString formName;
    QString templateName;
    QString printText;
    QString screenText;  // empty for labels
};

// The built-in templates per record kind ("Invoice", "Order", "Product" ...).
// Their texts come from the template subsystem, which installs its text
// source; until it does, a default carries its kind and name with empty texts.
class DefaultTemplates
{
public:
    struct Texts
    {
        QString print;
        QString screen;
    };
    using TextSource = std::function<Texts(const QString &formName)>;

    static std::optional<DefaultTemplate> forKind(const QString &formName);
    static void setTextSource(TextSource source);
    static bool hasTextSource();

    // Databases made before the built-in texts existed hold built-in rows
    // with empty texts (the template combo inserted them): fills the empty
    // print or screen text of a row that carries its kind's built-in name,
    // and touches nothing else. One transaction; false when it failed.
    static bool fillEmptyTexts(db::Connection &connection);
    // Its two halves: the statements that fill the empty texts (none at
    // most opens; no value when the rows cannot be read), and their store.
    static std::optional<std::vector<db::BatchStep>> emptyTextFills(db::Connection &connection);
    static bool storeTextFills(db::Connection &connection, std::vector<db::BatchStep> fills);
    // The query fillEmptyTexts() starts with, for reading it ahead with others.
    static db::BatchStep storedTextsRead();
};

}  // namespace tiz::core
