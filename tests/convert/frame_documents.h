#pragma once

// The forms of conversion that the frame's tests run, and a small document for each.

#include <string>

#include "frame_checks.h"

namespace kirlat::testing {

constexpr Form kForms[] = {Form::kFromSWPlain,      Form::kFromSWMerge,      Form::kToSW,
                           Form::kFromSWPlainUtf8, Form::kFromSWMergeUtf8, Form::kToSWUtf8};

// A small document for each form, with the first pass's result and the final one spelt out.
struct Document {
  std::string input;
  std::string firstPass;
  std::string result;
};

inline Document DocumentFor(Form form) {
  const std::string sw = "\\UNICODE{0x414}\\UNICODE{0x430} one \r\ntwo\r\n";
  const std::string tex = "\xC4\xE0 one \r\ntwo\r\n";
  const std::string utf8 = "\xD0\x94\xD0\xB0 one \r\ntwo\r\n";
  switch (form) {
    case Form::kFromSWPlain: return {sw, tex, tex};
    // The last line is joined, so the text ends with an empty line.
    case Form::kFromSWMerge: return {sw, tex, "\xC4\xE0 one two\r\n\r\n"};
    case Form::kToSW: return {tex, sw, sw};
    case Form::kFromSWPlainUtf8: return {sw, utf8, utf8};
    case Form::kFromSWMergeUtf8: return {sw, utf8, "\xD0\x94\xD0\xB0 one two\r\n\r\n"};
    case Form::kToSWUtf8: return {utf8, sw, sw};
  }
  return {};
}


// Converts paper.tex, which holds the form's document, in the folder: it ends holding the result,
// its backup the document, and everything else in the folder as it was.
inline void ExpectTheRestLeftAlone(Form form, const TempFolder& folder) {
  const Document document = DocumentFor(form);
  auto expected = Snapshot(folder);
  Convert(form, folder / "paper.tex");
  expected["paper.tex"] = document.result;
  expected["paper.~te"] = document.input;
  EXPECT_EQ(Snapshot(folder), expected);
}

}  // namespace kirlat::testing
