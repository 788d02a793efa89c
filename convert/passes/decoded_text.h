#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string_view>

#include "convert/block_queue.h"
#include "convert/passes/escape_decoding.h"
#include "convert/text/text_input.h"
#include "convert/thread_job.h"

namespace kirlat {

// Decodes the input into the room, adding to the summary, as DecodeEscapesInto does; returns how
// many bytes it wrote, 0 at the end.
using PieceDecoder = std::function<std::size_t(TextInput& input, DecodingRoom& room, DecodingSummary& summary)>;

// The decoded text of an SW document, made as the merge pass reads it. The start of the text is
// decoded on the reader's thread, straight into the reader's buffer; the rest, where the document
// goes on, on a thread of its own, while the merge reads what came before: the two passes then run
// side by side, so that the whole takes about as long as the longer of them. That text goes
// between them through a few blocks in memory, never through a file or a pipe, and memory stays
// at those blocks whatever the document's length.
class DecodedText {
 public:
  // How much of the decoded text is made on the reader's thread, all of it for a document of up to
  // about 1.3 MB: below some 2 MB, the other thread's start and the hand-off of the text cost more
  // than the two passes side by side gain.
  static constexpr std::size_t kDecodedHere = 128 * 1024;
  // How much is decoded at a time on the other thread: a block of the decoded text, a tenth of the
  // document, takes two or three of the document's reads. Four of them keep the decoding two blocks
  // ahead of a merge that waits, and the merge two behind a decoding that waits, while the other
  // wakes.
  static constexpr std::size_t kBlockSize = 16 * 1024;
  static constexpr std::size_t kBlocks = 4;
  // The least that Read may be asked for: more than the longest character that one escape becomes.
  static constexpr std::size_t kMinRead = 8;
  // How much its reader asks for at a time: a block, and the few bytes that the reader keeps of the
  // read before.
  static constexpr std::size_t kReadSize = kBlockSize + TextInput::kMaxPeek;

  // Decodes `document`, which the caller leaves to the decoding until this ends.
  DecodedText(TextInput& document, PieceDecoder decoder);
  // Stops the decoding where it is, if it is still under way, and waits for its end.
  ~DecodedText();
  DecodedText(const DecodedText&) = delete;
  DecodedText& operator=(const DecodedText&) = delete;

  // As a file reads: up to `size` bytes (size >= kMinRead) of the decoded text, 0 once it has
  // ended, or once the text decoded before a failure has been read. A thread that cannot be had,
  // for want of memory for its stack, say, is a memory failure.
  std::size_t Read(char* buffer, std::size_t size);

  // Once Read has given 0: throws what the decoding failed with, if it failed.
  void ThrowFailure();

  // What the decoding met; whole once Read has given 0 where the decoding did not fail.
  const DecodingSummary& Summary() const { return summary_; }

 private:
  // The start of the text, decoded on the reader's thread.
  std::size_t ReadDecodedHere(char* buffer, std::size_t size);
  // The rest, from the other thread.
  std::size_t ReadFromTheQueue(char* buffer, std::size_t size);
  // On the other thread: decodes into the queue's blocks until the document ends, the decoding
  // fails or the reader stops.
  void Decode() noexcept;

  TextInput& document_;
  PieceDecoder decoder_;
  DecodingSummary summary_;
  std::size_t decodedHere_ = 0;
  bool endedHere_ = false;         // the text ended, or failed, within its start
  std::exception_ptr failureHere_;
  std::optional<BlockQueue> queue_;
  std::string_view unread_;           // of the block that Read has from the queue
  std::optional<ThreadJob> decoding_;  // last: it ends first, while all it uses is there
};

}  // namespace kirlat
