/*
 * Turns a string into lines of coloured, single-font pieces and paints them into an image.
 * Tokenize decodes the UTF-8 and splits the text into words, spaces and breaks; BuildLayout
 * measures these pieces, wraps them into lines, drops lines past the height limit and fills the
 * metrics. Measure returns those metrics alone, while Render runs the same layout before painting,
 * so both report the same metrics for the same input. Positions count down from the top-left of
 * the text block.
 */
#include "engine/ui/TextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/ui/RichText.h"

namespace engine {
namespace {

enum class PieceKind { Word, Space, Break };

// A stretch of one kind, one colour and one face: the unit that is measured and painted.
struct Piece {
    std::string text;
    Color color;
    FontFace face = FontFace::Sans;
    PieceKind kind = PieceKind::Word;
    int width = 0;
};

struct Line {
    // Indices into Layout::pieces; a word of several colours or scripts takes several of them.
    std::vector<size_t> pieces;
    int width = 0;
};

struct Layout {
    std::vector<Piece> pieces;
    std::vector<Line> lines;  // the shown ones
    TextMetrics metrics;
    float baselineInLine = 0.0f;
    int pixelSize = 1;
};

// One code point from `text` at `i` (advanced past it); a broken sequence gives U+FFFD and
// moves on by one byte.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // The lead byte's high bits tell how many bytes follow; a stray continuation byte matches no
    // case and gets -1.
    const int extra = (lead >> 5) == 0x6    ? 1
                      : (lead >> 4) == 0xE  ? 2
                      : (lead >> 3) == 0x1E ? 3
                                            : -1;
    if (extra < 0 || i + extra >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte. For E0 A4 95 that is 0; then 0x24 and 0x15 are
    // shifted in, which makes U+0915.
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            // Steps past the lead byte alone, so the byte that broke the sequence is read afresh:
            // E0 41 gives U+FFFD and then A.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

bool IsDevanagari(char32_t cp) {
    return (cp >= 0x0900 && cp <= 0x097F) || (cp >= 0xA8E0 && cp <= 0xA8FF) ||
           (cp >= 0x1CD0 && cp <= 0x1CFF);
}

// Joiners, the dotted circle and combining marks belong to the run they are in.
bool IsNeutral(char32_t cp) {
    return cp == 0x200C || cp == 0x200D || cp == 0x25CC || (cp >= 0x0300 && cp <= 0x036F);
}

void AddTo(std::vector<Piece>& pieces, PieceKind kind, FontFace face, Color color,
           std::string_view bytes) {
    // Joining equal neighbours keeps a run whole for shaping and measuring. Breaks are not joined,
    // so two newlines in a row end two lines.
    if (kind != PieceKind::Break && !pieces.empty() && pieces.back().kind == kind &&
        pieces.back().face == face && pieces.back().color == color) {
        pieces.back().text += bytes;
        return;
    }
    pieces.push_back({std::string(bytes), color, face, kind, 0});
}

std::vector<Piece> Tokenize(std::string_view text, const TextSettings& s) {
    const FontFace latin = TextRasterizer::LatinFace(s.font, s.style);
    std::vector<TextRun> runs = s.richText ? RichText::Parse(text, s.color)
                                           : std::vector<TextRun>{{std::string(text), s.color}};
    std::vector<Piece> pieces;
    for (const TextRun& run : runs) {
        const std::string_view t = run.text;
        for (size_t i = 0; i < t.size();) {
            const size_t start = i;
            const char32_t cp = NextCodePoint(t, i);
            std::string_view bytes = t.substr(start, i - start);
            if (cp == 0xFFFD) bytes = "\xEF\xBF\xBD";  // broken UTF-8 shows as a replacement mark
            const bool afterWord = !pieces.empty() && pieces.back().kind == PieceKind::Word;
            // Spaces and neutral marks take the face of the word piece just before them, so a
            // joiner inside a Devanagari word does not split its run. After a space or a break the
            // Latin face is used.
            const FontFace near = afterWord ? pieces.back().face : latin;
            // Dropping the carriage return makes CR LF count as one break.
            if (cp == '\r') continue;
            if (cp == '\n') {
                AddTo(pieces, PieceKind::Break, latin, run.color, {});
            } else if (cp == ' ' || cp == '\t' || cp == 0x00A0) {
                AddTo(pieces, PieceKind::Space, near, run.color, " ");
            } else {
                FontFace face = IsNeutral(cp) ? near : TextRasterizer::FaceFor(cp, latin);
                AddTo(pieces, PieceKind::Word, face, run.color, bytes);
            }
        }
    }
    return pieces;
}

Layout BuildLayout(std::string_view text, const TextSettings& s) {
    Layout layout;
    FontLibrary& fonts = FontLibrary::Shared();
    layout.pixelSize = std::max(1, static_cast<int>(std::lround(s.pixelSize)));
    const int px = layout.pixelSize;
    layout.pieces = Tokenize(text, s);

    // Starts with the Latin face so that an empty text still gets a line height.
    std::set<FontFace> faces{TextRasterizer::LatinFace(s.font, s.style)};
    for (Piece& p : layout.pieces) {
        if (p.kind == PieceKind::Break) continue;
        p.width = fonts.Width(p.face, px, p.text);
        faces.insert(p.face);
    }
    int ascent = 0, descent = 0, skip = 0;
    for (FontFace face : faces) {
        FontLibrary::Metrics m = fonts.GetMetrics(face, px);
        ascent = std::max(ascent, m.ascent);
        descent = std::max(descent, m.descent);
        skip = std::max(skip, m.lineSkip);
    }
    // The tallest ascent and descent among the faces used apply to every line, so all are equally
    // high. With ascent 30, descent 10 and skip 46 a line is 46 high; the 6 spare pixels are
    // split, which puts the baseline at 33.
    const float lineHeight = static_cast<float>(std::max(skip, ascent + descent));
    const float pitch = lineHeight * std::max(0.0f, s.lineSpacing);
    layout.baselineInLine = ascent + (lineHeight - ascent - descent) * 0.5f;

    // Greedy wrapping: a word goes on the line when it fits with the spaces before it; spaces
    // at a wrap are dropped, those before a line break or the end are kept (a caret follows).
    std::vector<Line> lines;
    Line current;
    std::vector<size_t> spaces;
    int spacesWidth = 0;
    // Stays false for an empty text, which then has no lines; a text ending in a newline gets an
    // empty last line for the caret.
    bool any = false;
    auto takeSpaces = [&] {
        for (size_t k : spaces)
            current.pieces.push_back(k);
        current.width += spacesWidth;
        spaces.clear();
        spacesWidth = 0;
    };
    const auto& pieces = layout.pieces;
    for (size_t i = 0; i < pieces.size(); ++i) {
        any = true;
        if (pieces[i].kind == PieceKind::Break) {
            takeSpaces();
            lines.push_back(std::move(current));
            current = {};
            continue;
        }
        if (pieces[i].kind == PieceKind::Space) {
            spaces.push_back(i);
            spacesWidth += pieces[i].width;
            continue;
        }
        // Adjacent word pieces differ in colour or face but form one word, so they are measured
        // together and no line breaks between them.
        size_t end = i;
        int wordWidth = 0;
        while (end < pieces.size() && pieces[end].kind == PieceKind::Word)
            wordWidth += pieces[end++].width;
        // With a limit of 100, a line at 60 and spaces of 10, a word of 30 still fits and one of
        // 40 wraps. The check for pieces keeps an overlong first word from leaving an empty line
        // above it.
        if (s.wrapWidth > 0 && !current.pieces.empty() &&
            current.width + spacesWidth + wordWidth > s.wrapWidth) {
            lines.push_back(std::move(current));
            current = {};
            spaces.clear();
            spacesWidth = 0;
        }
        takeSpaces();
        for (size_t k = i; k < end; ++k)
            current.pieces.push_back(k);
        current.width += wordWidth;
        i = end - 1;
    }
    if (any) {
        takeSpaces();
        lines.push_back(std::move(current));
    }

    TextMetrics& m = layout.metrics;
    m.lineHeight = lineHeight;
    m.linePitch = pitch;
    for (size_t i = 0; i < lines.size(); ++i) {
        // With pitch 50, baseline 40 and a limit of 100 the baselines lie at 40, 90 and 140, so
        // two lines stay.
        if (s.maxHeight > 0 && i * pitch + layout.baselineInLine > s.maxHeight + 0.5f) {
            m.truncated = true;
            break;
        }
        layout.lines.push_back(std::move(lines[i]));
    }
    m.lineCount = static_cast<int>(layout.lines.size());
    for (const Line& line : layout.lines)
        m.width = std::max(m.width, static_cast<float>(line.width));
    m.height = m.lineCount > 0 ? lineHeight + (m.lineCount - 1) * pitch : 0.0f;
    if (m.lineCount > 0) {
        const Line& last = layout.lines.back();
        // Uses the same alignment as Render: in a block 200 wide, a centred last line of 120
        // starts at 40 and the caret stands at 160.
        float x = s.align == TextAlign::Left     ? 0.0f
                  : s.align == TextAlign::Center ? (m.width - last.width) * 0.5f
                                                 : m.width - last.width;
        m.caret = {x + last.width, (m.lineCount - 1) * pitch};
    }
    return layout;
}

}  // namespace

FontFace TextRasterizer::LatinFace(TextFont font, FontStyle style) {
    const bool bold = style == FontStyle::Bold;
    if (font == TextFont::Mono) return bold ? FontFace::MonoBold : FontFace::Mono;
    return bold ? FontFace::SansBold : FontFace::Sans;
}

FontFace TextRasterizer::FaceFor(char32_t codePoint, FontFace latin) {
    if (!IsDevanagari(codePoint)) return latin;
    // Both Latin families share the Devanagari one, so just the weight carries over.
    const bool bold = latin == FontFace::SansBold || latin == FontFace::MonoBold;
    return bold ? FontFace::DevanagariBold : FontFace::Devanagari;
}

TextMetrics TextRasterizer::Measure(std::string_view text, const TextSettings& settings) {
    return BuildLayout(text, settings).metrics;
}

TextRaster TextRasterizer::Render(std::string_view text, const TextSettings& settings,
                                  bool withMask) {
    Layout layout = BuildLayout(text, settings);
    TextRaster out;
    // Set before the early return because Text still needs the line height of an empty text to
    // place a caret.
    out.metrics = layout.metrics;
    const TextMetrics& m = layout.metrics;
    if (m.lineCount == 0 || m.width <= 0.0f) return out;

    // Grows with the font: size 40 gives 5, while size 10 gets the minimum of 2.
    const int pad = std::max(2, layout.pixelSize / 8);
    const int width = std::min(kMaxRasterPixels, static_cast<int>(std::ceil(m.width)) + 2 * pad);
    const int height = std::min(kMaxRasterPixels, static_cast<int>(std::ceil(m.height)) + 2 * pad);
    out.padding = pad;
    out.color = std::make_shared<Image>(width, height);
    if (withMask) out.mask = std::make_shared<Image>(width, height);

    FontLibrary& fonts = FontLibrary::Shared();
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const Line& line = layout.lines[i];
        const float spare = m.width - line.width;
        float x = pad + (settings.align == TextAlign::Left     ? 0.0f
                         : settings.align == TextAlign::Center ? spare * 0.5f
                                                               : spare);
        // Rounded once per line; piece widths are whole, so the pen stays on whole pixels.
        int penX = static_cast<int>(std::lround(x));
        const float baseline = pad + i * m.linePitch + layout.baselineInLine;
        // True once the line lies wholly below a raster whose height was cut to the limit; later
        // lines lie no higher, so painting can stop.
        if (baseline - m.lineHeight > height) break;
        for (size_t k : line.pieces) {
            const Piece& p = layout.pieces[k];
            if (p.kind == PieceKind::Word) {
                const int ascent = fonts.GetMetrics(p.face, layout.pixelSize).ascent;
                // Subtracting each face's own ascent puts faces of different heights on one
                // baseline.
                const int top = static_cast<int>(std::lround(baseline)) - ascent;
                fonts.Paint(p.face, layout.pixelSize, p.text, *out.color, out.mask.get(), penX, top,
                            p.color);
            }
            penX += p.width;
        }
    }
    out.color->MarkChanged();
    if (out.mask) out.mask->MarkChanged();
    return out;
}

}  // namespace engine
