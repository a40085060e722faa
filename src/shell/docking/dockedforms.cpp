/*
 * Keeps one factory per docked-form kind in a map created on first use. Installing again replaces
 * a factory and an empty one removes it. A factory may itself return null.
 */
#include "shell/docking/dockedforms.h"

#include <map>

namespace tiz::shell {

namespace {

    std::map<DockedFormKind, DockedForms::Factory> &factories()
    {
        static std::map<DockedFormKind, DockedForms::Factory> installed;
        return installed;
    }

} // namespace

void DockedForms::install(DockedFormKind kind, Factory factory)
{
    if (factory)
        factories()[kind] = std::move(factory);
    else
        factories().erase(kind);
}

bool DockedForms::isInstalled(DockedFormKind kind)
{
    return factories().count(kind) != 0;
}

std::unique_ptr<DockedForm> DockedForms::create(DockedFormKind kind, const DockRequest &request)
{
    const auto found = factories().find(kind);
    if (found == factories().end())
        return nullptr;
    return found->second(request);
}

} // namespace tiz::shell
