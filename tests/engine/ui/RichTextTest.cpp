/*
 * Checks how RichText::Parse cuts a string with colour tags into runs of text and colour. One
 * table holds well-formed input with the exact runs expected; the other holds malformed or foreign
 * tags, which have to survive as plain text in the base colour passed to Parse.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Color;
using engine::RichText;
using engine::TextRun;

namespace {

constexpr Color kBase = Color::White();
constexpr Color kRed = Color::Hex(0xFF0000);
constexpr Color kYellow = Color::Hex(0xFFFF00);
constexpr Color kTeal = Color::Hex(0x12AB34);

TEST(RichTextTest, ColourTagsSplitTheTextIntoRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // A closing tag returns to the enclosing colour, not straight to the base: in the nested case
    // the second r is red again and only x is white. Names and the tag itself match in any case,
    // an unclosed tag colours the rest, and a tag pair around nothing yields no run.
    const Case cases[] = {
        {"plain", {{"plain", kBase}}},
        {"<color=red>[9:05:07 PM] boom</color>", {{"[9:05:07 PM] boom", kRed}}},
        {"a <color=yellow>warn </color>b", {{"a ", kBase}, {"warn ", kYellow}, {"b", kBase}}},
        {"<color=red>r<color=#12AB34>t</color>r</color>x",
         {{"r", kRed}, {"t", kTeal}, {"r", kRed}, {"x", kBase}}},
        {"<COLOR=\"Yellow\">y</Color>", {{"y", kYellow}}},
        {"<color=#12AB3480>half</color>", {{"half", Color::Hex(0x12AB3480, true)}}},
        {"<color=red>open to the end", {{"open to the end", kRed}}},
        {"<color=red></color>", {}},
        {"line\n<color=red>red</color>", {{"line\n", kBase}, {"red", kRed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.runs, RichText::Parse(c.text, kBase));
    }
}

TEST(RichTextTest, MalformedTagsAreShownLiterally) {
    const char* literal[] = {
        "<color=blu>x</color>",   // unknown name; the stray closing tag too
        "<color=#12345>x",        // five digits
        "<color=#GG0000>x",       // not hex
        "a <color=red b",         // no '>'
        "<color=<color=red>>",    // a '<' inside the value
        "</color>",               // nothing open
        "<b>bold</b> 2 < 3 > 1",  // other tags are not ours
    };
    for (const char* text : literal) {
        SCOPED_TRACE(text);
        std::vector<TextRun> runs = RichText::Parse(text, kBase);
        std::string shown;
        for (const TextRun& r : runs)
            shown += r.text;
        // This input alone contains a valid tag, so it yields two runs and cannot share the checks
        // below.
        if (std::string(text) == "<color=<color=red>>") {
            // The inner tag is well formed: the outer "<color=" and the last '>' stay text.
            ASSERT_EQ(2u, runs.size());
            EXPECT_EQ((TextRun{"<color=", kBase}), runs[0]);
            EXPECT_EQ((TextRun{">", kRed}), runs[1]);
        } else {
            EXPECT_EQ(text, shown);
            // A single run shows that the bad tag did not split the text; the assertion also
            // guards the index on the next line.
            ASSERT_EQ(1u, runs.size());
            EXPECT_EQ(kBase, runs[0].color);
        }
    }
}

}  // namespace
