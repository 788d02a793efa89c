#pragma once

#include <cstddef>
#include <string_view>

#include "convert/text/text_input.h"
#include "convert/text/text_output.h"

namespace kirlat {

// Lines that end in a blank or "%" and that, with the next line, hold at most this many characters
// are joined: the line breaks that SW documents leave inside paragraphs.
inline constexpr std::size_t kMergeLimit = 77;

// The most bytes of a line that the pass holds, of its leading blanks and of the rest: a longer
// line is written as it is read, and what it is taken for is told only from what is held of it.
inline constexpr std::size_t kMergeHeld = 4 * kMergeLimit + 1;

// How the merge limit counts: in code pages 866 and 1251 a character is a byte; in UTF-8 the bytes
// that continue a character (0x80 to 0xBF) do not count.
enum class MergeCounting { kBytes, kUtf8Characters };

// The position, counted from 1, of the last blank in the line; 0 when it has none.
std::size_t LastSpacePos(std::string_view line);

// The merge pass: rejoins short lines, at a "%" without the "%", and moves the piece of a word
// broken at a "%" to the front of the next line when the two lines are too long to join. Lines end
// at CR LF, CR or LF, as TeX reads them; every line is written with the text's first line end where
// that is a lone LF, and with CR LF otherwise. These rules keep joins and moved pieces from changing
// what TeX reads:
//  - a blank or "%" inside a TeX comment ends no short line: joining there would pull the next line
//    into the comment, or turn "50\%" into "50\" and a command;
//  - a blank line, a paragraph break, is never joined and never takes a moved piece, and a "%"
//    stays where only blanks would remain of its line; tabs count as blanks here, as TeX reads them;
//  - the blanks and tabs that start a line are dropped where the line is joined at a "%" or takes a
//    moved piece: TeX skips them at the start of a line, not in the middle of one;
//  - where the text before the "%", or the piece that moves, ends in a control word ("\foo", after
//    an odd run of backslashes) and the next line goes on with a letter, a blank takes the place of
//    the "%", or follows the moved piece: TeX skips it after a control word, where the letter would
//    have lengthened the name. Letters are ASCII letters in code pages 866 and 1251, as pdflatex
//    reads them; in UTF-8, LuaLaTeX and XeLaTeX read Unicode letters as letters too, and where the
//    name ends in letters that only they take for letters ("\fooб"), pdflatex would read the blank
//    as a space: there the lines stay apart, and the piece with its line;
//  - the lines of a verbatim, verbatim* or comment environment, from the line of its "\begin"
//    outside a comment to the line of its "\end", are written as they stand: nothing is joined to
//    them, and no piece moves from them or to them.
// A piece longer than the limit, counted as the limit counts, does not move: its line keeps it and
// its "%", as a line without a blank does. TeX reads the two forms alike, since a "%" at the end of
// a line takes away the line end and the blanks that start the next line, and a piece that long
// could never make a line within the limit anyway. With that, the pass holds little whatever the
// length of a line: a line too long to be joined is written as it is read, and only what follows
// its last blank is held to its end, as long as it could still be a piece that moves. Of a line
// with more than kMergeHeld bytes after its leading blanks, only the start is known when a piece
// may move to it: it is never joined, it is taken for a blank line where its blanks and tabs run
// on past what is held, and it takes a piece unless it starts inside an environment, a "\begin"
// in it keeping only the lines after it, and its own piece, where they are.
void MergeShortLines(TextInput& input, TextOutput& output, MergeCounting counting = MergeCounting::kBytes);

}  // namespace kirlat
