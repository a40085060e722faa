#pragma once

#include "platform/ui/responder.h"

namespace tiz::ui {

// Answers through real Qt dialogs shown to the user.
class WidgetResponder : public Responder
{
public:
    int message(const MessageRequest &request) override;
    std::optional<QString> input(const InputRequest &request) override;
    QString file(const FileRequest &request) override;
    std::optional<QColor> color(const QColor &initial, const QString &title) override;
    std::optional<QFont> font(const QFont &initial, const QString &title) override;
    int exec(QDialog &dialog) override;
};

}  // namespace tiz::ui
