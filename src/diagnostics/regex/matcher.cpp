/*
 * Runs a node program against a text by backtracking with an explicit stack. Search picks the
 * starting positions, and RegMatch steps from node to node until END. Step pushes the alternatives
 * it passes, and Backtrack returns to the latest one. Old group boundaries go on the same stack,
 * so they are restored in reverse order on the way back.
 */
#include "diagnostics/regex/matcher.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/ascii.h"

namespace Regex {
namespace {

constexpr size_t kMostChoices = size_t{1} << 20;

using Node = const char*;

uint8_t OpcodeOf(Node node) { return static_cast<uint8_t>(*node); }
const char* OperandOf(Node node) { return node + kNodeHeaderSize; }

// The casts keep bytes above 127 from turning negative: 1 and 44 give 300. A distance of 0 marks a
// node with no successor, so END and the item of a STAR or PLUS must not be passed here.
Node NextOf(Node node) {
  const size_t distance = static_cast<uint8_t>(node[1]) << 8 | static_cast<uint8_t>(node[2]);
  if (distance == 0) throw Error("corrupted pointers");
  return OpcodeOf(node) == BACK ? node - distance : node + distance;
}

class Matcher {
 public:
  Matcher(const char* program, const char* text, bool ignoreCase)
      : program_(program), text_(text), ignoreCase_(ignoreCase) {}

  std::optional<Groups> Search(const Hints& hints) {
    if (hints.regmlen && !TextContains({program_ + hints.regmust, hints.regmlen})) return std::nullopt;
    // The terminator's position is tried too, so that an empty match at the end is found: $
    // matches "ab" at offset 2.
    for (const char* start = text_;; ++start) {
      if ((!hints.regstart || Same(*start, hints.regstart)) && RegMatch(start)) return groups_;
      if (hints.reganch || !*start) return std::nullopt;
    }
  }

 private:
  // What to do when the way ahead fails: go on at `node` from each position between `highest` and `lowest`, or else
  // put `highest` back into the group boundary that has been moved.
  struct Choice {
    Node node;
    const char* lowest;
    const char* highest;
    const char** boundary;
  };

  bool Same(char left, char right) const {
    return left == right || (ignoreCase_ && Platform::AsciiUpper(left) == Platform::AsciiUpper(right));
  }

  // The literal holds no null character, so the comparison fails at the text's terminator at the
  // latest and reads nothing beyond it.
  bool StartsWith(const char* text, std::string_view literal) const {
    return std::ranges::all_of(literal, [&](char expected) { return Same(*text++, expected); });
  }

  bool TextContains(std::string_view literal) const {
    const char* start = text_;
    while (*start && !StartsWith(start, literal)) ++start;
    return *start != '\0';
  }

  bool InSet(std::string_view members, char character) const {
    return std::ranges::any_of(members, [&](char member) { return Same(member, character); });
  }

  // For the nodes that stand for one character.
  bool Accepts(Node node, char character) const {
    // Without this, ANY and ANYBUT would accept the terminator and run past the end of the text.
    if (!character) return false;
    switch (OpcodeOf(node)) {
      case ANY:
        return true;
      case ANYOF:
      // Only a loop's item gets here as EXACTLY. The parser gives it a single character, so
      // looking it up as a set is a plain comparison.
      case EXACTLY:
        return InSet(OperandOf(node), character);
      case ANYBUT:
        return !InSet(OperandOf(node), character);
      default:
        throw Error("internal foulup");
    }
  }

  // A try that fails has undone all it did, so the next one starts clean.
  bool RegMatch(const char* start) {
    node_ = program_ + kFirstNode;
    position_ = start;
    while (OpcodeOf(node_) != END) {
      if (!Step() && !Backtrack()) return false;
    }
    groups_.startp[0] = start;
    groups_.endp[0] = position_;
    return true;
  }

  // Moves past the current node. False to go on from the latest choice.
  bool Step() {
    const Node node = node_;
    // The successor is set first, because RegRepeat stores node_ as the place to go on after the
    // loop. BRANCH replaces it with its own contents.
    node_ = NextOf(node);
    switch (OpcodeOf(node)) {
      case BOL:
        return position_ == text_;
      case EOL:
        return !*position_;
      case ANY:
      case ANYOF:
      case ANYBUT:
        // The position moves even when the character is refused. That does no harm, as Backtrack
        // then sets it anew or the try ends.
        return Accepts(node, *position_++);
      case EXACTLY:
        return Consume(OperandOf(node));
      case BRANCH:
        // Only a BRANCH that leads to another BRANCH leaves an alternative, to be tried once from
        // the present position.
        if (OpcodeOf(node_) == BRANCH) Remember({node_, position_, position_, nullptr});
        node_ = OperandOf(node);
        return true;
      case BACK:
      case NOTHING:
        return true;
      case STAR:
      case PLUS:
        RegRepeat(OperandOf(node), OpcodeOf(node) == PLUS ? 1 : 0);
        // This isn't a failure: Backtrack at once takes up the choice just pushed, with the
        // largest count. If there were too few characters nothing was pushed, and an older choice
        // is taken.
        return false;
      default:
        MoveBoundary(BoundaryOf(OpcodeOf(node)));
        return true;
    }
  }

  bool Consume(std::string_view literal) {
    if (!StartsWith(position_, literal)) return false;
    position_ += literal.size();
    return true;
  }

  // Every possible count becomes a choice, the largest first.
  void RegRepeat(Node item, size_t least) {
    size_t count = 0;
    while (Accepts(item, position_[count])) ++count;
    if (count >= least) Remember({node_, position_ + least, position_ + count, nullptr});
  }

  // Valid opcodes are 21 to 29 for starts and 31 to 39 for ends. Group 0 has no nodes; RegMatch
  // fills it in at the end.
  const char*& BoundaryOf(size_t opcode) {
    if (opcode > OPEN && opcode < OPEN + kGroupCount) return groups_.startp[opcode - OPEN];
    if (opcode > CLOSE && opcode < CLOSE + kGroupCount) return groups_.endp[opcode - CLOSE];
    throw Error("memory corruption");
  }

  // The old value must be saved before it is overwritten. A group inside a loop thus ends with its
  // last round, and backtracking brings back the round before.
  void MoveBoundary(const char*& boundary) {
    Remember({nullptr, nullptr, boundary, &boundary});
    boundary = position_;
  }

  void Remember(const Choice& choice) {
    if (choices_.size() == kMostChoices) throw Error("out of space");
    choices_.push_back(choice);
  }

  // Boundaries moved since the latest choice are put back first, newest first, so one that moved
  // several times ends with the value it had at that choice.
  bool Backtrack() {
    for (; !choices_.empty() && choices_.back().boundary; choices_.pop_back())
      *choices_.back().boundary = choices_.back().highest;
    if (choices_.empty()) return false;

    Choice& choice = choices_.back();
    node_ = choice.node;
    position_ = choice.highest;
    // A choice with positions left stays on the stack, one character shorter. Node and position
    // are copied out beforehand, since the reference ends with pop_back.
    if (choice.highest == choice.lowest) {
      choices_.pop_back();
    } else {
      --choice.highest;
    }
    return true;
  }

  const char* const program_;
  const char* const text_;
  const bool ignoreCase_;
  Node node_ = nullptr;
  const char* position_ = nullptr;
  Groups groups_;
  std::vector<Choice> choices_;
};

}  // namespace

std::optional<Groups> Search(const char* program, const Hints& hints, const char* text, bool ignoreCase) {
  if (!text) throw Error("NULL parameter");
  if (*program != kMagic) throw Error("corrupted program");
  return Matcher(program, text, ignoreCase).Search(hints);
}

}  // namespace Regex
