#pragma once

#include <QString>
#include <optional>
#include <cstdint>
#include <functional>

namespace tiz::core {

// What a box's "<Add new>" asks of the editor it opens.
struct AddNewRequest
{
    QString editor;  // the editor's form name, e.g. "frmPaymentTerms"
    QString name;    // text to put in the new row's name box, if any
    QString kind;    // the record kind (templates) or item kind
    std::int32_t itemKind = -1;
    // The item editor's description and cost boxes, when the caller has them.
    QString description;
    std::optional<double> cost;
    int top = 0;     // window position in twips; 0 leaves it where it opens
    int left = 0;
};

// What the editor reports when it closes.
struct AddNewResult
{
    bool saved = false;
    std::int32_t key = 0;
    QString name;  // the saved row's full name
};

// The editors that the "<Add new>" entries open. Each editor installs its
// opener when it is built into the program; an editor without one answers
// with a plain message and nothing saved.
class AddNewEditors
{
public:
    using Opener = std::function<AddNewResult(const AddNewRequest &)>;

    // An empty opener removes the editor again.
    static void install(const QString &editor, Opener opener);
    static bool isInstalled(const QString &editor);
    static AddNewResult open(const AddNewRequest &request);
    // "The <what> is not available yet."
    static QString notAvailableText(const QString &editor);
};

}  // namespace tiz::core
