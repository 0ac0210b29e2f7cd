/*
 * Compile parses the pattern into a tree, flattens it into one string of nodes, and then reads
 * search hints from both. The Emitter appends nodes in the order of the pattern and fills in each
 * distance once the target's offset is known. Groups and alternatives recurse through
 * EmitBranches, and a caller links the exit it gets back to whatever comes next.
 */
#include "diagnostics/regex/compiler.h"

#include "diagnostics/regex/parser.h"

namespace Regex {
namespace {

// Below this size every distance between two nodes fits in the two bytes of a node's header.
constexpr size_t kTooBig = 32767;

bool IsLoop(const Piece& piece) { return piece.repeat == Repeat::ZeroOrMore || piece.repeat == Repeat::OneOrMore; }
bool IsPlain(const Piece& piece, Opcode item) { return piece.item == item && piece.repeat == Repeat::Once; }

// Nodes are known by their offset. Each Emit function appends a stretch of program that is entered at its first node,
// and gives the one node by which it is left, still to be linked.
class Emitter {
 public:
  std::string EmitProgram(const Expression& expression) && {
    EmitBranches(expression, END);
    return std::move(program_);
  }

 private:
  size_t Here() const { return program_.size(); }

  size_t EmitNode(size_t opcode, const std::string& operand = {}) {
    const size_t node = Here();
    program_ += {static_cast<char>(opcode), '\0', '\0'};
    // The matcher finds the end of an operand by this terminator.
    if (!operand.empty()) program_ += operand + '\0';
    if (Here() >= kTooBig) throw Error("regexp too big");
    return node;
  }

  // A distance of 300 is stored as the bytes 1 and 44. The direction is not stored: only the
  // opcode BACK makes the matcher subtract.
  void Link(size_t from, size_t to) {
    const size_t distance = to > from ? to - from : from - to;
    program_[from + 1] = static_cast<char>(distance >> 8);
    program_[from + 2] = static_cast<char>(distance);
  }

  // Each BRANCH points to the next one and the last to the final node, which is how the matcher
  // knows that no alternative is left. For a|b the BRANCH nodes lie at 1 and 9, their texts at 4
  // and 12, and END at 17, where both texts lead.
  size_t EmitBranches(const Expression& expression, size_t finalOpcode) {
    std::vector<size_t> exits;
    for (const Branch& branch : expression) {
      const size_t choice = EmitNode(BRANCH);
      exits.push_back(EmitBranch(branch));
      Link(choice, Here());
    }
    for (const size_t exit : exits) Link(exit, Here());
    return EmitNode(finalOpcode);
  }

  size_t EmitBranch(const Branch& branch) {
    if (branch.empty()) return EmitNode(NOTHING);
    // Offset 0 holds the magic byte and can't be a node, so 0 means that there is no earlier piece
    // to link.
    size_t exit = 0;
    for (const Piece& piece : branch) {
      if (exit) Link(exit, Here());
      exit = EmitPiece(piece);
    }
    return exit;
  }

  size_t EmitPiece(const Piece& piece) {
    if (piece.repeat == Repeat::Once) return EmitItem(piece);
    if (piece.repeat == Repeat::Optional) return EmitOptional(piece);
    if (piece.item == OPEN) return piece.repeat == Repeat::ZeroOrMore ? EmitStarLoop(piece) : EmitPlusLoop(piece);
    const size_t loop = EmitNode(piece.repeat == Repeat::ZeroOrMore ? STAR : PLUS);
    // The item stays unlinked with distance 0. The matcher only tests characters against it and
    // leaves by the loop node.
    EmitItem(piece);
    return loop;
  }

  size_t EmitItem(const Piece& piece) {
    if (piece.item != OPEN) return EmitNode(piece.item, piece.operand);
    const size_t open = EmitNode(OPEN + piece.group);
    Link(open, Here());
    return EmitBranches(piece.inside, CLOSE + piece.group);
  }

  size_t EmitOptional(const Piece& piece) {
    const size_t choice = EmitNode(BRANCH);
    const size_t item = EmitItem(piece);
    const size_t exit = EmitOrNothing(choice);
    Link(item, exit);
    return exit;
  }

  // The item leads to BACK, which returns to the choice, so each round can be followed by another
  // or by the empty branch.
  size_t EmitStarLoop(const Piece& piece) {
    const size_t choice = EmitNode(BRANCH);
    const size_t item = EmitItem(piece);
    Link(item, Here());
    Link(EmitNode(BACK), choice);
    return EmitOrNothing(choice);
  }

  // The item comes before the choice, so it is matched once before the loop can be left. BACK
  // alone is the choice's first branch.
  size_t EmitPlusLoop(const Piece& piece) {
    const size_t start = Here();
    const size_t item = EmitItem(piece);
    const size_t choice = EmitNode(BRANCH);
    Link(item, choice);
    Link(EmitNode(BACK), start);
    return EmitOrNothing(choice);
  }

  // Gives the choice an empty second branch.
  size_t EmitOrNothing(size_t choice) {
    Link(choice, Here());
    const size_t otherwise = EmitNode(BRANCH);
    Link(otherwise, Here());
    return EmitNode(NOTHING);
  }

  std::string program_{kMagic};
};

// With several branches no single piece is sure to be in a match, so only a lone branch that isn't
// empty gives hints.
Hints HintsFor(const Expression& expression, const std::string& program) {
  Hints hints;
  if (expression.size() != 1 || expression.front().empty()) return hints;
  const Branch& branch = expression.front();
  if (IsPlain(branch.front(), EXACTLY)) hints.regstart = branch.front().operand.front();
  hints.reganch = IsPlain(branch.front(), BOL);
  // Looking through the whole text first pays only where each try is dear.
  if (!IsLoop(branch.front())) return hints;
  std::string_view longest;
  for (const Piece& piece : branch) {
    // Of equally long texts the last wins: a*bc.de gives de.
    if (IsPlain(piece, EXACTLY) && piece.operand.size() >= longest.size()) longest = piece.operand;
  }
  // If no plain text was found, the length stays 0, which turns this hint off whatever the offset
  // is.
  hints.regmust = program.find(longest);
  hints.regmlen = longest.size();
  return hints;
}

}  // namespace

Compiled Compile(const char* pattern) {
  if (!pattern) throw Error("NULL argument");
  const Expression expression = Parse(pattern);
  std::string program = Emitter().EmitProgram(expression);
  const Hints hints = HintsFor(expression, program);
  return {std::move(program), hints};
}

}  // namespace Regex
