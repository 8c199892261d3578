#include "data/HedgeExpression.h"

#include "core/rt/Convert.h"

namespace corv {

namespace {

// 1-based position of the first `c` at or after `from`; 0 when there is none.
int32_t instr(const QString& s, int32_t from, QChar c)
{
    if (from < 1)
        from = 1;
    const int p = s.indexOf(c, from - 1);
    return p < 0 ? 0 : p + 1;
}

QString trimSpaces(const QString& s)
{
    int b = 0;
    int e = int(s.size());
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

} // namespace

std::vector<HedgeTerm> ParseTickerExpression(const QString& HedgeTicker)
{
    std::vector<HedgeTerm> terms;
    const int32_t tickerlen = int32_t(HedgeTicker.size());
    int32_t CurPos = 2;
    float mult = 1.0f;
    bool divflag = false;
    QString Tick;
    while (CurPos <= tickerlen) {
        int32_t pos = CurPos;
        int32_t PosMult = 0, PosAdd = 0, PosSub = 0, PosDivide = 0, NextPos = 0;
        for (;;) {
            PosMult = instr(HedgeTicker, pos, QLatin1Char('*'));
            PosAdd = instr(HedgeTicker, pos, QLatin1Char('+'));
            PosSub = instr(HedgeTicker, pos, QLatin1Char('-'));
            PosDivide = instr(HedgeTicker, pos, QLatin1Char('/'));
            if (PosMult == 0)
                PosMult = tickerlen + 1;
            if (PosAdd == 0)
                PosAdd = tickerlen; // the closing bracket
            if (PosSub == 0)
                PosSub = tickerlen + 1;
            if (PosDivide == 0)
                PosDivide = tickerlen + 1;
            if (PosMult < PosAdd && PosMult < PosSub && PosMult < PosDivide)
                NextPos = PosMult;
            else if (PosDivide < PosAdd && PosDivide < PosSub)
                NextPos = PosDivide;
            else if (PosSub < PosAdd)
                NextPos = PosSub;
            else
                NextPos = PosAdd;
            // Operators between a pair of double quotes belong to the ticker.
            const int32_t PosQuote = instr(HedgeTicker, pos, QLatin1Char('"'));
            if (PosQuote > 0 && PosQuote < NextPos) {
                const int32_t closing = instr(HedgeTicker, PosQuote + 1, QLatin1Char('"'));
                if (closing > 0) {
                    pos = closing + 1;
                    continue;
                }
            }
            break;
        }
        const QString segment = trimSpaces(HedgeTicker.mid(CurPos - 1, std::max(NextPos - CurPos, 0)));
        double number = 0;
        if (rt::tryParseNumber(segment, number))
            mult = float(number) * mult;
        else
            Tick = segment;
        if (NextPos == PosMult && NextPos <= tickerlen) {
            CurPos = NextPos + 1;
            continue;
        }
        const bool hasTick = !Tick.isEmpty();
        if (hasTick) {
            if (Tick.size() >= 2 && Tick.startsWith(QLatin1Char('"')) && Tick.endsWith(QLatin1Char('"')))
                Tick = Tick.mid(1, Tick.size() - 2);
            terms.push_back({Tick, mult, divflag});
        }
        const QChar op = NextPos <= tickerlen ? HedgeTicker[NextPos - 1] : QChar();
        CurPos = NextPos + 1;
        if (op == QLatin1Char('/')) {
            mult = 1.0f;
            divflag = true;
        } else if (op == QLatin1Char('-')) {
            mult = -1.0f;
            if (hasTick)
                divflag = false;
        } else {
            mult = 1.0f;
            if (hasTick)
                divflag = false;
        }
    }
    return terms;
}

} // namespace corv
