#include "templates/barcodes/encoders/code128planner.h"

#include <optional>

namespace tiz {

namespace {

enum class CodeSet { A, B, C };

// Symbol values with a meaning of their own.
constexpr int shiftValue = 98;
constexpr int codeCValue = 99;
constexpr int codeBValue = 100;
constexpr int codeAValue = 101;
constexpr int startAValue = 103;  // Start B and Start C follow in the order of the sets

// The characters a text uses to choose sets itself.
constexpr char16_t shiftCharacter = 198;
constexpr char16_t toSetCCharacter = 199;
constexpr char16_t toSetBCharacter = 200;
constexpr char16_t toSetACharacter = 201;
constexpr char16_t startACharacter = 203;
constexpr char16_t startCCharacter = 205;

const QString invalidCharacter = QStringLiteral("Invalid Character Specified");

std::optional<int> valueIn(CodeSet set, QChar c)
{
    const char16_t code = c.unicode();
    if (set == CodeSet::A && code < 32)
        return code + 64;
    if (set == CodeSet::A && code <= 95)
        return code - 32;
    if (set == CodeSet::B && code >= 32 && code <= 127)
        return code - 32;
    return std::nullopt;
}

int switchValue(CodeSet set)
{
    switch (set) {
    case CodeSet::A:
        return codeAValue;
    case CodeSet::B:
        return codeBValue;
    case CodeSet::C:
        break;
    }
    return codeCValue;
}

CodeSet otherOfAB(CodeSet set)
{
    return set == CodeSet::A ? CodeSet::B : CodeSet::A;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int pairValue(QChar tens, QChar units)
{
    return tens.digitValue() * 10 + units.digitValue();
}

// Builds a plan value by value; a failed step records the refusal.
class PlanBuilder
{
public:
    explicit PlanBuilder(const QString &text) : m_text(text) {}

    Code128Planner::Plan explicitSets();
    Code128Planner::Plan automaticSets();

private:
    void add(int value) { m_plan.values << value; }
    bool addCharacter(CodeSet set, qsizetype index);
    void addDigitPair(qsizetype index);
    qsizetype digitRun(qsizetype from) const;
    std::optional<CodeSet> firstSetBoundFrom(qsizetype from) const;
    CodeSet setForRest(qsizetype from) const;
    Code128Planner::Plan refused()
    {
        Code128Planner::Plan plan;
        plan.refusal = invalidCharacter;
        return plan;
    }

    const QString &m_text;
    Code128Planner::Plan m_plan;
};

bool PlanBuilder::addCharacter(CodeSet set, qsizetype index)
{
    const std::optional<int> value = valueIn(set, m_text[index]);
    if (!value)
        return false;
    add(*value);
    m_plan.data += m_text[index];
    return true;
}

void PlanBuilder::addDigitPair(qsizetype index)
{
    add(pairValue(m_text[index], m_text[index + 1]));
    m_plan.data += m_text.mid(index, 2);
}

qsizetype PlanBuilder::digitRun(qsizetype from) const
{
    qsizetype end = from;
    while (end < m_text.size() && isDigit(m_text[end]))
        ++end;
    return end - from;
}

// The set that the first character from here on needs, when one needs a particular set.
std::optional<CodeSet> PlanBuilder::firstSetBoundFrom(qsizetype from) const
{
    for (qsizetype i = from; i < m_text.size(); ++i) {
        if (m_text[i].unicode() < 32)
            return CodeSet::A;
        if (m_text[i].unicode() >= 96)
            return CodeSet::B;
    }
    return std::nullopt;
}

CodeSet PlanBuilder::setForRest(qsizetype from) const
{
    return firstSetBoundFrom(from).value_or(CodeSet::B);
}

Code128Planner::Plan PlanBuilder::explicitSets()
{
    CodeSet set = static_cast<CodeSet>(m_text[0].unicode() - startACharacter);
    add(startAValue + static_cast<int>(set));
    qsizetype i = 1;
    while (i < m_text.size()) {
        const char16_t code = m_text[i].unicode();
        if (set != CodeSet::C && code == shiftCharacter) {
            add(shiftValue);
            if (i + 1 >= m_text.size() || !addCharacter(otherOfAB(set), i + 1))
                return refused();
            i += 2;
            continue;
        }
        if ((set != CodeSet::C && code == toSetCCharacter) || code == toSetBCharacter
            || code == toSetACharacter) {
            const CodeSet target = code == toSetCCharacter ? CodeSet::C
                                   : code == toSetBCharacter ? CodeSet::B
                                                             : CodeSet::A;
            // A switch to the set in force would encode FNC4 in sets A and B.
            if (target != set)
                add(switchValue(target));
            set = target;
            ++i;
            continue;
        }
        if (set == CodeSet::C) {
            const qsizetype run = digitRun(i);
            if (run >= 2) {
                addDigitPair(i);
                i += 2;
            } else if (run == 1) {
                // A lone digit goes into set B, so that it reads as one digit.
                set = CodeSet::B;
                add(codeBValue);
            } else {
                return refused();
            }
            continue;
        }
        if (!addCharacter(set, i))
            return refused();
        ++i;
    }
    return m_plan;
}

Code128Planner::Plan PlanBuilder::automaticSets()
{
    for (QChar c : m_text)
        if (c.unicode() > 127)
            return refused();

    const qsizetype leadingDigits = digitRun(0);
    CodeSet set = (leadingDigits == 2 && m_text.size() == 2) || leadingDigits >= 4
                      ? CodeSet::C
                      : setForRest(0);
    add(startAValue + static_cast<int>(set));
    qsizetype i = 0;
    while (i < m_text.size()) {
        const qsizetype run = digitRun(i);
        if (set == CodeSet::C) {
            if (run >= 2) {
                addDigitPair(i);
                i += 2;
            } else {
                set = setForRest(i);
                add(switchValue(set));
            }
            continue;
        }
        // Set C pays off for four digits at the end or six anywhere else.
        if ((run >= 4 && i + run == m_text.size()) || run >= 6) {
            if (run % 2 != 0)
                addCharacter(set, i++);
            set = CodeSet::C;
            add(codeCValue);
            continue;
        }
        if (addCharacter(set, i)) {
            ++i;
            continue;
        }
        // The character belongs to the other of sets A and B: shift for it alone
        // when the characters after it stay in the set in force.
        const CodeSet other = otherOfAB(set);
        if (firstSetBoundFrom(i + 1) == set) {
            add(shiftValue);
            addCharacter(other, i++);
        } else {
            set = other;
            add(switchValue(set));
        }
    }
    return m_plan;
}

}  // namespace

Code128Planner::Plan Code128Planner::plan(const QString &text)
{
    if (text.isEmpty())
        return Plan{{}, {}, QStringLiteral("There is no data to encode.")};
    PlanBuilder builder(text);
    const char16_t first = text[0].unicode();
    Plan result = first >= startACharacter && first <= startCCharacter ? builder.explicitSets()
                                                                       : builder.automaticSets();
    if (result.refusal.isEmpty() && result.data.isEmpty())
        result = Plan{{}, {}, QStringLiteral("There is no data to encode.")};
    return result;
}

}  // namespace tiz
