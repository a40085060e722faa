#pragma once

#include "preview/loading/printrequest.h"

#include <functional>

class QWidget;

namespace tiz::preview {

// How other windows open the template preview: modally, or left open while
// the caller goes on. A fast print (print and fastPrint set) loads and
// prints without a window.
enum class PreviewShow { Modal, Modeless };

using TemplatePreviewOpener =
    std::function<void(const PrintRequest &request, PreviewShow show, QWidget *parent)>;

void openTemplatePreview(const PrintRequest &request, PreviewShow show = PreviewShow::Modal,
                         QWidget *parent = nullptr);
// Replaces the opener (tests, or a caller's own window); an empty function
// restores the template preview.
void setTemplatePreviewOpener(TemplatePreviewOpener opener);

}  // namespace tiz::preview
