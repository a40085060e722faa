#include "documents/frame/screen/storedscreentemplate.h"

#include "core/values/fieldvalues.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <stdexcept>

namespace tiz::documents {

std::optional<QList<templates::ScreenTemplateRecord>> readStoredScreenTemplate(db::Connection &connection,
                                                                               std::int64_t key)
{
    const db::BatchStep read = storedScreenTemplateRead(key);
    db::Statement query = connection.prepare(read.sql);
    if (!query.exec(read.values) || query.failed())
        throw std::runtime_error(connection.errors().value(0).description.toStdString());
    if (!query.next())
        return std::nullopt;
    return templates::ScreenTemplateText::read(Module1::FieldText(query.value(0)).toText());
}

db::BatchStep storedScreenTemplateRead(std::int64_t key)
{
    return { QStringLiteral("Select TemplateScreen from Template Where PKey = ?"), { tiz::Value(key) } };
}

}  // namespace tiz::documents
