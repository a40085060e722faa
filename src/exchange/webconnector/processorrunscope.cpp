#include "exchange/webconnector/processorrunscope.h"

namespace qb::webconnector {

namespace processorrunscope_detail {
    ProcessorRunScope *gCurrentScope = nullptr;
} // namespace processorrunscope_detail

ProcessorRunScope::ProcessorRunScope(RunHooks &hooks)
    : m_hooks(hooks)
    , m_original(hooks)
    , m_outer(processorrunscope_detail::gCurrentScope)
{
    processorrunscope_detail::gCurrentScope = this;
    m_hooks.progress = [this](int position, int count) {
        m_percent = count > 0 ? int(qint64(position) * 100 / count) : 0;
        if (m_original.progress)
            m_original.progress(position, count);
    };
}

ProcessorRunScope::~ProcessorRunScope()
{
    m_hooks = m_original;
    processorrunscope_detail::gCurrentScope = m_outer;
}

bool ProcessorRunScope::stopRequested()
{
    const ProcessorRunScope *scope = processorrunscope_detail::gCurrentScope;
    return scope && scope->m_original.stopRequested && scope->m_original.stopRequested();
}

int ProcessorRunScope::percent()
{
    const ProcessorRunScope *scope = processorrunscope_detail::gCurrentScope;
    return scope ? scope->m_percent : 0;
}

} // namespace qb::webconnector
