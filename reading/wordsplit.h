#pragma once

// Where the row builder may split a word too long for a cell, and where it rather does: the
// design's break characters, East Asian text between two of its characters, and runs that a
// split keeps whole where it can. Only reading/rowbuilder.cpp includes it (through
// cellbuilder.h), so that all of it is inlined into the builder's loops.

#include "reading/charwidth.h"
#include "reading/unitclasses.h"

#include <QChar>

#include <array>

namespace reading::cells {

using namespace scan;

constexpr std::array<bool, 256> makeWordCharacters()
{
    std::array<bool, 256> word{};
    const auto mark = [&word](int from, int to) {
        for (int c = from; c <= to; ++c)
            word[c] = true;
    };
    mark(33, 34);
    mark(39, 41);
    mark(44, 44);
    mark(46, 46);
    mark(48, 59);
    mark(65, 90);
    mark(97, 122);
    mark(128, 151);
    mark(153, 155);
    mark(160, 168);
    mark(224, 238);
    mark(251, 251);
    return word;
}

inline constexpr std::array<bool, 256> WordCharacters = makeWordCharacters();

inline bool isBreak(char32_t code)
{
    return code > 255 || !WordCharacters[code];
}

// What a split keeps whole when it can: runs of one of these.
enum class Run : quint8 { None, Latin, Katakana };

inline Run runOf(char32_t code, int positions)
{
    if (positions != WideWidth) {
        // Letters of the Latin script (Basic Latin, Latin-1, Extended-A and -B, Additional)
        // and digits.
        const bool latin = (code >= u'0' && code <= u'9') ||
                           ((code | 0x20) >= u'a' && (code | 0x20) <= u'z') ||
                           (code >= 0xC0 && code <= 0x24F && code != 0xD7 && code != 0xF7) ||
                           (code >= 0x1E00 && code <= 0x1EFF);
        return latin ? Run::Latin : Run::None;
    }
    if ((code >= 0x30A1 && code <= 0x30FA) || (code >= 0x30FC && code <= 0x30FF) ||
        (code >= 0x31F0 && code <= 0x31FF) || (code >= 0x3099 && code <= 0x309C))
        return Run::Katakana;
    return Run::None;
}

// The scripts of East Asia and their punctuation, not the emoji that are wide too.
inline bool isEastAsian(char32_t code)
{
    return (code >= 0x1100 && code <= 0x11FF) || (code >= 0x2E80 && code <= 0xA4CF) ||
           (code >= 0xAC00 && code <= 0xD7AF) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFFEF) ||
           (code >= 0x20000 && code <= 0x3FFFF);
}

template <typename Unit> struct SplitPlace
{
    const Unit *cut = nullptr;
    bool hyphenated = false; // the piece gets a hyphen
};

// Where the word of UTF-16 at `begin`, which takes more than MaxWordsLength positions, is split:
// after the last break character, or before the last wide character, that leaves the piece
// MaxWordsLength positions or fewer; so between any two wide characters (each of them a break
// character), without a hyphen, and where it can, not before a closing mark or after an
// opening one. In East Asian text, where another split will do, not inside a run of katakana
// or of Latin letters and digits that fits a cell. Only a word whose first MaxWordsLength
// positions are all narrow word characters gets the hyphen, after HyphenCut of them.
template <int MaxWordsLength, int HyphenCut, typename Unit>
SplitPlace<Unit> splitPlace(const Unit *begin, const Unit *end)
{
    // The places the word may be split before, within the first MaxWordsLength positions.
    struct Cut
    {
        const Unit *at;
        bool clean; // keeping East Asian punctuation where it belongs
        int run;    // the run it is inside of, or -1
    };
    std::array<Cut, MaxWordsLength + 1> cuts;
    int cutCount = 0;
    // The runs the cuts are inside of, with where each began, in positions, and its width
    // once it ended (or -1).
    struct RunSpan
    {
        int from = 0;
        int width = -1;
    };
    std::array<RunSpan, MaxWordsLength + 1> runs;
    int runCount = 0;
    bool eastAsian = false;

    const Unit *p = begin;
    const Unit *atHyphenCut = nullptr;
    int width = 0;
    char32_t previous = 0;
    Run previousRun = Run::None;
    int runFrom = 0;  // where the run `previousRun` began
    int openRun = -1; // the index in `runs` of the run under way, once a cut is inside it
    for (int count = 1; p != end; ++count) {
        const Unit *const at = p;
        char32_t code = *p++;
        if (QChar::isHighSurrogate(code) && p != end && QChar::isLowSurrogate(*p))
            code = QChar::surrogateToUcs4(char16_t(code), *p++);
        const int positions = charWidth(code);
        const Run run = runOf(code, positions);
        eastAsian = eastAsian || (positions == WideWidth && isEastAsian(code));
        if (at != begin && run != previousRun) {
            if (openRun >= 0)
                runs[size_t(openRun)].width = width - runs[size_t(openRun)].from;
            openRun = -1;
            runFrom = width;
        }
        // The word may be split before this character?
        if (at != begin && (isBreak(previous) || positions == WideWidth)) {
            int inside = -1;
            if (run != Run::None && run == previousRun) {
                if (openRun < 0) {
                    runs[size_t(runCount)] = {runFrom, -1};
                    openRun = runCount++;
                }
                inside = openRun;
            }
            cuts[size_t(cutCount++)] = {at, !staysWithPrevious(code) && !staysWithNext(previous),
                                        inside};
        }
        width += positions;
        if (width > MaxWordsLength)
            break;
        previous = code;
        previousRun = run;
        if (count == HyphenCut)
            atHyphenCut = p;
    }
    // The run the last cuts are inside of may go on past the cell.
    if (openRun >= 0) {
        RunSpan &last = runs[size_t(openRun)];
        int runWidth = width - last.from;
        for (const Unit *q = p; q != end && runWidth <= MaxWordsLength;) {
            char32_t code = *q++;
            if (QChar::isHighSurrogate(code) && q != end && QChar::isLowSurrogate(*q))
                code = QChar::surrogateToUcs4(char16_t(code), *q++);
            const int positions = charWidth(code);
            if (isGap(code) || runOf(code, positions) != previousRun)
                break;
            runWidth += positions;
        }
        last.width = runWidth;
    }
    // Inside a run that fits a cell, in East Asian text: rather not.
    const auto keepsRun = [&](const Cut &cut) {
        return !eastAsian || cut.run < 0 || runs[size_t(cut.run)].width > MaxWordsLength;
    };
    const Unit *cut = nullptr;
    for (int tier = 0; tier < 4 && !cut; ++tier) {
        for (int i = cutCount; i-- > 0;) {
            const bool wantRun = tier < 2;
            const bool wantClean = tier % 2 == 0;
            if ((!wantRun || keepsRun(cuts[size_t(i)])) && (!wantClean || cuts[size_t(i)].clean)) {
                cut = cuts[size_t(i)].at;
                break;
            }
        }
    }
    if (cut)
        return {cut, false};
    return {atHyphenCut, true};
}

} // namespace reading::cells
