#include "core/values/uniquenomer.h"

#include "platform/ui/clock.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSet>

namespace modFunctions {

namespace {

constexpr int kDigits = 7;  // 0 to 6

// The second last handed out and the digits used in it.
struct IssuedSecond
{
    QDateTime second;
    QSet<int> digits;
};

IssuedSecond &issued()
{
    static IssuedSecond state;
    return state;
}

}  // namespace

QString UniqueNomer()
{
    IssuedSecond &state = issued();
    QDateTime now = tiz::ui::clock().now();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    // A clock set back or a full second continues after the last second used,
    // so a number never repeats within the run.
    if (state.second.isValid() && now <= state.second) {
        now = state.second;
        if (state.digits.size() >= kDigits)
            now = now.addSecs(1);
    }
    if (now != state.second) {
        state.second = now;
        state.digits.clear();
    }
    QList<int> free;
    for (int digit = 0; digit < kDigits; ++digit) {
        if (!state.digits.contains(digit))
            free << digit;
    }
    const int digit = free.at(int(QRandomGenerator::global()->bounded(int(free.size()))));
    state.digits.insert(digit);
    return QStringLiteral("m") + QString::number(digit) + now.toString(QStringLiteral("yyMMddHHmmss"))
           + QLatin1Char('|');
}

}  // namespace modFunctions
