#pragma once

#include "core/editors/recordeditors.h"
#include "shell/docking/dockedforms.h"

#include <QStringList>
#include <QWidget>
#include <set>

namespace tiz::test {

// Docked forms that write what happens to them into one log ("create 2
// Vendor -1", "load 2", "save 2", "destroy 2", "run 2 7" for a command,
// "head 2 3" for a sort column). Installs a factory for every kind for its
// lifetime; a tab in failingLoads refuses to load.
class FakeDockedForms
{
public:
    class Form : public QWidget, public shell::DockedForm
    {
    public:
        Form(FakeDockedForms &owner, const shell::DockRequest &request)
            : m_owner(owner)
            , m_tab(request.tab)
        {
            log(QStringLiteral("create %1 %2 %3")
                    .arg(request.tab)
                    .arg(request.regim)
                    .arg(request.pbCustomer));
        }
        ~Form() override { log(QStringLiteral("destroy %1").arg(m_tab)); }
        QWidget *widget() override { return this; }
        bool load() override
        {
            log(QStringLiteral("load %1").arg(m_tab));
            return m_owner.failingLoads.count(m_tab) == 0;
        }
        void runCommand(shell::DockedCommand command) override
        {
            log(QStringLiteral("run %1 %2").arg(m_tab).arg(int(command)));
        }
        void headClick(int column) override
        {
            log(QStringLiteral("head %1 %2").arg(m_tab).arg(column));
        }
        void saveState() override { log(QStringLiteral("save %1").arg(m_tab)); }

    private:
        void log(const QString &line) { m_owner.log << line; }
        FakeDockedForms &m_owner;
        int m_tab;
    };

    FakeDockedForms()
    {
        for (shell::DockedFormKind kind : kKinds) {
            shell::DockedForms::install(kind, [this](const shell::DockRequest &request) {
                return std::unique_ptr<shell::DockedForm>(new Form(*this, request));
            });
        }
    }
    ~FakeDockedForms()
    {
        for (shell::DockedFormKind kind : kKinds)
            shell::DockedForms::install(kind, {});
    }

    static QString run(int tab, shell::DockedCommand command)
    {
        return QStringLiteral("run %1 %2").arg(tab).arg(int(command));
    }

    QStringList log;
    std::set<int> failingLoads;

private:
    static constexpr shell::DockedFormKind kKinds[]
        = { shell::DockedFormKind::MasterDataList, shell::DockedFormKind::DocumentList,
              shell::DockedFormKind::ReportWizard, shell::DockedFormKind::CompanyForm };
};

// A record editor that keeps every request and answers with a set result.
class FakeEditor
{
public:
    explicit FakeEditor(const QString &editor, bool saves = false)
        : m_editor(editor)
        , saves(saves)
    {
        core::RecordEditors::install(editor, [this](const core::EditorRequest &request) {
            requests << request;
            return core::EditorResult { this->saves };
        });
    }
    ~FakeEditor() { core::RecordEditors::install(m_editor, {}); }

    QString m_editor;
    bool saves;
    QList<core::EditorRequest> requests;
};

} // namespace tiz::test
