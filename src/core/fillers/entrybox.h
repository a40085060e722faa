#pragma once

#include <QString>
#include <cstdint>

class QComboBox;
class QListWidget;

namespace tiz::core {

// A combo box or a list box seen as a list of entries, each a text and a
// key (its item data), so that one filler serves both.
class EntryBox
{
public:
    EntryBox(QComboBox *combo) : m_combo(combo) {}
    EntryBox(QListWidget *list) : m_list(list) {}

    void clear();
    void add(const QString &text, std::int32_t itemData = 0);
    int count() const;
    QString text(int index) const;
    std::int32_t itemData(int index) const;
    int currentIndex() const;
    void setCurrentIndex(int index);

private:
    QComboBox *m_combo = nullptr;
    QListWidget *m_list = nullptr;
};

}  // namespace tiz::core
