#pragma once

#include <QString>
#include <Qt>
#include <cstdint>
#include <optional>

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
    // An entry that also carries a figure as stored (a tax item's rate),
    // which its text may show rounded: a choice takes the figure, not the text.
    void add(const QString &text, std::int32_t itemData, double storedFigure);
    int count() const;
    QString text(int index) const;
    std::int32_t itemData(int index) const;
    int currentIndex() const;
    void setCurrentIndex(int index);

    // The data role of an entry's stored figure.
    static constexpr int kStoredFigureRole = Qt::UserRole + 1;
    // The stored figure of the combo's entry; none when the entry has none.
    static std::optional<double> storedFigure(const QComboBox &combo, int index);

private:
    QComboBox *m_combo = nullptr;
    QListWidget *m_list = nullptr;
};

}  // namespace tiz::core
