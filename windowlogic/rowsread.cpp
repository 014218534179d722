/*
 * Maps reading-log stretches to the 0-based book rows they covered and measures how much of each
 * chapter is read. rowsOf converts and rescales one stretch. rowsRead feeds one book's runs into a
 * RowSet, whose sorted, merged runs and running totals in m_before let countIn count any range by
 * binary search. chapterReadShare counts a chapter's rows in that set, adding the stretch under
 * way.
 */
#include "windowlogic/rowsread.h"

#include <algorithm>

namespace rowsread {

bool isOfBook(const storage::Stretch &stretch, const LoggedBook &book)
{
    // Two non-empty ids decide alone, even when the names differ; if either id is empty, the names
    // are compared instead.
    if (!stretch.bookId.isEmpty() && !book.id.isEmpty())
        return stretch.bookId == book.id;
    return stretch.book == book.name;
}

std::optional<RowRun> rowsOf(const storage::Stretch &stretch, qint64 bookRows)
{
    if (bookRows <= 0)
        return std::nullopt;
    // A reader moved back while reading ends a stretch before its start.
    qint64 first = std::max<qint64>(std::min(stretch.lineStart, stretch.lineEnd) - 1, 0);
    // Lines count from 1 and rows from 0: lineStart 5 with lineEnd 3 gives rows 2..4.
    qint64 last = std::max(stretch.lineStart, stretch.lineEnd) - 1;
    if (last < first)
        return std::nullopt;
    if (stretch.rows > 0 && stretch.rows != bookRows) {
        // The same share of the book, the first row rounded down and the last up: both
        // counts are below 2^31, so their products fit.
        const qint64 was = stretch.rows;
        first = first * bookRows / was;
        // The first row rounds down and the last rounds up. Rows 10..19 read when the book had 100
        // rows become 5..9 in a book of 50 rows.
        last = ((last + 1) * bookRows + was - 1) / was - 1;
    }
    last = std::min(last, bookRows - 1);
    if (first > last)
        return std::nullopt;
    return RowRun{first, last};
}

RowSet RowSet::of(std::vector<RowRun> runs)
{
    std::sort(runs.begin(), runs.end(),
              [](const RowRun &a, const RowRun &b) { return a.first < b.first; });
    RowSet set;
    for (const RowRun &run : runs) {
        if (run.last < run.first)
            continue;
        // Because the runs are sorted by their first row, a run that starts at or just after the
        // last kept run's end joins it: 0..4 and 5..9 become 0..9.
        if (!set.m_runs.empty() && run.first <= set.m_runs.back().last + 1)
            set.m_runs.back().last = std::max(set.m_runs.back().last, run.last);
        else
            set.m_runs.push_back(run);
    }
    set.count();
    return set;
}

void RowSet::add(RowRun run)
{
    if (run.last < run.first)
        return;
    // The first run that ends at or after the row before this one: it may touch it.
    auto from = std::lower_bound(m_runs.begin(), m_runs.end(), run.first - 1,
                                 [](const RowRun &r, qint64 row) { return r.last < row; });
    auto to = from;
    // Every run that overlaps or touches the new one is swallowed into it. Adding 3..6 to {0..2,
    // 7..9, 20..25} leaves {0..9, 20..25}.
    while (to != m_runs.end() && to->first <= run.last + 1) {
        run.first = std::min(run.first, to->first);
        run.last = std::max(run.last, to->last);
        ++to;
    }
    m_runs.insert(m_runs.erase(from, to), run);
    count();
}

void RowSet::count()
{
    m_before.resize(m_runs.size());
    qint64 rows = 0;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        m_before[i] = rows;
        rows += m_runs[i].last - m_runs[i].first + 1;
    }
}

qint64 RowSet::countIn(qint64 from, qint64 to) const
{
    if (to <= from)
        return 0;
    // The rows of the set below `row`.
    const auto below = [this](qint64 row) -> qint64 {
        const auto after =
            std::lower_bound(m_runs.begin(), m_runs.end(), row,
                             [](const RowRun &r, qint64 value) { return r.first < value; });
        if (after == m_runs.begin())
            return 0;
        const size_t i = size_t(after - m_runs.begin()) - 1;
        // i is the last run starting below `row`. Its rows below `row` are added to the totals of
        // the runs before it, capped at the run's own end.
        return m_before[i] + std::min(m_runs[i].last + 1, row) - m_runs[i].first;
    };
    return below(to) - below(from);
}

RowSet rowsRead(const QList<storage::Stretch> &log, const LoggedBook &book)
{
    std::vector<RowRun> runs;
    for (const storage::Stretch &stretch : log) {
        if (!isOfBook(stretch, book))
            continue;
        if (const std::optional<RowRun> run = rowsOf(stretch, book.rows))
            runs.push_back(*run);
    }
    return RowSet::of(std::move(runs));
}

double chapterReadShare(const QList<reading::Chapter> &chapters, qsizetype index, qint64 rows,
                        const RowSet &read, std::optional<RowRun> reading)
{
    if (index < 0 || index >= chapters.size())
        return 0;
    const qint64 start = chapters[index].row;
    // A next chapter that starts before this one makes this chapter end where it starts, so a
    // misordered list yields a zero-row chapter rather than a negative span.
    const qint64 end = index + 1 < chapters.size()
                           ? std::max<qint64>(chapters[index + 1].row, start)
                           : std::max(rows, start);
    const auto covered = [&](qint64 from, qint64 to) {
        qint64 count = read.countIn(from, to);
        if (reading) {
            // What the stretch under way adds to what the log holds.
            const qint64 a = std::max(from, reading->first);
            const qint64 b = std::min(to, reading->last + 1);
            // Only rows of the live run that `read` does not already hold are added, so rows in
            // both are counted once.
            if (a < b)
                count += (b - a) - read.countIn(a, b);
        }
        return count;
    };
    if (end == start)
        return covered(start, start + 1) > 0 ? 1 : 0;
    return double(covered(start, end)) / double(end - start);
}

} // namespace rowsread
