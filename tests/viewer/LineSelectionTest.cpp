/*
 * Checks how a selection of lines moves, what it covers and whether it fits a file. A selection is
 * a marked flag with an anchor and an end, both line numbers from 0, and the end may lie above the
 * anchor. The first test runs a list of steps on a new selection and compares these three values
 * through ExpectSelection. The other two look at the ordered bounds, Low and High, and at the
 * check against a line count.
 */
#include "viewer/LineSelection.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using viewer::LineIndex;
using viewer::LineSelection;

struct Expect {
    bool marked;
    LineIndex anchor, end;
};

// Compares the three values separately, so one failure does not hide the others; the caller's
// SCOPED_TRACE tells which case failed.
void ExpectSelection(const LineSelection& selection, Expect expected)
{
    EXPECT_EQ(selection.IsMarked(), expected.marked);
    EXPECT_EQ(selection.Anchor(), expected.anchor);
    EXPECT_EQ(selection.End(), expected.end);
}

TEST(LineSelection, Changes)
{
    struct Case {
        const char* name;
        // Runs on a fresh selection. For example StartAt(1) and two moves by -2 leave the anchor
        // at 1 and the end at 1 - 2 - 2 = -3, as the end is not held at 0.
        std::function<void(LineSelection&)> steps;
        Expect expected;
    } cases[] = {
        {"starts unmarked at line 0", [](LineSelection&) {}, {false, 0, 0}},
        {"a click marks one line", [](LineSelection& s) { s.StartAt(7); }, {true, 7, 7}},
        {"extending without a start goes from line 0",
            [](LineSelection& s) { s.MoveEndBy(2); }, {true, 0, 2}},
        {"the end may go above the file",
            [](LineSelection& s) { s.StartAt(1); s.MoveEndBy(-2); s.MoveEndBy(-2); },
            {true, 1, -3}},
        {"end key from a selection upwards keeps the upper end",
            [](LineSelection& s) { s.StartAt(10); s.MoveEndTo(4); s.ExtendToLast(99); },
            {true, 4, 99}},
        {"home key keeps the lower end",
            [](LineSelection& s) { s.StartAt(10); s.MoveEndTo(14); s.ExtendToFirst(); },
            {true, 0, 14}},
        {"home key with the anchor at 0 changes nothing",
            [](LineSelection& s) { s.StartAt(0); s.MoveEndTo(5); s.ExtendToFirst(); },
            {true, 0, 5}},
        {"home key unmarked at 0 marks nothing",
            [](LineSelection& s) { s.ExtendToFirst(); }, {false, 0, 0}},
        {"release outside keeps the flag",
            [](LineSelection& s) { s.StartAt(6); s.MoveEndTo(9); s.CollapseToFirstLine(); },
            {true, 0, 0}},
        {"clear", [](LineSelection& s) { s.StartAt(6); s.MoveEndTo(9); s.Clear(); },
            {false, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineSelection selection;
        c.steps(selection);
        ExpectSelection(selection, c.expected);
    }
}

TEST(LineSelection, CoversOnlyMarkedLines)
{
    LineSelection selection;
    EXPECT_FALSE(selection.Covers(0)) << "nothing is selected before a selection is marked";
    // The end is put above the anchor on purpose: Low and High must sort the two, and both bounds
    // belong to the selection.
    selection.StartAt(8);
    selection.MoveEndTo(5);
    EXPECT_EQ(selection.Low(), 5);
    EXPECT_EQ(selection.High(), 8);
    EXPECT_FALSE(selection.Covers(4));
    EXPECT_TRUE(selection.Covers(5));
    EXPECT_TRUE(selection.Covers(8));
    EXPECT_FALSE(selection.Covers(9));
}

TEST(LineSelection, IsWithinTheFile)
{
    struct Case {
        const char* name;
        bool marked;
        // Lines count from 0, so with a lineCount of 10 the last valid line is 9 and an end of 10
        // is already outside.
        LineIndex anchor, end, lineCount;
        bool within;
    } cases[] = {
        {"inside", true, 2, 5, 10, true},
        {"the last line", true, 9, 9, 10, true},
        {"past the last line", true, 8, 10, 10, false},
        {"above the first line", true, 3, -1, 10, false},
        {"not marked", false, 0, 0, 10, false},
        {"empty file", true, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineSelection selection;
        // StartAt comes first because it sets both anchor and end; called after MoveEndTo it would
        // undo the end. The unmarked case skips both calls, so its lines lie in the file and the
        // missing mark alone makes it fail.
        if (c.marked) {
            selection.StartAt(c.anchor);
            selection.MoveEndTo(c.end);
        }
        EXPECT_EQ(selection.IsWithin(c.lineCount), c.within);
    }
}

} // namespace
