#pragma once

#include "platform/db/value.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QListWidget;
class QMenu;
class QModelIndex;

namespace tiz::documents {

class DocumentEditor;
class ItemCatalogue;
class LineGroups;
struct LineItem;
struct LinePolicy;

// Line entry of a document editor: what the grid's cell edits, buttons,
// keys and floating lists do to the lines, and the line commands ("&New
// item", "P&roducts", "&Insert", "&Find", "&Delete"). What differs per
// editor comes from its LinePolicy row.
class SalesLines : public QObject
{
    Q_OBJECT
public:
    explicit SalesLines(DocumentEditor &editor);
    ~SalesLines() override;

    // Connects the grid, the line buttons and the floating lists (once,
    // when the editor is built).
    void install();

    // Grid events (the grid's signals call these; tests too).
    void editStarted(int row, int column);
    void cellAboutToBeCommitted(int row, int column, const QString &text, bool *cancel);
    void cellCommitted(int row, int column);
    void buttonClicked(int row, int column);
    void rowChanged(int row);
    void gridDoubleClicked(const QModelIndex &index);
    // F2, F4 and F7 in the grid; false for other keys.
    bool gridKey(int key);

    // Commands.
    void cmdProduct_Click();
    void cmdAdd_Click();
    void cmdInsert_Click();
    void cmdFind_Click();
    void cmdDelete_Click();
    void CheckStock(int column);

    // The floating lists' choices (double-click).
    void List1_DblClick();
    void ListWarehouse_DblClick();
    void ListVendor_DblClick();

    double mbOldQuantity = 0;
    std::int32_t mbLineLocation = 1;
    // The line current before the grid moved on: its code and description,
    // and its row (the new-row rule reads them).
    QString mbRowText;
    int mbRowPosition = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const LinePolicy &policy() const;
    ItemCatalogue catalogue() const;
    int column(const char *field) const;
    tiz::Value lineValue(int row, const char *field) const;
    bool setLineValue(int row, const char *field, const tiz::Value &value);
    int currentLine() const;
    // The stock check of the current line; `entered` is the item just read
    // for a line, which answers its stock flags without a second lookup.
    void checkStock(int column, const LineItem *entered);
    void report(const std::exception &error);

    // Item entry.
    void enterCode(int row);
    // Asks before a group line is overwritten; Yes removes the rest of its
    // block. No puts the group's name back when the code was typed over.
    bool confirmGroupOverwrite(int row, bool codeTyped);
    // A picked item's group components come from `items` with the
    // policy's prefix before their codes.
    void fillItem(int row, const LineItem &item);
    void fillItem(int row, const LineItem &item, const ItemCatalogue &items, const QString &componentPrefix);
    // The policy as the picker prices its items.
    LinePolicy pickedPolicy() const;
    // A cell of `field` that the policy refuses on this line; true: refused.
    bool refusedWithoutCode(int row, const QString &field) const;
    bool newRowRefused(int row) const;
    // A fixed discount's line given another quantity than 1: the user is
    // told, and true.
    bool discountQuantityRefused(int row, double quantity) const;
    void rememberRow(int row);
    void quantityCommitted(int row);
    void taxCommitted(int row);
    void totalsAfterEdit(int row, bool restructured);

    // Buttons, F4 and the floating lists.
    void toggleTax(int row);
    void addOneToQuantity(int row);
    void showTaxList(int row, int column);
    void showLocationList(int row, int column);
    void showVendorList(int row, int column);
    // Fills `list` through `fill` for the line's product and places it under
    // the cell with the line's `selected` value chosen; nothing for a line
    // without a product.
    void showProductList(QListWidget *list, int row, int column, const char *selected,
        const std::function<bool(std::int32_t product)> &fill);
    void pickWarranty(int row, int column);
    void pickJob(int row);
    void placeList(QListWidget *list, int row, int column, int leftShift, int extraWidth, int rows);
    void closeList(QListWidget *list);
    // Enter in a floating list takes its entry, Escape leaves the cell as
    // it was: either ends the cell's edit and goes no further (the window's
    // default button would save the document). True when the key was taken.
    bool listKey(QListWidget *list, int key);

    // Closing lines: their cells are locked and show no buttons.
    void applyRowLocks(int row);

    // The edited line stays where it was on screen.
    int rowTop() const;
    void scrollBack(int top);
    QMenu *editMenu() const;

    DocumentEditor &m_editor;
    int m_editedRow = -1;
    // The policy last found and the editor kind it was found for: a line
    // edit asks for it a dozen times.
    mutable QString m_policyKind;
    mutable const LinePolicy *m_policy = nullptr;
};

} // namespace tiz::documents
