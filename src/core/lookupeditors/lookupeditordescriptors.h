#pragma once

#include "core/lookupeditors/lookupeditordescriptor.h"

namespace tiz::core {

// The nine lookup editors, by form name.
const QList<LookupEditorDescriptor> &lookupEditorDescriptors();
// nullptr for a form name that is not a lookup editor.
const LookupEditorDescriptor *findLookupEditor(const QString &formName);

}  // namespace tiz::core
