#pragma once

#include "preview/loading/printrequest.h"

#include <functional>

class QWidget;

namespace tiz::preview {

// How other windows open the template preview: run modally, or left open
// while the caller goes on; either holds the input of the program's other
// windows until it closes. A fast print (print and fastPrint set) loads and
// prints without a window.
enum class PreviewShow { Modal, LeftOpen };

using TemplatePreviewOpener =
    std::function<void(const PrintRequest &request, PreviewShow show, QWidget *parent)>;

void openTemplatePreview(const PrintRequest &request, PreviewShow show = PreviewShow::Modal,
                         QWidget *parent = nullptr);
// Replaces the opener (tests, or a caller's own window); an empty function
// restores the template preview.
void setTemplatePreviewOpener(TemplatePreviewOpener opener);

// How the customer and vendor lists open statements (request.kind
// "Customer" or "Vendor", the period in dateFrom and dateTo): the window
// stays open while the list goes on. The fixed layouts install the window;
// while none is installed the command says it is not available yet.
using StatementPreviewOpener = std::function<void(const PrintRequest &request, QWidget *parent)>;
void openStatementPreview(const PrintRequest &request, QWidget *parent = nullptr);
void setStatementPreviewOpener(StatementPreviewOpener opener);

}  // namespace tiz::preview
