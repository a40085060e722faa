/*
 * Lets one filler treat a combo box or a list widget as the same list of entries: each method
 * checks which pointer is set and forwards to that widget. An entry's key is stored as its item
 * data. An entry added with a stored figure also keeps that figure in a second role, so a choice
 * can read the exact value rather than the rounded text.
 */
#include "core/fillers/entrybox.h"

#include <QComboBox>
#include <QListWidget>

namespace tiz::core {

void EntryBox::clear()
{
    if (m_combo)
        m_combo->clear();
    else
        m_list->clear();
}

void EntryBox::add(const QString &text, std::int32_t itemData)
{
    if (m_combo) {
        m_combo->addItem(text, QVariant(int(itemData)));
        return;
    }
    auto *item = new QListWidgetItem(text, m_list);
    item->setData(Qt::UserRole, QVariant(int(itemData)));
}

void EntryBox::add(const QString &text, std::int32_t itemData, double storedFigure)
{
    add(text, itemData);
    // The new entry is always the last one, so its index is count() - 1. For example, with three
    // entries already present, the figure goes on index 3.
    const int added = count() - 1;
    if (m_combo)
        m_combo->setItemData(added, QVariant(storedFigure), kStoredFigureRole);
    else
        m_list->item(added)->setData(kStoredFigureRole, QVariant(storedFigure));
}

std::optional<double> EntryBox::storedFigure(const QComboBox &combo, int index)
{
    const QVariant figure = combo.itemData(index, kStoredFigureRole);
    // An entry added without a figure has nothing in that role, so the variant is invalid and no
    // figure is returned.
    if (!figure.isValid())
        return std::nullopt;
    return figure.toDouble();
}

int EntryBox::count() const
{
    return m_combo ? m_combo->count() : m_list->count();
}

QString EntryBox::text(int index) const
{
    if (m_combo)
        return m_combo->itemText(index);
    const QListWidgetItem *item = m_list->item(index);
    // On the list side, an index out of range gives an empty text rather than touching a null
    // item.
    return item ? item->text() : QString();
}

std::int32_t EntryBox::itemData(int index) const
{
    if (m_combo)
        return m_combo->itemData(index).toInt();
    const QListWidgetItem *item = m_list->item(index);
    // On the list side, an index out of range gives key 0.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

int EntryBox::currentIndex() const
{
    return m_combo ? m_combo->currentIndex() : m_list->currentRow();
}

void EntryBox::setCurrentIndex(int index)
{
    if (m_combo)
        m_combo->setCurrentIndex(index);
    else
        m_list->setCurrentRow(index);
}

}  // namespace tiz::core
