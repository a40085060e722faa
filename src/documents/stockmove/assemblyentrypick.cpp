// The assembly picked from the item list and its composition as the lines.
#include "documents/stockmove/assemblyentry.h"

#include "core/connection/companysettings.h"
#include "core/editors/recordpickers.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/money.h"
#include "core/values/decimals/numericconversion.h"
#include "core/windows/dialogs/messages.h"
#include "documents/frame/documenteditor.h"
#include "documents/stockmove/stockmoveheader.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/grid/numberpattern.h"
#include "platform/ui/dialogs.h"

#include <QLineEdit>
#include <stdexcept>
#include <vector>

namespace tiz::documents {

namespace assemblypick_detail {

    // Every read failure in this file leaves through here. The message is the connection's first
    // recorded error when it has one, otherwise the caller's fallback text, so the catch in
    // cmdProductM_Click always gets a std::runtime_error with something to show.
    [[noreturn]] void raisePickFailure(db::Connection &connection, const QString &fallback)
    {
        const QString reason = connection.errors().isEmpty() ? fallback : connection.errors().value(0).description;
        throw std::runtime_error(reason.toStdString());
    }

    // Keys, costs, quantities and kinds below all pass through FieldNum and then NumOrZero, so
    // each is read the same way before it is cast or used.
    double pickedNumber(const tiz::Value &value) { return Module1::NumOrZero(Module1::FieldNum(value)); }

    // One row of the assembly's composition with its item.
    struct StoredComponent
    {
        std::int64_t item = 0;
        tiz::Value code, description;
        // cost is the component's YourCost and perAssembly its ProductSet.Quantity for one
        // assembly made. kind is the component's ProdType, written later as the line's ItemType.
        double cost = 0, perAssembly = 0;
        int kind = 0;
    };

    // Returns the composition rows in ProductSet.Pkey order, which becomes the order of the new
    // lines. The LEFT JOIN keeps a composition row even when no Product row matches its component.
    std::vector<StoredComponent> readComponents(db::Connection &connection, std::int32_t assembly)
    {
        db::Statement rows = connection.prepare(
            QStringLiteral("SELECT Product.ProductKey, Product.FullName, Product.InvDescription, Product.YourCost,"
                           " Product.ProdType, ProductSet.Quantity FROM ProductSet LEFT JOIN Product"
                           " ON ProductSet.Component = Product.ProductKey WHERE ProductSet.ProductGroup = ?"
                           " ORDER BY ProductSet.Pkey"),
            db::Connection::StatementUse::Once);
        // The statement is prepared for a single use. An invalid prepare or a failed exec raises
        // before any row is read.
        if (!rows.isValid() || !rows.exec({ tiz::Value(std::int64_t(assembly)) }))
            raisePickFailure(connection, QStringLiteral("The assembly's components could not be read."));
        std::vector<StoredComponent> components;
        while (rows.next())
            components.push_back({ std::int64_t(pickedNumber(rows.value(0))), Module1::FieldText(rows.value(1)),
                                   Module1::FieldText(rows.value(2)), pickedNumber(rows.value(3)),
                                   pickedNumber(rows.value(5)), int(pickedNumber(rows.value(4))) });
        // next() returning false means either the end of the rows or an error. failed() tells them
        // apart, so a broken read is not taken for a short composition.
        if (rows.failed())
            raisePickFailure(connection, QStringLiteral("The assembly's components could not be read."));
        return components;
    }

}  // namespace assemblypick_detail

// Picker, then the item's own row, then the header boxes, then the composition offer. The
// connection's error list is shown when it has entries, otherwise the exception text.
void AssemblyEntry::cmdProductM_Click()
{
    using namespace assemblypick_detail;
    const QString picker = QStringLiteral("CustomerListN");
    // Without the item list installed, the button only tells the user; no box or line changes.
    if (!core::RecordPickers::isInstalled(picker)) {
        ui::msgBox(QStringLiteral("The item list is not available yet."));
        return;
    }
    core::PickerRequest request;
    request.picker = picker;
    request.regim = QStringLiteral("Product");
    // The picker opens at the current assembly and is given type 12, the same item type
    // readAssembly treats as an assembly.
    request.parent = mbAssemblyKey;
    request.type = 12;
    request.owner = &m_editor;
    const core::PickerResult chosen = core::RecordPickers::pick(request);
    // An empty result or a key below 1 is treated as a cancel and leaves everything as it was.
    if (!chosen || *chosen < 1)
        return;
    db::Connection &connection = m_editor.connection();
    try {
        db::Statement item = connection.prepare(
            QStringLiteral("SELECT ProductKey, FullName, InvDescription, HoldSales, SalesPrice FROM Product"
                           " WHERE ProductKey = ?"),
            db::Connection::StatementUse::Once);
        if (!item.isValid() || !item.exec({ tiz::Value(std::int64_t(*chosen)) }))
            raisePickFailure(connection, QStringLiteral("The assembly could not be read."));
        // When the chosen key has no Product row, nothing is changed. The only exception is when
        // the read itself failed, which raises instead.
        if (!item.next()) {
            if (item.failed())
                raisePickFailure(connection, QStringLiteral("The assembly could not be read."));
            return;
        }
        // A nonzero HoldSales only warns; the item is still taken as the assembly.
        if (pickedNumber(item.value(3)) != 0)
            ui::msgBox(QStringLiteral("This Product is placed on inactivite status!"));
        // The key is stored only after the item row was read, so a failed read keeps the previous
        // assembly.
        mbAssemblyKey = *chosen;
        m_header.txtProductNomer->setText(Module1::FieldText(item.value(1)).toText());
        m_header.txtProductName->setText(Module1::FieldText(item.value(2)).toText());
        // The quantity is reset to 1 and the composition is loaded for 1 made, so the lines and
        // the box agree. Later quantity edits can then rescale the lines from this starting point.
        m_header.txtQuantity->setText(QStringLiteral("1"));
        proposePrice(pickedNumber(item.value(4)));
        // The returned line count is not used. Whether the user accepts the composition or not,
        // the header keeps the new assembly and the order is marked changed.
        LoadCompositionFromItem(mbAssemblyKey, 1);
        m_editor.SetChanged(true);
    } catch (const std::exception &error) {
        if (connection.errors().isEmpty())
            ui::msgBox(QString::fromUtf8(error.what()));
        else
            Module1::ShowErrorList(connection.errors());
    }
}

// Reads the components before asking anything, so an assembly without components returns 0 without
// a question. After a yes, the lines are replaced and totals recalculated. Any refused recordset
// step throws with the recordset's first error; the lines stay as far as they got.
int AssemblyEntry::LoadCompositionFromItem(std::int32_t assembly, double quantity)
{
    using namespace assemblypick_detail;
    const std::vector<StoredComponent> components = readComponents(m_editor.connection(), assembly);
    if (components.empty())
        return 0;
    // A quantity of 0 counts as one assembly made. For example, quantity 0 with perAssembly 2.5
    // gives a line quantity of 2.5.
    const double made = quantity == 0 ? 1 : quantity;
    if (ui::msgBox(QStringLiteral("Do you want to use composition of the inventory assembly from product properties?"),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Composition of the product"))
        != ui::vbYes)
        return 0;
    db::Recordset &lines = m_editor.rsD;
    auto fail = [&lines] { throw std::runtime_error(lines.errors().value(0).description.toStdString()); };
    // Rows are deleted from the last one back, with the count re-read each time. If a delete does
    // not lower the count, fail() stops the loop instead of letting it spin forever.
    for (int count = lines.recordCount(); count > 0; count = lines.recordCount())
        if (!lines.setCurrentRow(count - 1) || !lines.deleteCurrent() || lines.recordCount() >= count)
            fail();
    // Each new line carries the order's number in InvNomer, read once from the header column the
    // editor names.
    const tiz::Value number = m_editor.header(m_editor.numberColumn());
    for (const StoredComponent &component : components) {
        const int row = lines.recordCount();
        if (!lines.insertNew(row))
            fail();
        // Example: made 3 and perAssembly 2 give each = 6. With a cost of 1.25, the Extention is
        // the money product 6 × 1.25 at gAmountDecimals places, 7.5.
        const double each = made * component.perAssembly;
        const std::pair<const char *, tiz::Value> values[] = {
            { "ProductKey", tiz::Value(component.item) },
            { "ProductCode", component.code },
            { "Description", component.description },
            { "Taxable", QStringLiteral("N") },
            { "Quantity", each },
            { "UnitPrice", component.cost },
            { "Extention", core::Money::product(core::DecimalNumber::fromDouble(each),
                                                core::DecimalNumber::fromDouble(component.cost), Module1::gAmountDecimals)
                               .toDouble() },
            { "ItemType", component.kind },
            { "InvNomer", number },
        };
        // Values are written by column name, one by one. Any refused write aborts the remaining
        // columns and lines.
        for (const auto &[column, value] : values)
            if (!lines.setValueAt(row, lines.fieldIndex(QLatin1String(column)), value))
                fail();
    }
    if (lines.recordCount() == 0 && !lines.insertNew(0))
        fail();
    // Row 0 becomes current and the totals are recalculated from the new lines before the count is
    // returned.
    lines.setCurrentRow(0);
    m_editor.RecalcTotals();
    return lines.recordCount();
}

}  // namespace tiz::documents
