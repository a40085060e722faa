/*
 * Builds the failure texts shown to users from fixed sentences, and recognises failures by testing
 * whether the first error's description begins with those same sentences. Each sentence is a
 * function-local static shared by the builders and the tests, so changing a sentence changes both
 * the message and what isDataInUse, isConnectionLost and mayTryAgain accept. Engine text is folded
 * to one line by oneLine and added in parentheses by withEngineText. Outcome-unknown failures are
 * also recognised by their error number alone.
 */
#include "platform/db/failuremessages.h"

#include <array>

namespace tiz::db {

namespace failuremessages_detail {
const QString &inUseEnding()
{
    static const QString text = QStringLiteral(" Nothing was changed; try again in a moment.");
    return text;
}
const QString &lostSentence()
{
    static const QString text = QStringLiteral("The connection to the server was lost.");
    return text;
}
const QString &reopenedEnding()
{
    static const QString text = QStringLiteral(" It has been opened again: try again.");
    return text;
}
const QString &laterEnding()
{
    static const QString text = QStringLiteral(" The unfinished work was not stored; try again.");
    return text;
}
const QString &awayEnding()
{
    static const QString text = QStringLiteral(" The server cannot be reached now; try again when it is back.");
    return text;
}
const QString &fileInUseSentence()
{
    static const QString text = QStringLiteral("Another user or program is using the company file.");
    return text;
}
const QString &dataInUseSentence()
{
    static const QString text = QStringLiteral("Another clerk is saving or changing the same record and holds it; "
                                               "it was not free in time.");
    return text;
}
const QString &numbersInUseSentence()
{
    static const QString text = QStringLiteral("Another clerk is saving a document and holds the document numbers; "
                                               "they were not free in time.");
    return text;
}
const QString &heldBeginning()
{
    static const QString text = QStringLiteral("Another clerk is saving a document and holds ");
    return text;
}
const QString &heldEnding()
{
    static const QString text = QStringLiteral("; it was not free in time.");
    return text;
}
// The engine's words after the general sentence of a held row, if any.
QString engineWordsOf(const QString &dataInUseText)
{
    const QString general = dataInUseSentence() + inUseEnding();
    // Returns only what follows the general sentence plus its ending, so the carried text does not
    // repeat that sentence; returns empty text when the input does not begin with it.
    return dataInUseText.startsWith(general) ? dataInUseText.mid(general.size()) : QString();
}
const QString &silentSentence()
{
    static const QString text = QStringLiteral("The server does not answer.");
    return text;
}

const QString &unansweredSaveSentence()
{
    // The %1 is filled with seconds by outcomeUnknownAfterSilence; the text before it is the
    // prefix that isOutcomeUnknownAfterSilence looks for.
    static const QString text = QStringLiteral("The server did not answer the save within %1 seconds, so it is "
                                               "not known whether it was stored.");
    return text;
}

// The beginnings of the messages after which the same step may be repeated.
const std::array<QString, 7> &repeatableBeginnings()
{
    // Matching is by prefix, so order does not matter. The silent entry is the bare sentence so
    // that serverSilent matches for any seconds. passwordRefused begins with lostSentence but with
    // none of the three endings, so it is not repeatable. Held messages have a varying middle and
    // are checked after the list.
    static const std::array<QString, 7> beginnings{
        fileInUseSentence() + inUseEnding(),      dataInUseSentence() + inUseEnding(),
        lostSentence() + reopenedEnding(),        lostSentence() + laterEnding(),
        lostSentence() + awayEnding(),            silentSentence(),
        numbersInUseSentence() + inUseEnding(),
    };
    return beginnings;
}
}  // namespace failuremessages_detail

using namespace failuremessages_detail;

QString FailureMessages::withEngineText(const QString &sentence, const QString &engineText)
{
    const QString words = oneLine(engineText);
    // When the engine text folds to nothing, the sentence is returned with no empty parentheses.
    return words.isEmpty() ? sentence : sentence + QStringLiteral(" (") + words + QLatin1Char(')');
}

QString FailureMessages::fileInUse(const QString &engineText)
{
    return withEngineText(fileInUseSentence() + inUseEnding(), engineText);
}

// The server's words ("canceling statement due to lock timeout") say no
// more than the sentence, in words a clerk does not use: they are left out.
QString FailureMessages::serverDataInUse(const QString &)
{
    return dataInUseSentence() + inUseEnding();
}

QString FailureMessages::connectionLost(const QString &engineText, Reopening reopening)
{
    switch (reopening) {
    case Reopening::Done:
        return withEngineText(lostSentence() + reopenedEnding(), engineText);
    case Reopening::Failed:
        return withEngineText(lostSentence() + awayEnding(), engineText);
    case Reopening::Later:
        break;
    }
    // Later, and any value outside the enum, get the ending saying the unfinished work was not
    // stored.
    return withEngineText(lostSentence() + laterEnding(), engineText);
}

// serverSilent(30, true) reads "The server does not answer. No answer came within 30 seconds; the
// unfinished work was not stored. This is not…", and its opening lets mayTryAgain accept it.
QString FailureMessages::serverSilent(int seconds, bool insideTransaction)
{
    // A lock another clerk holds is told well within the limit (see
    // ConnectionLimits): past it, the server or the network is at fault.
    return silentSentence() + QStringLiteral(" No answer came within %1 seconds").arg(seconds)
           + (insideTransaction ? QStringLiteral("; the unfinished work was not stored.")
                                : QStringLiteral("."))
           + QStringLiteral(" This is not another clerk holding the same data, which would have been told sooner: "
                            "the server or the network to it is not answering. Try again when the server answers "
                            "again.");
}

QString FailureMessages::passwordRefused(const QString &engineText)
{
    return withEngineText(lostSentence()
                              + QStringLiteral(" The server refused the password when it was opened again, so it "
                                               "is not offered again: open the server database again with the "
                                               "right password."),
                          engineText);
}

QString FailureMessages::numbersInUse(const QString &dataInUseText)
{
    // Only the engine words that follow the general data-in-use sentence are carried over, so the
    // clerk reads one sentence about the numbers and not two.
    return numbersInUseSentence() + inUseEnding() + engineWordsOf(dataInUseText);
}

QString FailureMessages::heldInUse(const QString &held, const QString &dataInUseText)
{
    return heldBeginning() + held + heldEnding() + inUseEnding() + engineWordsOf(dataInUseText);
}

bool FailureMessages::isDataInUse(const ProviderErrors &errors)
{
    // Only the first error is looked at. Its text must begin with the sentence plus its ending, so
    // numbersInUse and heldInUse texts, which begin otherwise, do not count.
    return !errors.isEmpty() && errors.first().description.startsWith(dataInUseSentence() + inUseEnding());
}

QString FailureMessages::outcomeUnknown(const QString &engineText)
{
    return withEngineText(QStringLiteral("The server did not confirm the save before the connection ended, so it "
                                         "is not known whether it was stored. When the server answers again, look "
                                         "whether it is there before saving it again."),
                          engineText);
}

namespace {
// Whether the indented line from `from` opens with a capital letter.
bool startsSentence(const QString &text, qsizetype from)
{
    // Skips spaces and tabs, then tests the first other character; false when only spaces remain.
    while (from < text.size() && text.at(from).isSpace())
        ++from;
    return from < text.size() && text.at(from).isUpper();
}
}  // namespace

QString FailureMessages::oneLine(const QString &engineText)
{
    QString line;
    line.reserve(engineText.size());
    // The text is trimmed first, so leading or trailing breaks never turn into separators.
    const QString text = engineText.trimmed();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Carriage returns are dropped, so CRLF breaks are handled like LF.
        if (c == QLatin1Char('\r'))
            continue;
        if (c == QLatin1Char('\n')) {
            const bool continues = i + 1 < text.size()
                                   && (text.at(i + 1) == QLatin1Char('\t') || text.at(i + 1) == QLatin1Char(' '));
            // Trailing spaces are removed so that an added full stop or semicolon sits against the
            // last word.
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            // No mark is added after an empty line or one that already ends in '.' or ';'.
            const bool ended = line.isEmpty() || line.endsWith(QLatin1Char('.')) || line.endsWith(QLatin1Char(';'));
            // An indented line goes on the sentence above it, unless it
            // opens a sentence of its own ("…unexpectedly\n\tThis probably
            // means…"): that boundary is kept as a full stop.
            if (!ended && (!continues || startsSentence(text, i + 1)))
                line += continues ? QLatin1Char('.') : QLatin1Char(';');
            // For "closed unexpectedly\n\tThis probably means", the tab continues the line and
            // "This" opens a sentence, so '.' is added, giving "closed unexpectedly. This probably
            // means"; "a\nb" gives "a; b". The tab after the break then falls to the blank case
            // and adds nothing, since the line already ends in a space.
            line += QLatin1Char(' ');
            continue;
        }
        // Tabs, other spaces and control characters collapse into at most one space, and none is
        // added at the start.
        const bool blank = c.isSpace() || c.category() == QChar::Other_Control;
        if (blank) {
            if (!line.isEmpty() && !line.endsWith(QLatin1Char(' ')))
                line += QLatin1Char(' ');
            continue;
        }
        line += c;
    }
    return line.trimmed();
}

QString FailureMessages::outcomeUnknownAfterSilence(int seconds)
{
    return unansweredSaveSentence().arg(seconds)
           + QStringLiteral(" When the server answers again, look whether it is there before saving it again.");
}

bool FailureMessages::isOutcomeUnknown(const ProviderErrors &errors)
{
    // Only the number is compared, so this matches whatever the description says.
    return !errors.isEmpty() && errors.first().number == kOutcomeUnknown;
}

bool FailureMessages::isConnectionLost(const ProviderErrors &errors)
{
    // An unknown outcome counts as a lost connection even though outcomeUnknown's text does not
    // begin with lostSentence.
    return isOutcomeUnknown(errors) || (!errors.isEmpty() && errors.first().description.startsWith(lostSentence()));
}

bool FailureMessages::isOutcomeUnknownAfterSilence(const ProviderErrors &errors)
{
    // section keeps the text before "%1", "The server did not answer the save within ", so any
    // number of seconds matches.
    const QString prefix = unansweredSaveSentence().section(QLatin1String("%1"), 0, 0);
    return isOutcomeUnknown(errors) && errors.first().description.startsWith(prefix);
}

bool FailureMessages::mayTryAgain(const ProviderErrors &errors)
{
    if (errors.isEmpty())
        return false;
    const QString &text = errors.first().description;
    for (const QString &beginning : repeatableBeginnings())
        if (text.startsWith(beginning))
            return true;
    // A held message is repeatable whatever `held` says, as long as it begins with heldBeginning
    // and contains heldEnding followed by inUseEnding.
    return text.startsWith(heldBeginning()) && text.contains(heldEnding() + inUseEnding());
}

}  // namespace tiz::db
