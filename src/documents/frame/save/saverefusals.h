#pragma once

#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// What a payment's or an adjustment's save tells the clerk when it stops
// short of storing: a missing or taken number (the clerk goes back to the
// number box) or a failure, after which the document is still to be saved.
class SaveRefusals
{
public:
    struct Texts
    {
        QString numberMissing;
        QString numberTaken;
        QString numberTitle;
        QString failure;  // when the connection gives no reason
        QString conflict; // when another user saved the document since it was read
    };

    SaveRefusals(const db::Connection &connection, QLineEdit *numberBox, Texts texts,
                 std::function<void()> stillToSave);

    // False (told) when the number box is empty.
    bool numberPresent() const;
    // The lookup of the number before the save: true when it is free;
    // otherwise the clerk is told it is taken, or why the lookup failed.
    bool numberFree(const std::optional<bool> &taken) const;
    // The save stopped: the number was taken meanwhile, or it failed. The
    // clerk is told; always false.
    bool stop(bool numberTaken) const;
    void refuseNumber() const;
    void reportFailure() const;
    // What a failed save tells the clerk: the first error's own message (the
    // program's sentence with the engine's words on its line), or
    // `fallback` when the connection gives no reason.
    static QString failureText(const db::Connection &connection, const QString &fallback);
    // The sentence of a save refused because another user saved the
    // `noun` after it was opened.
    static QString conflictText(const QString &noun);

private:
    const db::Connection &m_connection;
    QLineEdit *m_numberBox;
    Texts m_texts;
    std::function<void()> m_stillToSave;
};

}  // namespace tiz::documents
