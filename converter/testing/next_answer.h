#pragma once
// The answers a test gives in place of the user, taken from queues in order.

#include <deque>
#include <optional>

#include "host/host.h"

namespace tonkari {

// Answers to the file dialogs; an empty queue cancels the dialog.
using FileAnswers = std::deque<std::optional<FileChoice>>;

// Takes the first answer of `answers`; an empty queue gives the empty answer
// (a cancelled dialog, an empty input box).
template <typename Answers>
typename Answers::value_type NextAnswer(Answers& answers) {
  if (answers.empty()) return {};
  auto answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}

}  // namespace tonkari
