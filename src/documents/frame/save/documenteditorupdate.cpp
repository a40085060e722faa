// The editor's "&Save" entry point.
#include "documents/frame/documenteditor.h"
#include "documents/frame/save/salessave.h"

namespace tiz::documents {

void DocumentEditor::cmdUpdate_Click()
{
    m_save->run();
}

}  // namespace tiz::documents
