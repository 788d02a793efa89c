#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kirlat::bench {

// The two forms of one document: an SW document (every Cyrillic letter and sign as an escape) or
// Russian TeX in one code page.
enum class DocumentForm { kSW, kTeX866, kTeX1251 };

// A made-up Russian paper of about `size` bytes (a little more: it ends with its last paragraph and
// the closing of the document), the same bytes for the same form, size and seed. Paragraphs of
// Cyrillic words with «», —, №, numbers, inline and display math, sections and comments, lines of
// about 75 characters with CR LF. The SW form breaks its lines as SW does, after a blank or inside
// a word with "%", counting the escapes' characters; Russian TeX breaks only at blanks.
std::string MakeDocument(DocumentForm form, std::size_t size, std::uint32_t seed);

}  // namespace kirlat::bench
