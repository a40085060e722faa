#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace tiz::documents {

// A document's page as e-mail and "Save As Html" send it: the template,
// the kind and the document's key in; the page out. The empty text: nothing
// to show; nullopt: a failure, its reason in *error.
using DocumentPageRenderer = std::function<std::optional<QString>(int templateKey, const QString &kind,
                                                                  std::int32_t key, QString *error)>;
// Opens the fixed-layout preview of the documents `keys` of `kind` modally.
using FixedLayoutPreviewOpener = std::function<void(QWidget *owner, const QString &kind, QList<std::int32_t> keys)>;

// The windows and renderers of other libraries that the output commands of
// the document editor use: the pages by screen template and the fixed-layout
// preview unless replaced (tests replace them); while one is empty its
// command says it is not available yet.
class OutputSlots
{
public:
    static void setDocumentPageRenderer(DocumentPageRenderer renderer);
    static const DocumentPageRenderer &documentPageRenderer();
    static void setFixedLayoutPreviewOpener(FixedLayoutPreviewOpener opener);
    static const FixedLayoutPreviewOpener &fixedLayoutPreviewOpener();
};

}  // namespace tiz::documents
